// tabledef — the field lines of a table's readable definition (the *.table files in data/).
//
// Owns: reading "field NAME TYPE LEN [DEC]" lines into field definitions; every other line
// (the table's name, indexes, records, comments) is left to whoever reads the rest.
// Does not own: the rest of the format and the writing of tables from it (data/datagen), the
// table layout (platform dbf).
// Calls below: platform dbf (FieldDef only).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf.h"

namespace frame {

// The field that `line` defines; nullopt when it is no field line. A missing DEC is 0.
std::optional<platform::dbf::FieldDef> fieldLine(const std::string& line);

// The fields that the definition `text` defines, in their order.
std::vector<platform::dbf::FieldDef> definedFields(const std::string& text);

}  // namespace frame

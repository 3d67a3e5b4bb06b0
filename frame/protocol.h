// protocol — the consultation protocol's table "tproto.omb": its structure and its opening.
//
// Owns: the protocol's fields as delivered (the definition data/tproto.table, built into the
// program), the name of the field holding a question's check value, and opening the protocol
// for a consultation, which first makes a table of an older version (one without that field)
// anew, empty, with the delivered structure.
// Does not own: emptying the protocol and the consultation (tsh, knowledge consult), the check
// values (knowledge protocheck), printing from it (printing report), the atomic replacement of
// a table (platform workarea).
// Tables: "tproto.omb", alias "tproto", in the current area.
// Calls below: frame tabledef (definedFields), protocol_definition (the delivered protocol's
// field lines, generated from data/tproto.table); platform workarea (dbusearea, dbclosearea,
// dbcreate, fieldpos, used).
#pragma once

#include <vector>

#include "frame/program.h"
#include "platform/dbf.h"

namespace frame {

// The field of a protocol record that holds the check value of its question's texts.
inline constexpr const char* kProtocolCheckField = "LPRUEF";

// The fields of the protocol as delivered, in their order.
const std::vector<platform::dbf::FieldDef>& protocolFields();

// Opens "tproto.omb" as "tproto" in the current area. A table without the check-value field
// is made anew first, empty, with the delivered structure: written whole under a work name
// and renamed over the old one, so a kill at any moment leaves the one or the other. Only a
// consultation calls this, and it empties the protocol at once, so no record is lost. A
// failed renewal is reported through the error handler, naming the file, and the old table
// is opened as it is (its records then carry no check values). A protocol that cannot be
// opened leaves the area empty, after the error handler.
void openProtocol(Program& p);

}  // namespace frame

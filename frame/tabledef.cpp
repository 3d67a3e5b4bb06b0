// tabledef — field lines of a table definition (see tabledef.h).
#include "frame/tabledef.h"

#include <sstream>

namespace frame {

std::optional<platform::dbf::FieldDef> fieldLine(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    // Reads the first word; an empty line, or one whose first word is anything but "field", is no
    // field line.
    if (!(words >> word) || word != "field") return std::nullopt;
    platform::dbf::FieldDef f;
    words >> f.name >> f.type >> f.len;
    // A line that ends after LEN makes this read fail, and DEC is then set to 0.
    if (!(words >> f.dec)) f.dec = 0;
    return f;
}

std::vector<platform::dbf::FieldDef> definedFields(const std::string& text) {
    std::vector<platform::dbf::FieldDef> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (auto f = fieldLine(line)) fields.push_back(*f);
    return fields;
}

}  // namespace frame

// filename — how a name given by the program becomes a file name on disk.
//
// Owns: the name rules of the settings `lowerfiles`, `pathlower` and `translext`, and the
// default extension. Every unit that opens a file by a program-given name goes through here,
// so "DRUART.OMB", "P_NR" and "Udat" all reach the same files in any unit.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"

namespace platform {

// Applies the settings to `name`: lower case when `lowerfiles`/`pathlower` is on, the index
// extensions "ntx"/"ndx" mapped to "idx" when `translext` is on, and `defaultExt` (without
// the dot) added when the file part has no extension. Trailing blanks are dropped.
std::string diskName(const Settings& s, std::string_view name, std::string_view defaultExt);

// The extension of a file name (without the dot, as written), or "" when there is none.
std::string_view extensionOf(std::string_view name);
// `name` with its extension replaced by `ext` (without the dot), or added when it has none.
std::string withExtension(std::string_view name, std::string_view ext);

}  // namespace platform

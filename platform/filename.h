// filename — how a name given by the program becomes a file name on disk, and back.
//
// Owns: the name rules of the settings `lowerfiles`, `pathlower` and `translext`, the
// default extension, the encoding of names on disk (UTF-8, the terminal's encoding, while the
// program's names are CP850 bytes), and the rule that the case of a name never selects a
// different file: an existing file whose name differs from the program's name only in case
// is that file. Every unit that opens a file by a program-given name goes through here, so
// "DRUART.OMB", "P_NR" and "Udat" all reach the same files in any unit.
// Calls below: platform cp850.
// Also calls: POSIX (lstat, opendir) to look a name up in its directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"

namespace platform {

// Applies the settings to `name` (CP850) and returns its name on disk (UTF-8): the file part
// in lower case when `lowerfiles` is on (umlauts and the other letters of the code page
// included); a directory part as written when that directory exists, else under `pathlower`
// the existing directory it names in lower case or in any case (in lower case when there is
// none); the index extensions "ntx"/"ndx" mapped to "idx" when `translext` is on, and
// `defaultExt` (without the dot) added when the file part has no extension. Trailing blanks
// are dropped. When no file of that name exists but one whose name differs only in case
// does, that file's name is returned (a name with wildcards is left as it is).
std::string diskName(const Settings& s, std::string_view name, std::string_view defaultExt);

// The existing file that `path` (a name on disk) reaches: `path` itself when it exists, else
// the entry of its directory whose name differs from it only in case (the first in byte
// order when there are several), else `path` unchanged.
std::string existingCase(const std::string& path);

// The program's form of a file name read from the directory: CP850 when the name is UTF-8
// made of characters the code page has, else its bytes unchanged (diskName finds the file
// again either way).
std::string programName(std::string_view diskFileName);

// Whether a directory entry's name matches `pattern` (a name on disk with * for any run of
// characters and ? for one character), without regard to case.
bool nameMatches(std::string_view pattern, std::string_view entry);

// The extension of a file name (without the dot, as written), or "" when there is none.
std::string_view extensionOf(std::string_view name);
// `name` with its extension replaced by `ext` (without the dot), or added when it has none.
std::string withExtension(std::string_view name, std::string_view ext);

}  // namespace platform

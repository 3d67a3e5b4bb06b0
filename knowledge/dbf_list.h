// dbf_list — the F7 picker of knowledge-base names: a pick list of the tables ("*.DBF") of
// the current directory that puts the chosen name into `mdatei`, the variable of the name
// entry being read.
//
// Owns: choosing a table from the pick list and turning its file name into a base name of
// 7 characters.
// Does not own: the name entries that bind it (stack: dbf_la2; the knowledge-base file
// procedures), the pick-list window and its listing (frame/import_export: fileNames,
// pickFile, shared with the text picker).
// Public variables: writes mdatei.
// Calls below: frame import_export (fileNames, pickFile), messages (meldung), windows (pad),
// basename, keys; platform keyboard, screen_ops, cp850, files, funcs.
#pragma once

#include <string>

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `dbf_list`: key procedure of F7 while a name entry is read. On a pick, mdatei := the file
// name without its extension (the first 7 characters when it has none), padded or cut to 7
// characters, in the case the directory lists it. Tables whose names no base may have (the
// program's own, see frame/basename) are not offered. No table: "Keine Datei(en) vorhanden!".
void dbf_list(Program& p);

// Binds F7 to dbf_list.
void bindDbfList(Program& p);

// The base name of a listed file name: the part before its last "." (the first 7
// characters when there is no "."), padded or cut to 7 characters.
std::string baseNameOf(const std::string& fileName);

}  // namespace knowledge

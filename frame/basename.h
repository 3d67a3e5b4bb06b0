// basename — which names may name a knowledge base.
//
// Owns: the one rule every place applies to a base name before it reaches the disk, whether
// the name was typed (file menu, F7, the jump entry), stored in a table (jump fields, the
// script catalogue) or read from a memory file (`mfdatei` in udat.mem). A name that fails it
// is treated as the name of no file: it is never found, created, copied to or deleted.
// Does not own: how a name becomes a file name on disk (platform filename), the messages of
// the places that refuse it (their callers).
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// Whether `name` (trailing blanks dropped) is a plain name of the current directory, to which
// the program adds its own extension: not empty, no leading blank, no control byte, no path
// separator, drive colon, wildcard or dot. Names read from the program's tables (a report
// head's format table) pass it before they are opened.
bool plainFileName(std::string_view name);

// Whether `name` (upper-cased, trailing blanks dropped, as the name entries leave it) may
// name a knowledge base: a plain file name (the files N.DBF, N.DBT, N.MEM and N.TBK stay in
// the current directory) that is not one of the program's own names (`reservedBaseName`).
bool validBaseName(std::string_view name);

// Whether `name` is the name of one of the program's own files or work files, in any case:
// a base of that name would overwrite them (UDAT.MEM, UPASS.MEM) or be taken for them.
bool reservedBaseName(std::string_view name);

// The name of the current base: `mfdatei` without blanks at either end ("" when it holds
// no text).
std::string currentBaseName(Program& p);

}  // namespace frame

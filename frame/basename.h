// basename — which names may name a knowledge base.
//
// Owns: the one rule every place applies to a base name before it reaches the disk, whether
// the name was typed (file menu, F7, the jump entry), stored in a table (jump fields, the
// script catalogue) or read from a memory file (`mfdatei` in udat.mem). A name that fails it
// is treated as the name of no file: it is never found, created, copied to or deleted.
// Does not own: how a name becomes a file name on disk (platform filename), the messages of
// the places that refuse it (their callers).
// Calls below: frame messages (meldung); platform funcs (upper, trim, alltrim), cp850, files
// (file).
#pragma once

#include <span>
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
// the current directory), not longer than a base name can be (`kMaxBaseName`) and not one of
// the program's own names (`reservedBaseName`).
bool validBaseName(std::string_view name);

// Why `name` may not name a knowledge base, as a short text a message can show ("Pfad im
// Namen", "Name zu lang", ...); "" when it may.
std::string baseNameFault(std::string_view name);

// The default base: the current base of a start that finds no base name, and the base that
// the installation menu's re-initialisation makes current.
constexpr std::string_view kDefaultBase = "TERV";

// The longest a base name can be, in bytes of its name on disk (UTF-8): the width of the
// fields that record a base name (the protocol's LT_DBF, the jump fields), which also keeps
// every file of a base, work files included, far within the file system's 255 bytes a name.
constexpr size_t kMaxBaseName = 100;

// Whether `name` is the name of one of the program's own files or work files, in any case:
// a base of that name would overwrite them (UDAT.MEM, UPASS.MEM) or be taken for them.
bool reservedBaseName(std::string_view name);
// Those names, in upper case: the base parts of the program's own tables and memory files
// that the data set delivers, and of the work files.
std::span<const std::string_view> reservedBaseNames();

// The name of the current base: `mfdatei` without blanks at either end; "" when it holds no
// text or a name no base may have (start leaves a name it refused from udat.mem in
// `mfdatei`, so that udat.mem keeps it until a base is loaded, but it names no base).
std::string currentBaseName(Program& p);

// Says on row 23 why no base is open in area 1, and waits for Esc: no base name that a base
// may have (start refused it), or the base's memo file missing (its opening was refused), or
// else the table itself could not be opened. Row 23 is cleared afterwards.
void tellNoBase(Program& p);

}  // namespace frame

// kbfiles — the knowledge-base file procedures: switch to another base (`dbf_la`), create a
// base as a copy of the current one (`dbf_ne`), delete a base (`dbf_lo`), append another base
// to the current one (`ldbf`), and the switch itself, shared with the script catalogue.
//
// Owns: the name entry on row 0 common to the four procedures (prompt, entry field with F7,
// the refusal of the open base), each procedure's own step, and the rule which typed names
// may name files at all.
// Does not own: the F7 picker (dbf_list), the file menu and script catalogue (ddat), the
// reorganisation after an append (frame/tind), the messages (frame/messages).
// Files: a base N is N.DBF, N.DBT, N.MEM and the side file N.TBK in the current directory.
// Names are plain file names: one holding a path separator, drive colon, wildcard or dot
// names no base, is never found and is never created, copied to or deleted.
// Work areas: 1 = the current base (closed and re-opened on a switch; `ldbf` appends to the
// area current on the call).
// Public variables: reads and writes mdatei, mfdatei, mfrage, d1kopf, d1autor, d1autoradr;
// saves "mf*" to "udat.mem" and "d1*" to a new base's memory file.
// Work area 4 (frame::area::OtherBase) holds the appended base while its records are numbered.
// Calls below: knowledge kbtable, dbf_list, stack (baseFileExists); frame messages (meldung), state
// (syscolor), tind, kblinks, areas, basename, dialogs, out; platform workarea, memfile, files, get,
// keyboard, screen_ops, cp850, funcs, runtime.
#pragma once

#include <string>

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// --- the procedures (each asks for a base name on row 0; Esc or an empty name leaves) -------
// Each returns what it did, for the caller to show on row 23 once its screen is drawn again
// ("" when there is nothing to say: nothing was done, or a switch the screen head shows). A
// name that may name no base (one of the program's own names, or no plain file name) is
// refused with the reason and asked again. An operation whose step failed (the error handler
// was answered with "Ignorieren") switches nothing and leaves no half-made base behind; a
// base is written under work names and gets its own names only when it is whole
// (frame::replaceBase), so that after "Abbrechen" or a kill the next start removes what was
// made.

// `dbf_la`: switches to the named base; offers to create a missing one as an empty table
// with the structure of the current base and the new-base head.
std::string dbf_la(Program& p);
// `dbf_ne`: copies the current base to the named one (`mneu`: the structure only, with the
// new-base head; else all records, keeping the current head) and switches to the copy. An
// existing base is overwritten only after "J" to the overwrite question.
std::string dbf_ne(Program& p, bool mneu);
// `dbf_lo`: deletes the named base's table, side, memo and memory files after "J".
std::string dbf_lo(Program& p);
// `ldbf`: appends the records of the named base that are not marked deleted to the current
// table, then reorganises. The record links of the appended records (frame/kblinks) are
// moved on by the number of records the table held before, and past the deleted records
// left out; a link to one of those becomes 0.
std::string ldbf(Program& p);

// --- shared with the script catalogue ---------------------------------------------------

// Whether `name` (upper case, trimmed) names the base in use: the open base is never the
// target of a file procedure.
bool isCurrentBase(Program& p, const std::string& name);
// Whether `name` is a plain base name whose ".DBF" file exists in the current directory.
bool baseExists(Program& p, const std::string& name);
// Makes the base `name` the current one: opened in area 1 (selected), its memory file
// restored additively, mfdatei := name, "mf*" saved to "udat.mem". A missing memory file
// raises the platform's open error (101) after the table is open.
void switchBase(Program& p, const std::string& name);

}  // namespace knowledge

// stack — the context-tree stack of the consultation: entering another base by name (F7,
// `dbf_la2`) or by a jump (`dbf_la3`), and the return one level up (`dbf_we2`).
//
// Owns: the depth mt_nr, the current entered base mtdatei, the stack entries mt_dbf/mt_rec
// (held by Program as privates of start), and the rule which base names may be entered.
// Does not own: when to enter or return (consult), the keys of the answer entry (consult_keys:
// it binds F7 and unbinds the six keys before dbf_la2 runs), the picker of base names
// (dbf_list), the chain drawn on row 3 (heads: kopf2).
// Work areas: 1 = the base of the current depth (closed and re-opened on each change).
// Public variables: reads mfdatei, mt_max; writes mt_nr, mtdatei, mt_help, mhelp, mdatei.
// Calls below: knowledge heads (kopf2), dbf_list; frame messages (meldung), state (syscolor),
// areas, basename, dialogs; platform workarea, get, keyboard, files, screen_ops, cp850, funcs.
// Called by consult and consult_keys; calls neither.
//
// States: depth 1 (the start base mfdatei in area 1) -> depth d + 1 by dbf_la2/dbf_la3 (entry
// d of mt_dbf and mt_rec := the base and record left) -> depth d - 1 by dbf_we2 (the base of
// entry d - 1 re-opened on its record, mhelp set so that the question is asked again).
// Invariants: 1 <= mt_nr <= mt_max; entries 1 .. mt_nr - 1 describe the levels left, entry 1
// is mfdatei; area 1 holds mfdatei at depth 1, else mtdatei. Entries at mt_nr and above are
// stale and overwritten by the next entry.
#pragma once

#include <string>

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `dbf_la2`: key procedure of F7 in the answer entry, run once its binding (consult_keys)
// has unbound the answer keys: asks for a base name (F7 picks one
// from the tables of the directory) and enters it as a new level (mt_help set), or, on Esc,
// an empty name or a full stack, enters nothing (mhelp set: the same question again). A
// missing base ("… ist nicht vorhanden!") or an empty one ("Datei ist leer!") is refused and
// the name asked again.
// Leaves no key in the typed-ahead buffer, so the next answer entry waits for the user.
void dbf_la2(Program& p);

// `dbf_la3`: enters the base named by mdatei (whose file exists) as a new level and redraws
// the chain; at a full stack shows "Maximale Tiefe erreicht." and enters nothing.
void dbf_la3(Program& p);

// `dbf_we2`: returns one level up (nothing at depth 1), on the record left, with mhelp set.
void dbf_we2(Program& p);

// The name of the base open at the current level of the stack: mfdatei at depth 1, else
// mtdatei (which differs from frame::currentBaseName, the base of the main menu).
std::string baseAtCurrentLevel(Program& p);

// Whether the base `name` can be entered: its ".DBF" file exists in the current directory.
// Names are file names of the current directory only: a name holding a path separator, a
// drive colon or a wildcard is never found.
bool baseFileExists(Program& p, const std::string& name);

// Whether the base `name` (whose file exists) holds a question: a record not marked deleted.
// Read in a work area of its own (frame::area::OtherBase); the current area stays selected.
// An empty base is never entered: it has no question to ask ("Datei ist leer!").
bool baseHasQuestions(Program& p, const std::string& name);

}  // namespace knowledge

// editor — the question-tree editor of the current knowledge base (area 1).
//
// Owns: `f_neu`, `f_bearb`, `f_maske` and the entry from the file menu, `bearbeiten`.
// Does not own: its look-back and jump-target keys (editor_keys), the memo window and the
// dialogs (frame), the table (platform workarea).
// Calls below: knowledge editor_keys; frame memo (memo, pgup/pgdn through editor_keys),
// dialogs, messages (winmit, meldung), windows (to_schat, workw2), state (syscolor), scramble
// (zufall), basename (tellNoBase), areas, out, pubval; platform get, keyboard, screen_ops,
// workarea, cp850, funcs.
#pragma once

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `f_neu`: appends a question as the child of `mrecno` on the branch `mverzja`, opens the form.
// A new question whose form is left with Esc before it has a text does not stay in the table.
void f_neu(Program& p);
// `f_bearb`: the child of `mrecno` on the branch `mverzja` (created when missing), or with
// `mrecno` 0 the current question, in the question form. A child created here and left with
// Esc before it has a text is unlinked and removed again, with `mnrecno` 0; one that existed
// is kept as it was.
void f_bearb(Program& p);
// `f_maske`: the question form on the current record; always false.
bool f_maske(Program& p);
// The file menu's item "Bearbeiten": edits the tree of the current base from its root
// (a new root question when the base is empty), walking down the branches the user chooses;
// a new question abandoned with Esc is dropped and the walk goes on with the next branch.
void bearbeiten(Program& p);

}  // namespace knowledge

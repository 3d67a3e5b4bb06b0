// editor_keys — the keys of the question form: the parent question (F3 `vfrage2`), the jump
// target of a branch question (F9 `sprung`), and the binding of the form's keys.
//
// Owns: showing the parent of the edited question over the form and coming back to the
// edited question with screen, colour and cursor as they were; the entry of NSJA / NSNEIN
// with its range check; which keys the form binds (Ctrl+F10 `pgup`, Alt+F10 `pgdn`, F3
// `vfrage2` for the whole form, F9 `sprung` on the branch questions).
// Does not own: the form and its steps (editor), the memo window, `pgup` and `pgdn`
// (frame/memo), descrambling (kbtable: shownText), the messages (frame/messages).
// Work area 1: the base, on the edited question (read AUSVJA, AUSVNEIN; of the parent FRAGE,
// PSF, CRYPTED; written NSJA, NSNEIN). Publics: reads mverzja, mteil, mwin; writes mhelp,
// memofile, mwin, mswin.
// Calls below: knowledge kbtable (shownText); frame memo, messages (meldung, meldung2), dialogs,
// keys, out, pubval; platform get, keyboard, screen_ops, workarea, cp850, funcs.
#pragma once

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// Binds (or unbinds) Ctrl+F10 to `pgup`, Alt+F10 to `pgdn` and F3 to `vfrage2`.
void bindFormKeys(Program& p);
void unbindFormKeys(Program& p);
// Binds (or unbinds) F9 to `sprung`.
void bindJumpKey(Program& p);
void unbindJumpKey(Program& p);

// `vfrage2`: the parent question (descrambled when its record is scrambled) in the upper
// window with a message naming the branch, until Esc; "Startpunkt erreicht." on record 1 or
// on a question without a back link. Leaves the edited question current and the screen,
// colour and cursor as it found them; the interrupted edit or entry goes on.
void vfrage2(Program& p);

// `sprung`: ends the branch question in progress and reads the jump target of the page
// (`mteil` 5: NSJA, else NSNEIN) on row 0 until it lies from 0 to the number of records;
// then sets `mhelp`, so that the form asks its branch question again.
void sprung(Program& p);

}  // namespace knowledge

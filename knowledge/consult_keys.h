// consult_keys — the keys of the consultation's answer entry: help texts (F1 `fhelp`, Alt+F1
// `fhelpz`), remarks (F2 `bemerk`, Alt+F2 `bemerkz`), the previous question (F3 `vfrage`),
// and the binding of these five with F7 (`dbf_la2`, stack).
//
// Owns: the common frame of the five key procedures (keys unbound, answer entry ended, whole
// screen saved and restored exactly, mhelp set so that the question is asked again without a
// new protocol record), their own parts, and unbinding the six keys before F7's dbf_la2.
// Does not own: the answer entry and the protocol (consult), the memo window and descrambling
// (frame/memo, frame/scramble), entering a tree by name on F7 (stack: dbf_la2).
// Work areas: 1 = the base, on the current question (FBEMERK written by bemerk/bemerkz, in
// plain text); 2 = the protocol, on the current question's record (read by vfrage, left on the
// same record); 3 = another base, opened and closed inside vfrage only.
// Public variables: writes mhelp, memofile, mwin, mswin, mdatei (vfrage: the other base);
// reads mt_nr, ret_val.
// Calls below: knowledge stack (dbf_la2, baseFileExists), kbtable; frame messages (meldung,
// winmit), memo, keys, areas; platform cp850, funcs, get, keyboard, screen_ops, workarea. Called by
// consult, which it never calls.
#pragma once

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// Binds F1, Alt+F1, Alt+F2, F2, F3 and F7 (in this order) to their procedures.
void bindAnswerKeys(Program& p);
// Unbinds the six keys in the same order.
void unbindAnswerKeys(Program& p);

// `fhelp`, `fhelpz`: the help text HILFEF, read-only, in the lower or the enlarged window.
void fhelp(Program& p);
void fhelpz(Program& p);
// `bemerk`, `bemerkz`: the remark FBEMERK edited in the lower or the enlarged window; stored
// (and committed) unless the edit was abandoned.
void bemerk(Program& p);
void bemerkz(Program& p);
// `vfrage`: the previous question of the protocol over the question window, with a message
// naming the answer that led on; "Startpunkt erreicht." on the first question.
void vfrage(Program& p);

}  // namespace knowledge

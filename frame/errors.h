// errors — the program's error handler `zverror` and its message `errormessa`.
//
// Owns: the alert an error of the runtime or the program shows, its choices (Abbrechen,
// Wiederholen, Ignorieren, Verlassen, as the error allows them), and the last message on a
// cleared screen when the user ends the program there.
// Does not own: raising errors and retrying the operation (platform error), the texts of the
// runtime's own errors (platform), ending the process (app/main, through QuitException).
// Calls below: platform alert, memo_text (word wrap), screen_ops, funcs; state (colours).
#pragma once

#include <string>

#include "frame/program.h"
#include "platform/error.h"

namespace frame {

// `zverror`: shows the error with its choices; true = retry, false (0 for gencode 411) =
// skip; "Abbrechen"/"Verlassen" end the program with exit code 1 (throws QuitException).
Value zverror(Program& p, platform::ErrorInfo& e);
// `errormessa`: the one-line description of an error.
std::string errormessa(const platform::ErrorInfo& e);
// Installs zverror as the runtime's error callback, keeping the old one in `syserrorbl`.
void installErrorHandler(Program& p);

}  // namespace frame

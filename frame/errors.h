// errors — the program's error handler `zverror` and its message `errormessa`.
//
// Owns: installing the handler as the runtime's error callback (keeping the callback it
// replaces in `syserrorbl`), the one-line message of an error, the alert an error of the
// runtime or the program shows with its choices (Abbrechen, Wiederholen, Ignorieren,
// Verlassen, as the error allows them), and the two ways out: an answer to the failing
// operation (retry or skip) or the end of the program with exit code 1 (QuitException, which
// unwinds to main; udat.mem is not saved, so the clean-end flag stays false on disk), with the
// last message on a cleared screen. Nothing is written to a log file. While the handler runs,
// the callback it replaced is in force, so an error raised inside it never comes back into it.
// Does not own: raising errors and retrying the operation (platform error), the texts of the
// runtime's own errors (platform), ending the process (app/main, through QuitException).
// Calls below: platform alert, memo_text (the word wrap of the last message), screen_ops (scroll,
// setpos, qout6, __wait), funcs, runtime.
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

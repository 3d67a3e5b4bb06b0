// errors — the program's error handler `zverror` and its message `errormessa`.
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

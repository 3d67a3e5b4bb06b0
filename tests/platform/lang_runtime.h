// A runtime for the language-unit tests (vars, expr, dates, memfile) that needs no screen:
// a fixed clock and a terminal that never has a key.
#pragma once

#include <memory>

#include "quiet_runtime.h"

namespace langtest {

inline std::unique_ptr<platform::Runtime> makeRuntime() {
    return std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                               std::make_unique<testrt::NoTerminal>());
}

}  // namespace langtest

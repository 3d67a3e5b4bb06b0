// A runtime for the language-unit tests (vars, expr, dates, memfile) that needs no screen:
// a fixed clock and a terminal that never has a key.
#pragma once

#include <memory>

#include "platform/runtime.h"

namespace langtest {

struct NoTerminal : platform::Terminal {
    void flush(platform::Screen&) override {}
    int readKey(int) override { return platform::kNoKey; }
    bool isColor() const override { return false; }
};

inline std::unique_ptr<platform::Runtime> makeRuntime() {
    return std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                               std::make_unique<NoTerminal>());
}

}  // namespace langtest

// quiet_runtime — a runtime for tests that need no screen: a fixed clock and a terminal that
// never shows anything and never has a key. Shared by the table tests (tabletest.h) and the
// language-unit tests (lang_runtime.h).
#pragma once

#include <memory>

#include "platform/runtime.h"

namespace testrt {

// A terminal that is never used: these tests draw nothing and read no keys.
struct NoTerminal : platform::Terminal {
    void flush(platform::Screen&) override {}
    int readKey(int) override { return platform::kNoKey; }
    bool isColor() const override { return false; }
};

// A runtime with a fixed clock and no terminal.
struct QuietRuntime : platform::Runtime {
    QuietRuntime()
        : platform::Runtime(std::make_unique<platform::FixedClock>(),
                            std::make_unique<NoTerminal>()) {}
};

}  // namespace testrt

// quiet_runtime — the runtime for tests that need no screen: a fixed clock and a terminal
// that never shows anything and never has a key. Free of GoogleTest, so the fuzz targets
// use it too.
#pragma once

#include <memory>

#include "platform/runtime.h"

namespace support {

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

}  // namespace support

// The name the language tests knew this runtime by, kept for tests written against it.
namespace langtest {
inline std::unique_ptr<platform::Runtime> makeRuntime() {
    return std::make_unique<support::QuietRuntime>();
}
}  // namespace langtest

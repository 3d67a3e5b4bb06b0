// frame_fixture — a headless program for the tests of the frame tools: a runtime with the
// test clock and a headless terminal (colour or monochrome), and a Program after the first
// step of `start`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "platform/cp850.h"
#include "platform/runtime.h"
#include "tests/platform/screen_text.h"
#include "tests/support/setup.h"

namespace frame_test {

// The terminal that runs `onWait` each time the program waits for a key.
using ProbeTerminal = support::WatchTerminal;
using support::makeRuntime;

// One program after the first step of `start`, before any file is read (without arguments
// unless told otherwise, on a colour display unless told otherwise).
struct Prog {
    explicit Prog(bool colourDisplay = true, std::string p1 = "", std::string p2 = "")
        : rt(makeRuntime(colourDisplay)), p(*rt) {
        frame::prepare(p, p1, p2);
    }
    ProbeTerminal& term() { return static_cast<ProbeTerminal&>(*rt->headless()); }
    const platform::Screen& screen() const { return rt->screen; }
    // A row (or part of it) as UTF-8.
    std::string row(int r, int col = 0, int len = 80) const {
        return tervan_test::rowText(rt->screen, r, col, len);
    }
    std::string color(int r, int c) const { return tervan_test::cellColor(rt->screen, r, c); }
    std::string mfrage() const { return p.v.mfrage.get().str(); }

    std::unique_ptr<platform::Runtime> rt;
    frame::Program p;
};

// UTF-8 of a CP850 text, for readable expectations.
inline std::string utf8(const std::string& cp850) { return platform::cp850ToUtf8(cp850); }

// n blanks.
inline std::string blanks(int n) { return std::string(n, ' '); }

}  // namespace frame_test

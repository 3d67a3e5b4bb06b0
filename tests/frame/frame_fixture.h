// frame_fixture — a headless program for the tests of the frame tools: the program under test
// after the first step of `start` (support::TestProgram), colour or monochrome.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "platform/runtime.h"
#include "tests/support/program.h"

namespace frame_test {

using support::blanks;
using support::utf8;

// One program after the first step of `start`, before any file is read (without arguments
// unless told otherwise, on a colour display unless told otherwise).
struct Prog : support::TestProgram {
    using TestProgram::TestProgram;
    std::string mfrage() const { return p.v.mfrage.get().str(); }
};

}  // namespace frame_test

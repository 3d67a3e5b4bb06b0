// memo_fixture — a headless program for the memo window and import/export tests: the program
// under test (support::TestProgram) in a fresh temporary directory, and a small knowledge base.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "platform/workarea.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"
#include "tests/support/tabletest.h"

namespace memo_test {

class MemoProg : public support::InWorkDir, public support::TestProgram {
  protected:
    frame::Program& p() { return TestProgram::p; }
    frame::Publics& v() { return TestProgram::p.v; }

    // A small knowledge base "KB" open in the current area: per record (AUSVJA, EBENE).
    void makeKb(const std::vector<std::pair<int, int>>& records) {
        using namespace platform;
        dbcreate(*rt, "KB",
                 std::vector<dbf::FieldDef>{
                     {"AUSVJA", 'N', 12, 0}, {"EBENE", 'N', 12, 0}, {"FRAGE", 'M', 10, 0}});
        dbusearea(*rt, false, "KB");
        for (auto [ausvja, ebene] : records) {
            dbappend(*rt);
            fieldput(*rt, "AUSVJA", Value(ausvja));
            fieldput(*rt, "EBENE", Value(ebene));
        }
        dbgotop(*rt);
    }

    // The terminal, which keeps the screen as it stood when each scripted key was awaited.
    support::WatchTerminal* term = &TestProgram::term();
};

using support::cp;
using support::utf8;
// The shadow glyph (code 255) as rowText shows it.
inline const std::string kShade = "\u00A0";

}  // namespace memo_test

// prman_fixture — the print manager in a temporary copy of the delivered data set: the
// program under test (support::TestProgram) as `start` leaves it (printer setup in area 7 under
// `druart` with its index P_NR, area 1 selected, the menu arrays filled), key scripts, and readers
// of the tables on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "platform/cp850.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/workarea.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"

namespace prman_test {

namespace fs = std::filesystem;
using platform::Value;
namespace key = platform::key;

class PrmanTest : public support::HeldProgram<support::InDataCopy> {
  protected:
    void SetUp() override {
        HeldProgram::SetUp();
        frame::openTables(*p);
    }

    // Makes the report-head format table `name` (".OMB") with a STATUS column of type
    // `status`, current in area 6 as the browse of "Druckformate" takes it, with one blank
    // record (the record stays current for the caller to fill).
    void openFormatWithStatus(const std::string& name, const platform::dbf::FieldDef& status) {
        p->v.mp_fmt.set(platform::Value(name));
        platform::dbselectarea(*rt, 6);
        platform::dbcreate(*rt, name + ".OMB",
                           std::vector<platform::dbf::FieldDef>{{"FELDTEXT", 'C', 20, 0},
                                                                status,
                                                                {"ZEILE", 'N', 3, 0},
                                                                {"SPALTE", 'N', 3, 0},
                                                                {"TEXT", 'C', 60, 0}});
        platform::dbusearea(*rt, false, name + ".OMB");
        platform::dbappend(*rt);
    }

    // Runs `proc` with the keys given; the test fails when the script runs out first.
    template <class Proc>
    void run(Proc proc, std::initializer_list<int> keys) {
        term().pushKeys(keys);
        try {
            proc(*p);
        } catch (const platform::ScriptExhausted&) {
            ADD_FAILURE() << "the procedure waited for a key the script did not hold";
        }
    }

    // Runs `proc` until it waits for a key the script does not hold, to look at the screen
    // meanwhile; true when it did wait.
    template <class Proc>
    bool runUntilWait(Proc proc, std::initializer_list<int> keys) {
        term().pushKeys(keys);
        try {
            proc(*p);
        } catch (const platform::ScriptExhausted&) {
            return true;
        }
        return false;
    }

    // The values of field `field` of every record of table `file`, in physical order, read in
    // a spare work area; the current area is selected again.
    std::vector<Value> column(const std::string& file, const std::string& field) {
        int sel = platform::select(*rt);
        select(20);
        platform::dbusearea(*rt, false, file, "peek");
        std::vector<Value> out;
        for (long r = 1; r <= platform::lastrec(*rt); ++r) {
            platform::dbgoto(*rt, r);
            out.push_back(platform::fieldget(*rt, field));
        }
        platform::dbclosearea(*rt);
        select(sel);
        return out;
    }
    Value fieldOf(const std::string& file, long recno, const std::string& field) {
        return column(file, field).at(size_t(recno - 1));
    }

    void select(int area) { platform::dbselectarea(*rt, area); }
};

}  // namespace prman_test

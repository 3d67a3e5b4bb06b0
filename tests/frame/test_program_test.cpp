// Tests of the program under test itself (tests/support/program.h): the watching terminal
// checks the work areas at every key read and keeps one shot per read.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "platform/workarea_state.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"
#include "tests/support/tabletest.h"

namespace {

using frame_test::Prog;
namespace key = platform::key;

class Watch : public support::InWorkDir {};

// A record number out of range, set by hand as a faulty operation would leave it, is reported
// at the next key read.
TEST_F(Watch, ABrokenInvariantAtAKeyReadFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Prog t;
            tabletest::makeKb(*t.rt, 3);
            t.rt->areas.state().areas[1].recno = 99;
            t.keys({key::Esc});
            platform::inkey(*t.rt, 0);
        },
        "at key read 1: 2: record number out of range (area 1)");
}

// One shot per key read: the screen, the cursor and the keys read before it.
TEST_F(Watch, KeepsAShotAtEveryKeyRead) {
    Prog t;
    t.keys({'a', 'b'});
    platform::devpos(*t.rt, 3, 4);
    platform::devout(*t.rt, "eins");
    platform::inkey(*t.rt, 0);
    platform::devout(*t.rt, "zwei");
    platform::inkey(*t.rt, 0);
    ASSERT_EQ(t.term().shots.size(), 2u);
    EXPECT_EQ(t.term().shots[0].rows[3].substr(4, 8), "eins    ");
    EXPECT_EQ(t.term().shots[1].rows[3].substr(4, 8), "einszwei");
    EXPECT_EQ(t.term().shots[1].col, 12);
    EXPECT_EQ(t.term().shots[1].keysRead, 1);
    EXPECT_EQ(t.row(t.term().before(1), 3, 4, 8), "einszwei");
    EXPECT_EQ(t.term().consumed(), 2);
}

}  // namespace

// Tests of the keyboard: typed-ahead keys, INKEY with time-outs, lastkey and bindings.
#include <gtest/gtest.h>

#include "platform/runtime.h"

using namespace platform;

namespace {

TEST(Keyboard, TypeaheadComesBeforeTheTerminal) {
    Runtime rt;
    rt.headless()->pushKeys({'a'});
    keyboard(rt, "\x1F" "b");
    EXPECT_EQ(inkey(rt, 0), 31);
    EXPECT_EQ(inkey(rt, 0), 'b');
    EXPECT_EQ(inkey(rt, 0), 'a');
    EXPECT_EQ(lastkey(rt), 'a');
}

TEST(Keyboard, KeyboardReplacesOrEmpties) {
    Runtime rt;
    keyboard(rt, "xy");
    keyboard(rt, "z");
    EXPECT_EQ(inkey(rt), 'z');
    EXPECT_EQ(inkey(rt), 0);
    keyboard(rt, "q");
    keyboard(rt);
    EXPECT_FALSE(rt.kbd.hasTypeahead());
    rt.kbd.stuff(std::vector<int>{key::F10, key::Enter});
    EXPECT_EQ(inkey(rt), key::F10);
    EXPECT_EQ(lastkey(rt), key::F10);
}

TEST(Keyboard, InkeyWithoutArgumentDoesNotWaitAndKeepsLastkey) {
    Runtime rt;
    rt.headless()->pushKeys({key::Esc});
    EXPECT_EQ(inkey(rt), key::Esc);
    double before = rt.clock().now().secondsOfDay;
    EXPECT_EQ(inkey(rt), 0);
    EXPECT_EQ(lastkey(rt), key::Esc);
    EXPECT_EQ(rt.clock().now().secondsOfDay, before);
}

TEST(Keyboard, InkeyTimeoutPassesTheInjectedClock) {
    for (double secs : {2.0, 0.5, 10.0}) {
        Runtime rt;
        double before = rt.clock().now().secondsOfDay;
        EXPECT_EQ(inkey(rt, secs), 0);
        EXPECT_NEAR(rt.clock().now().secondsOfDay - before, secs, 1e-9) << secs;
    }
}

TEST(Keyboard, InkeyTimeoutReturnsAKeyAtOnce) {
    Runtime rt;
    rt.headless()->pushKeys({key::Down});
    double before = rt.clock().now().secondsOfDay;
    EXPECT_EQ(inkey(rt, 2), key::Down);
    EXPECT_EQ(rt.clock().now().secondsOfDay, before);
}

TEST(Keyboard, WaitOnEmptyScriptThrows) {
    Runtime rt;
    EXPECT_THROW(inkey(rt, 0), ScriptExhausted);
    EXPECT_THROW(waitKey(rt), ScriptExhausted);
}

TEST(Keyboard, WaitFlushesTheScreenFirst) {
    Runtime rt;
    rt.screen.put(0, 0, "x", 7);
    rt.headless()->pushKeys({key::Enter});
    waitKey(rt);
    EXPECT_FALSE(rt.screen.dirty(0));
    EXPECT_EQ(rt.headless()->flushes(), 1);
}

TEST(Keyboard, SetkeyBindsUnbindsAndReadsBinding) {
    Runtime rt;
    std::vector<std::string> calls;
    KeyProc proc = [&](Runtime&, const std::string& p, int line, const std::string& var) {
        calls.push_back(p + "/" + std::to_string(line) + "/" + var);
    };
    EXPECT_FALSE(setkey(rt, key::F10, proc));
    EXPECT_NE(setkey(rt, key::F10), nullptr);
    EXPECT_TRUE(runSetKey(rt, key::F10, "ABFRAGEN", 12, "MFRAGE"));
    EXPECT_FALSE(runSetKey(rt, key::F1, "ABFRAGEN", 12, "MFRAGE"));
    EXPECT_TRUE(setkey(rt, key::F10, nullptr));
    EXPECT_EQ(setkey(rt, key::F10), nullptr);
    EXPECT_FALSE(runSetKey(rt, key::F10, "X", 1, "Y"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "ABFRAGEN/12/MFRAGE");
}

TEST(Keyboard, BoundProcedureMayUnbindItself) {
    Runtime rt;
    int runs = 0;
    setkey(rt, key::F1, [&](Runtime& r, const std::string&, int, const std::string&) {
        ++runs;
        setkey(r, key::F1, nullptr);
    });
    EXPECT_TRUE(runSetKey(rt, key::F1, "P", 1, "V"));
    EXPECT_FALSE(runSetKey(rt, key::F1, "P", 1, "V"));
    EXPECT_EQ(runs, 1);
}

TEST(Keyboard, ToneBeeps) {
    Runtime rt;
    tone(rt, 100, 2);
    EXPECT_EQ(rt.headless()->beeps(), 1);
}

}  // namespace

// Tests of the headless terminal: the key script, the wait that throws instead of hanging,
// and flushing.
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

// The key script is one queue: keys pushed by pushKeys come out first, then the text in CP850,
// each character as one code, and after four reads nothing is left pending.
TEST(HeadlessTerminal, ScriptGivesKeysInOrder) {
    HeadlessTerminal t;
    t.pushKeys({key::F10, key::Esc});
    t.pushText(cp850(u8"jä"));
    const int want[] = {key::F10, key::Esc, 'j', 0x84};
    for (int k : want) EXPECT_EQ(t.readKey(-1), k);
    EXPECT_EQ(t.pending(), 0u);
}

// With an empty script, a wait of 0 or 2000 returns kNoKey, and only a wait without a time limit
// (-1) throws ScriptExhausted, so a test can't hang waiting for a key.
TEST(HeadlessTerminal, EmptyScriptThrowsOnlyWithoutTimeLimit) {
    HeadlessTerminal t;
    EXPECT_EQ(t.readKey(0), kNoKey);
    EXPECT_EQ(t.readKey(2000), kNoKey);
    EXPECT_THROW(t.readKey(-1), ScriptExhausted);
}

TEST(HeadlessTerminal, FlushCleansTheScreenAndCountsBeeps) {
    // Built with false, the terminal reports no colour, as the last check shows.
    HeadlessTerminal t(false);
    Screen s;
    EXPECT_TRUE(s.dirty(24));
    t.flush(s);
    EXPECT_FALSE(s.dirty(24));
    EXPECT_EQ(t.flushes(), 1);
    t.beep();
    EXPECT_EQ(t.beeps(), 1);
    EXPECT_FALSE(t.isColor());
}

// A default Runtime has a headless terminal, and waitKey reads from its script, so the second wait
// finds the script empty and throws.
TEST(HeadlessTerminal, RuntimeDefaultsToHeadlessAndFixedClock) {
    Runtime rt;
    ASSERT_NE(rt.headless(), nullptr);
    ASSERT_NE(rt.fixedClock(), nullptr);
    rt.headless()->pushKeys({key::Enter});
    EXPECT_EQ(waitKey(rt), key::Enter);
    EXPECT_THROW(waitKey(rt), ScriptExhausted);
}

}  // namespace

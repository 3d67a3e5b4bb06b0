// Tests of the keyboard (typed-ahead keys, INKEY with time-outs, lastkey, bindings) and of
// the decoding of terminal input into key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keymap.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

// Keys put in by keyboard are read before the keys the terminal holds, in the order given. The
// string is split after \x1F so the hex escape does not take in the b.
TEST(Keyboard, TypeaheadComesBeforeTheTerminal) {
    Runtime rt;
    rt.headless()->pushKeys({'a'});
    keyboard(rt,
             "\x1F"
             "b");
    // A time-out of 0 waits for a key, as the empty-script test shows, while no argument does not
    // wait.
    EXPECT_EQ(inkey(rt, 0), 31);
    EXPECT_EQ(inkey(rt, 0), 'b');
    EXPECT_EQ(inkey(rt, 0), 'a');
    EXPECT_EQ(lastkey(rt), 'a');
}

TEST(Keyboard, KeyboardReplacesOrEmpties) {
    Runtime rt;
    keyboard(rt, "xy");
    // The second call replaces the pending "xy" instead of adding to it, so y is never read.
    keyboard(rt, "z");
    EXPECT_EQ(inkey(rt), 'z');
    EXPECT_EQ(inkey(rt), 0);
    keyboard(rt, "q");
    // With no text, keyboard empties the typeahead.
    keyboard(rt);
    EXPECT_FALSE(rt.kbd.hasTypeahead());
    // stuff takes key codes, so keys that are not characters, such as F10, can also be typed
    // ahead.
    rt.kbd.stuff(std::vector<int>{key::F10, key::Enter});
    EXPECT_EQ(inkey(rt), key::F10);
    EXPECT_EQ(lastkey(rt), key::F10);
}

TEST(Keyboard, InkeyWithoutArgumentDoesNotWaitAndKeepsLastkey) {
    Runtime rt;
    rt.headless()->pushKeys({key::Esc});
    EXPECT_EQ(inkey(rt), key::Esc);
    double before = rt.clock().now().secondsOfDay;
    // With no key waiting, 0 comes back at once, the clock does not move, and lastkey keeps the
    // Esc.
    EXPECT_EQ(inkey(rt), 0);
    EXPECT_EQ(lastkey(rt), key::Esc);
    EXPECT_EQ(rt.clock().now().secondsOfDay, before);
}

TEST(Keyboard, InkeyTimeoutPassesTheInjectedClock) {
    for (double secs : {2.0, 0.5, 10.0}) {
        Runtime rt;
        double before = rt.clock().now().secondsOfDay;
        // With no key, the wait ends after the time-out on the runtime's clock, which moves by
        // exactly secs.
        EXPECT_EQ(inkey(rt, secs), 0);
        EXPECT_NEAR(rt.clock().now().secondsOfDay - before, secs, 1e-9) << secs;
    }
}

TEST(Keyboard, InkeyTimeoutReturnsAKeyAtOnce) {
    Runtime rt;
    rt.headless()->pushKeys({key::Down});
    double before = rt.clock().now().secondsOfDay;
    // A key that is already there ends the wait before any time passes.
    EXPECT_EQ(inkey(rt, 2), key::Down);
    EXPECT_EQ(rt.clock().now().secondsOfDay, before);
}

TEST(Keyboard, WaitOnEmptyScriptThrows) {
    Runtime rt;
    // When nothing is left to read, a waiting read throws ScriptExhausted.
    EXPECT_THROW(inkey(rt, 0), ScriptExhausted);
    EXPECT_THROW(waitKey(rt), ScriptExhausted);
}

TEST(Keyboard, WaitFlushesTheScreenFirst) {
    Runtime rt;
    rt.screen.put(0, 0, "x", 7);
    rt.headless()->pushKeys({key::Enter});
    // waitKey shows the screen once before reading, which clears the dirty mark of row 0.
    waitKey(rt);
    EXPECT_FALSE(rt.screen.dirty(0));
    EXPECT_EQ(rt.headless()->flushes(), 1);
}

// Work deferred to the next key read runs once, after the screen was shown and before the
// key is taken, whether the key comes from the terminal or was typed ahead.
TEST(Keyboard, DeferredWorkRunsOnceAtTheNextKeyAfterTheScreenIsShown) {
    for (bool typedAhead : {false, true}) {
        Runtime rt;
        rt.screen.put(0, 0, "x", 7);
        std::vector<std::string> seen;
        // The work records how many flushes and terminal keys there were at the moment it ran.
        rt.kbd.beforeNextKey([&] {
            seen.push_back("work, flushes " + std::to_string(rt.headless()->flushes()) +
                           ", keys left " + std::to_string(rt.headless()->pending()));
        });
        if (typedAhead)
            keyboard(rt, "a");
        else
            rt.headless()->pushKeys({'a'});
        rt.headless()->pushKeys({'b'});
        EXPECT_EQ(waitKey(rt), 'a');
        EXPECT_EQ(waitKey(rt), 'b');
        // From the terminal, the work sees one flush and both keys still pending. Typed ahead, it
        // sees no flush and only b pending, since a never reached the terminal. The single entry
        // shows the second wait does not run the work again.
        std::string expected =
            typedAhead ? "work, flushes 0, keys left 1" : "work, flushes 1, keys left 2";
        EXPECT_EQ(seen, std::vector<std::string>{expected}) << typedAhead;
    }
}

// Deferred work that waits for a key itself (an error alert) does not run again inside that
// wait; what it drew reaches the terminal before the key of the first wait is read.
TEST(Keyboard, DeferredWorkThatReadsAKeyRunsOnceAndItsScreenIsShown) {
    Runtime rt;
    int runs = 0;
    // The work takes the a itself in a nested wait, where it is not started again, and then draws
    // y.
    rt.kbd.beforeNextKey([&] {
        ++runs;
        EXPECT_EQ(waitKey(rt), 'a');
        rt.screen.put(0, 0, "y", 7);
    });
    rt.headless()->pushKeys({'a', 'b'});
    EXPECT_EQ(waitKey(rt), 'b');
    EXPECT_EQ(runs, 1);
    // Row 0 is clean, so what the work drew was shown before the outer wait read b.
    EXPECT_FALSE(rt.screen.dirty(0));
}

TEST(Keyboard, SetkeyBindsUnbindsAndReadsBinding) {
    Runtime rt;
    std::vector<std::string> calls;
    KeyProc proc = [&](Runtime&, const std::string& p, int line, const std::string& var) {
        calls.push_back(p + "/" + std::to_string(line) + "/" + var);
    };
    // Binding returns false here and unbinding returns true below, so the result tells whether the
    // key had a binding before. setkey without a procedure reads the binding.
    EXPECT_FALSE(setkey(rt, key::F10, proc));
    EXPECT_NE(setkey(rt, key::F10), nullptr);
    // runSetKey returns whether a procedure was bound and passes it the procedure name, line and
    // variable; F1 has none.
    EXPECT_TRUE(runSetKey(rt, key::F10, "ABFRAGEN", 12, "MFRAGE"));
    EXPECT_FALSE(runSetKey(rt, key::F1, "ABFRAGEN", 12, "MFRAGE"));
    EXPECT_TRUE(setkey(rt, key::F10, nullptr));
    EXPECT_EQ(setkey(rt, key::F10), nullptr);
    EXPECT_FALSE(runSetKey(rt, key::F10, "X", 1, "Y"));
    // Only the first F10 run reached proc; the run after unbinding did nothing.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "ABFRAGEN/12/MFRAGE");
}

TEST(Keyboard, BoundProcedureMayUnbindItself) {
    Runtime rt;
    int runs = 0;
    setkey(rt, key::F1, [&](Runtime& r, const std::string&, int, const std::string&) {
        ++runs;
        // Unbinding from inside the running procedure still counts that run, and the next run
        // finds no binding.
        setkey(r, key::F1, nullptr);
    });
    EXPECT_TRUE(runSetKey(rt, key::F1, "P", 1, "V"));
    EXPECT_FALSE(runSetKey(rt, key::F1, "P", 1, "V"));
    EXPECT_EQ(runs, 1);
}

TEST(Keyboard, ToneBeeps) {
    Runtime rt;
    // Frequency 100 and duration 2 give one beep on the headless terminal.
    tone(rt, 100, 2);
    EXPECT_EQ(rt.headless()->beeps(), 1);
}

}  // namespace

// ---- decoding of terminal input ---------------------------------------------------------

namespace {

// in is the terminal text, key the expected code (0 for none), and used how many characters the
// decoder consumed.
struct DecodeCase {
    const char32_t* in;
    int key;
    size_t used;
};

// One line per sequence a UTF-8 xterm, tmux or the Linux console sends.
const DecodeCase kDecode[] = {
    {U"\r", key::Enter, 1},
    {U"\x1b", key::Esc, 1},
    {U"a", 'a', 1},
    {U"ä", 0x84, 1},
    {U"Ö", 0x99, 1},
    {U"ß", 0xE1, 1},
    {U"€", 0, 1},
    {U"\x7f", key::Backspace, 1},
    {U"\x08", key::Backspace, 1},
    {U"\x17", key::CtrlW, 1},
    {U"\x01", 1, 1},
    {U"\x1a", 26, 1},
    {U"\t", key::Tab, 1},
    {U"\x1b[Z", key::ShiftTab, 3},
    {U"\x1b[A", key::Up, 3},
    {U"\x1bOB", key::Down, 3},
    {U"\x1b[C", key::Right, 3},
    {U"\x1b[D", key::Left, 3},
    {U"\x1b[1;5C", key::CtrlRight, 6},
    {U"\x1b[1;5D", key::CtrlLeft, 6},
    {U"\x1b[H", key::Home, 3},
    {U"\x1bOF", key::End, 3},
    {U"\x1b[1~", key::Home, 4},
    {U"\x1b[4~", key::End, 4},
    {U"\x1b[7~", key::Home, 4},
    {U"\x1b[8~", key::End, 4},
    {U"\x1b[1;5H", key::CtrlHome, 6},
    {U"\x1b[1;5F", key::CtrlEnd, 6},
    {U"\x1b[5~", key::PgUp, 4},
    {U"\x1b[6~", key::PgDn, 4},
    {U"\x1b[5;5~", key::CtrlPgUp, 6},
    {U"\x1b[6;5~", key::CtrlPgDn, 6},
    {U"\x1b[2~", key::Ins, 4},
    {U"\x1b[3~", key::Del, 4},
    {U"\x1bOP", key::F1, 3},
    {U"\x1b[11~", key::F1, 5},
    {U"\x1b[[A", key::F1, 4},
    {U"\x1b[[E", key::F5, 4},
    {U"\x1bOQ", key::F2, 3},
    {U"\x1bOR", key::F3, 3},
    {U"\x1bOS", key::F4, 3},
    {U"\x1b[15~", key::F5, 5},
    {U"\x1b[17~", key::F6, 5},
    {U"\x1b[18~", key::F7, 5},
    {U"\x1b[19~", key::F8, 5},
    {U"\x1b[20~", key::F9, 5},
    {U"\x1b[21~", key::F10, 5},
    {U"\x1b[18;5~", key::CtrlF7, 7},
    {U"\x1b[19;5~", key::CtrlF8, 7},
    {U"\x1b[21;5~", key::CtrlF10, 7},
    {U"\x1b[1;5P", key::CtrlF1, 6},
    {U"\x1b[1;3P", key::AltF1, 6},
    {U"\x1b[1;3Q", key::AltF2, 6},
    {U"\x1b[18;3~", key::AltF7, 7},
    {U"\x1b[19;3~", key::AltF8, 7},
    {U"\x1b[21;3~", key::AltF10, 7},
    {U"\x1b\x1bOP", key::AltF1, 4},
    {U"\x1b\x1b[18~", key::AltF7, 6},
    {U"\x1b[1;2P", -10, 6},
    {U"\x1b[1;7P", key::CtrlF1, 6},
    {U"\x1bw", key::AltW, 2},
    {U"\x1bx", key::AltX, 2},
    {U"\x1bI", key::AltI, 2},
    {U"\x1bq", 272, 2},
    {U"\x1b\x1b", key::Esc, 1},
    {U"\x1b[99~", 0, 5},
    {U"\x1b[1;5Aq", key::Up, 6},
    {U"\x1bO", 280 /* Alt+O */, 2},
    {U"\x1b[5", 0, 3},
};

TEST(KeyDecode, SequencesAndCharacters) {
    for (const auto& c : kDecode) {
        // false says no more input will follow, so the table also shows the following: ESC [99~ is
        // consumed as key 0, ESC ESC gives Esc using 1, ESC O alone becomes Alt+O, and characters
        // after a sequence stay unused.
        platform::Decoded d = platform::decodeInput(c.in, false);
        std::u32string_view in(c.in);
        std::string shown;
        // The failure label shows ESC by name and cuts other characters to 7 bits.
        for (char32_t ch : in)
            shown += ch == 0x1b ? std::string("ESC") : std::string(1, char(ch & 0x7F));
        EXPECT_EQ(d.key, c.key) << shown;
        EXPECT_EQ(d.used, c.used) << shown;
    }
}

// What the vt100 description names F1 to F10: its F5 to F10 are no sequences of the table.
const platform::FunctionKeys kVt100{U"\x1bOP", U"\x1bOQ", U"\x1bOR", U"\x1bOS", U"\x1bOt",
                                    U"\x1bOu", U"\x1bOv", U"\x1bOl", U"\x1bOw", U"\x1bOx"};

// The description is tried beside the table. ESC O t to ESC O x name F5 to F10, and ESC ESC before
// one gives the Alt form. ESC [18~ still reads as F7, an unknown ESC O y is consumed as 0, and the
// q after ESC Ov is left.
TEST(KeyDecode, FunctionKeysOfTheTerminalsDescription) {
    struct Case {
        const char32_t* in;
        int key;
        size_t used;
    } cases[] = {
        {U"\x1bOP", key::F1, 3},
        {U"\x1bOt", key::F5, 3},
        {U"\x1bOu", key::F6, 3},
        {U"\x1bOv", key::F7, 3},
        {U"\x1bOl", key::F8, 3},
        {U"\x1bOw", key::F9, 3},
        {U"\x1bOx", key::F10, 3},
        {U"\x1b\x1bOv", key::AltF7, 4},
        {U"\x1b[18~", key::F7, 5},
        {U"\x1bOA", key::Up, 3},
        {U"\x1bOy", 0, 3},
        {U"\x1bOvq", key::F7, 3},
        {U"\x1bv", 303 /* Alt+V */, 2},
    };
    for (const auto& c : cases) {
        platform::Decoded d = platform::decodeInput(c.in, false, kVt100);
        EXPECT_EQ(d.key, c.key) << char(c.in[2]);
        EXPECT_EQ(d.used, c.used) << char(c.in[2]);
    }
    for (const char32_t* in : {U"\x1bOv", U"\x1bOl"})
        EXPECT_EQ(platform::decodeInput(in, false).key, 0) << "not without the description";
    EXPECT_EQ(platform::decodeInput(U"\x1bO", true, kVt100).used, 0u) << "waits for more";
    // A description whose sequence is longer than the table's reading of its start.
    platform::FunctionKeys longer{};
    longer[6] = U"\x1b[18~~";
    // While more input may come, the shorter match waits because the description could still
    // complete; with no more input the table's F7 stands.
    EXPECT_EQ(platform::decodeInput(U"\x1b[18~", true, longer).used, 0u);
    EXPECT_EQ(platform::decodeInput(U"\x1b[18~~", true, longer).key, key::F7);
    EXPECT_EQ(platform::decodeInput(U"\x1b[18~", false, longer).key, key::F7) << "the table's";
}

// Each input is the start of a longer sequence, so with more input possible nothing is used.
// Complete ones such as ESC [A and ESC w decode at once even then.
TEST(KeyDecode, UnfinishedSequenceWaitsForMore) {
    for (const char32_t* in : {U"\x1b", U"\x1b[", U"\x1b[18", U"\x1b[1;5", U"\x1bO", U"\x1b\x1b",
                               U"\x1b\x1b[1", U"\x1b[["}) {
        EXPECT_EQ(platform::decodeInput(in, true).used, 0u);
    }
    EXPECT_EQ(platform::decodeInput(U"\x1b[A", true).key, key::Up);
    EXPECT_EQ(platform::decodeInput(U"\x1bw", true).key, key::AltW);
}

}  // namespace

// Tests of MEMOEDIT, headless: display mode, the editor's own keys, word wrap with soft breaks,
// resuming at a line and column, the user-function protocol mode by mode, key bindings, the
// read-only viewer and partial redraw.
#include "platform/memoedit.h"

#include <gtest/gtest.h>

#include "platform/memo_text.h"
#include "platform/runtime.h"
#include "tests/support/screen_text.h"

using namespace platform;
using tervan_test::rowText;

namespace {

// A 5 x 10 window at rows 2-6, columns 3-12.
constexpr int T = 2, L = 3, B = 6, R = 12;

// Queues the keys before the call because memoedit reads its input from the headless keyboard; the
// window is always the fixed 5 x 10 one with editing allowed, and the editor's own callback is the
// default.
std::string edit(Runtime& rt, std::string_view text, std::vector<int> keys,
                 const MemoCallback& uf = MemoCallback::own()) {
    rt.headless()->pushKeys(keys);
    return memoedit(rt, text, T, L, B, R, true, uf);
}

// Window row `row` is screen row T + row, cut to the window's 10 columns (R - L + 1, both bounds
// inclusive), so trailing blanks show as spaces.
std::string win(Runtime& rt, int row) { return rowText(rt.screen, T + row, L, R - L + 1); }

// With editing off and the display callback no key is read. At width 10, "one two three four" lays
// out as "one two " soft, then "three four", which fills the row exactly; "five" follows the hard
// break and the fourth row stays blank.
TEST(Memoedit, DisplayModeDrawsAndReturnsAtOnce) {
    Runtime rt;
    std::string out =
        memoedit(rt, "one two three four\r\nfive", T, L, B, R, false, MemoCallback::display());
    EXPECT_EQ(out, "one two three four\r\nfive");
    EXPECT_EQ(win(rt, 0), "one two   ");
    EXPECT_EQ(win(rt, 1), "three four");
    EXPECT_EQ(win(rt, 2), "five      ");
    EXPECT_EQ(win(rt, 3), "          ");
    // Column L - 1 must still be blank: drawing stays inside the window.
    EXPECT_EQ(rowText(rt.screen, T, L - 1, 1), " ");  // nothing outside the window
}

// In insert mode 'x' goes before "abc". Esc drops that change and returns the text as given,
// Ctrl+W returns it edited, and a cursor move alone changes nothing.
TEST(Memoedit, EscReturnsOriginalCtrlWReturnsEdited) {
    Runtime rt;
    rt.set.insert = true;
    EXPECT_EQ(edit(rt, "abc", {'x', key::Esc}), "abc");
    EXPECT_EQ(edit(rt, "abc", {'x', key::CtrlW}), "xabc");
    EXPECT_EQ(edit(rt, "abc", {key::Right, key::CtrlW}), "abc");
}

// One editing key case; the text starts with the cursor at its first byte.
struct KeyCase {
    const char* name;
    const char* text;
    bool insert;
    std::vector<int> keys;  // Ctrl+W is appended
    const char* result;
};

// "Enter overwrite moves" only moves the cursor to the next line's start in overwrite mode, so 'X'
// replaces 'c'. "Up and Down keep column" passes the short line "x" and comes back to column 4.
// Bytes 0x84 and 0xE1 are typed as data, not taken as keys.
const KeyCase kKeyCases[] = {
    {"type insert", "abc", true, {key::End, 'd'}, "abcd"},
    {"type overwrite", "abc", false, {key::Right, 'X'}, "aXc"},
    {"overwrite at line end inserts", "ab\r\ncd", false, {key::End, 'X'}, "abX\r\ncd"},
    {"Ins toggles", "abc", false, {key::Ins, 'X'}, "Xabc"},
    {"Del", "abc", true, {key::Del}, "bc"},
    {"Del joins lines", "ab\r\ncd", true, {key::End, key::Del}, "abcd"},
    {"Backspace", "abc", true, {key::End, key::Backspace}, "ab"},
    {"Backspace joins lines", "ab\r\ncd", true, {key::Down, key::Backspace}, "abcd"},
    {"Backspace at text start", "ab", true, {key::Backspace}, "ab"},
    {"Enter breaks line", "abcd", true, {key::Right, key::Right, key::Enter}, "ab\r\ncd"},
    {"Enter overwrite moves", "ab\r\ncd", false, {key::Enter, 'X'}, "ab\r\nXd"},
    {"Ctrl+Y deletes line", "ab\r\ncd\r\nef", true, {key::Down, key::ctrl('Y')}, "ab\r\nef"},
    {"Ctrl+T deletes word", "one two three", true, {key::ctrl('T')}, "two three"},
    {"Ctrl+N inserts line", "ab\r\ncd", true, {key::Down, key::ctrl('N'), 'X'}, "ab\r\nX\r\ncd"},
    {"Home and End", "abc", true, {key::End, 'X', key::Home, 'Y'}, "YabcX"},
    {"word right", "one two", true, {key::CtrlRight, 'X'}, "one Xtwo"},
    {"word left", "one two", true, {key::End, key::CtrlLeft, 'X'}, "one Xtwo"},
    {"Up and Down keep column",
     "abcd\r\nx\r\nabcd",
     true,
     {key::End, key::Down, key::Down, 'X'},
     "abcd\r\nx\r\nabcdX"},
    {"Left wraps to previous line end", "ab\r\ncd", true, {key::Down, key::Left, 'X'}, "abX\r\ncd"},
    {"Right wraps to next line start", "ab\r\ncd", true, {key::End, key::Right, 'X'}, "ab\r\nXcd"},
    {"Ctrl+PgDn and Ctrl+PgUp",
     "ab\r\ncd",
     true,
     {key::CtrlPgDn, 'X', key::CtrlPgUp, 'Y'},
     "Yab\r\ncdX"},
    {"Tab inserts to the stop", "ab", true, {key::Right, key::Tab, 'X'}, "a   Xb"},
    {"data characters", "", true, {0x84, 0xE1, ' '}, "\x84\xE1 "},
};

// Each case gets a fresh Runtime so the insert setting and the screen do not carry over.
TEST(Memoedit, EditingKeys) {
    for (const KeyCase& c : kKeyCases) {
        Runtime rt;
        rt.set.insert = c.insert;
        std::vector<int> keys = c.keys;
        keys.push_back(key::CtrlW);
        rt.headless()->pushKeys(keys);
        // The 4 after the callback sets the tab stops, as the Tab case shows: from column 1, three
        // blanks reach column 4.
        EXPECT_EQ(memoedit(rt, c.text, T, L, B, R, true, MemoCallback::own(), 0, 4), c.result)
            << c.name;
        // No key may be left queued: Ctrl+W must end the edit and every earlier key must be
        // consumed.
        EXPECT_EQ(rt.headless()->pending(), 0u) << c.name;
    }
}

// At width 10, "the quick " fills row 0, so "brown" starts a new line. The break comes back as the
// soft break \x8D\n, which hardcr turns into CR LF.
TEST(Memoedit, WordWrapGivesSoftBreaks) {
    Runtime rt;
    rt.set.insert = true;
    rt.headless()->pushText("the quick brown fox");
    std::string out = edit(rt, "", {key::CtrlW});
    EXPECT_EQ(out, "the quick \x8D\nbrown fox");
    EXPECT_EQ(hardcr(out), "the quick \r\nbrown fox");
    EXPECT_EQ(win(rt, 0), "the quick ");
    EXPECT_EQ(win(rt, 1), "brown fox ");
    EXPECT_EQ(rt.screen.row(), T + 1);
    // The cursor stands after "brown fox", on column 9 of window row 1.
    EXPECT_EQ(rt.screen.col(), L + 9);
}

// With no change, a soft break that does not match the window is returned byte for byte.
TEST(Memoedit, UnchangedTextKeepsItsBytes) {
    Runtime rt;
    // A soft break at another width is layout only: unchanged, the text comes back as given.
    std::string text = "aaa \x8D\nbbb ccc ddd eee";
    EXPECT_EQ(edit(rt, text, {key::Down, key::CtrlW}), text);
    // Changed, the soft breaks follow the window's line length.
    rt.set.insert = true;
    // After one change the old soft break is dropped and the text re-wrapped at 10: "xaaa bbb "
    // has no room for "ccc", so it breaks there, and again after "ccc ddd ".
    EXPECT_EQ(edit(rt, text, {'x', key::CtrlW}), "xaaa bbb \x8D\nccc ddd \x8D\neee");
}

TEST(Memoedit, ResumeAtLineAndColumn) {
    Runtime rt;
    rt.set.insert = true;
    std::string text = "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8";
    rt.headless()->pushKeys({'X', key::CtrlW});
    std::string out = memoedit(rt, text, T, L, B, R, true, MemoCallback::own(), 0, 4,
                               /*line*/ 6, /*col*/ 1, /*row*/ 2, /*col*/ 1);
    EXPECT_EQ(out, "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nlX6\r\nl7\r\nl8");
    EXPECT_EQ(win(rt, 0), "l4        ");  // line 6 shown on window row 2
    EXPECT_EQ(win(rt, 2), "lX6       ");
    EXPECT_EQ(rt.screen.row(), T + 2);
    // After the insert the cursor is on column 2 of window row 2.
    EXPECT_EQ(rt.screen.col(), L + 2);
}

// The trailing CR LF gives a 13th, empty line. PgDn moves the view five lines, showing line6 on
// top with the cursor on the first row.
TEST(Memoedit, PagingMovesTheView) {
    Runtime rt;
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "line" + std::to_string(i) + "\r\n";
    rt.headless()->pushKeys({key::PgDn, key::Esc});
    memoedit(rt, text, T, L, B, R, true);
    EXPECT_EQ(win(rt, 0), "line6     ");
    EXPECT_EQ(rt.screen.row(), T);
    // Ctrl+PgDn goes to the end, PgUp moves back a page, and Ctrl+Home leaves the view with line4
    // on top and the cursor on the window's top row.
    rt.headless()->pushKeys({key::CtrlPgDn, key::PgUp, key::CtrlHome, key::Esc});
    memoedit(rt, text, T, L, B, R, true);
    EXPECT_EQ(win(rt, 0), "line4     ");
    EXPECT_EQ(rt.screen.row(), T);
}

// Line length 40 is wider than the window, so the 16-byte line does not wrap. End puts the cursor
// after the last byte, and the view scrolls so that bytes 7 to 15 and the cursor cell fill the 10
// columns.
TEST(Memoedit, LongLineScrollsHorizontallyWithoutWrap) {
    Runtime rt;
    rt.headless()->pushKeys({key::End, key::Esc});
    memoedit(rt, "0123456789abcdef", T, L, B, R, true, MemoCallback::own(), 40);
    EXPECT_EQ(win(rt, 0), "789abcdef ");
    EXPECT_EQ(rt.screen.col(), R);
}

// With editing off, the data and editing keys change nothing, but PgDn still moves the view. Both
// Ctrl+W and Esc return the text as given.
TEST(Memoedit, ReadOnlyViewer) {
    Runtime rt;
    rt.set.insert = true;
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "line" + std::to_string(i) + "\r\n";
    rt.headless()->pushKeys({'x', key::Del, key::Enter, key::PgDn, key::CtrlW});
    EXPECT_EQ(memoedit(rt, text, T, L, B, R, false, MemoCallback::own()), text);
    EXPECT_EQ(win(rt, 0), "line6     ");
    rt.headless()->pushKeys({key::Esc});
    EXPECT_EQ(memoedit(rt, text, T, L, B, R, false, MemoCallback::own()), text);
}

// --- the user-function protocol ---------------------------------------------------------

struct Call {
    // The call's mode, the last key read when the user function ran, and a copy of the status it
    // got.
    int mode;
    int key;
    MemoStatus st;
};

// A user function that records its calls and answers from a script (0 when it runs out).
struct Recorder {
    std::vector<Call> calls;
    std::vector<int> startup;  // answers to mode 3
    std::function<int(int key)> onKey = [](int) { return 0; };

    MemoCallback callback() {
        return MemoCallback::named("UF", [this](Runtime& rt, int mode, const MemoStatus& st) {
            calls.push_back({mode, lastkey(rt), st});
            if (mode == memo_mode::Init) {
                size_t n = 0;
                for (const Call& c : calls) n += c.mode == memo_mode::Init;
                return n <= startup.size() ? startup[n - 1] : 0;
            }
            return mode == memo_mode::Idle ? 0 : onKey(lastkey(rt));
        });
    }
    // The modes of all recorded calls, in order.
    std::vector<int> modes() const {
        std::vector<int> m;
        for (const Call& c : calls) m.push_back(c.mode);
        return m;
    }
    // The keys of the calls made in one mode, in order.
    std::vector<int> keysOf(int mode) const {
        std::vector<int> k;
        for (const Call& c : calls)
            if (c.mode == mode) k.push_back(c.key);
        return k;
    }
};

// Three scripted answers and a final 0 make four mode 3 calls, then one idle call before Esc and
// one mode 1 call for Esc itself. Insert goes from off to on, and wrap and scroll are each
// toggled, as the idle status (calls[4]) shows.
TEST(MemoeditProtocol, StartupRepeatsUntilZeroAndToggles) {
    Runtime rt;
    rt.set.insert = false;
    Recorder rec;
    rec.startup = {memo_code::Insert, memo_code::ToggleScroll, memo_code::ToggleWrap};
    rt.headless()->pushKeys({key::Esc});
    memoedit(rt, "text", T, L, B, R, true, rec.callback());
    std::vector<int> want = {3, 3, 3, 3, 0, 1};
    EXPECT_EQ(rec.modes(), want);
    EXPECT_TRUE(rt.set.insert);
    const MemoStatus& idle = rec.calls[4].st;
    EXPECT_FALSE(idle.wrap);
    EXPECT_TRUE(idle.scroll);
    EXPECT_TRUE(rec.calls[0].st.wrap);     // the editor starts with word wrap on
    EXPECT_FALSE(rec.calls[0].st.scroll);  // and scroll mode off
}

// F2 is handed over in mode 1 because the text is still unchanged. After 'a' changes it, F3 and
// Ctrl+W come in mode 2. 'a' and Right get only their idle calls.
TEST(MemoeditProtocol, ModesOneAndTwoAndIdle) {
    Runtime rt;
    rt.set.insert = true;
    Recorder rec;
    rt.headless()->pushKeys({key::F2, 'a', key::Right, key::F3, key::CtrlW});
    memoedit(rt, "xyz", T, L, B, R, true, rec.callback());
    // start-up, then idle before every key; data and movement keys are not handed over.
    std::vector<int> want = {3, 0, 1, 0, 0, 0, 2, 0, 2};
    EXPECT_EQ(rec.modes(), want);
    std::vector<int> handed = {key::F2, key::F3, key::CtrlW};
    std::vector<int> got = rec.keysOf(1);
    for (int k : rec.keysOf(2)) got.push_back(k);
    EXPECT_EQ(got, handed);
    // Status when F3 arrived: after typing "a" and Right, cursor on column 2 of line 1.
    const MemoStatus& st = rec.calls[6].st;
    EXPECT_EQ(st.line, 1);
    EXPECT_EQ(st.col, 2);
    EXPECT_EQ(st.winRow, 0);
    EXPECT_EQ(st.winCol, 2);
    EXPECT_TRUE(st.changed);
    EXPECT_EQ(rt.screen.row(), T);  // the cursor stands at the text cursor
}

// Every key of the memo window's key table reaches the user function.
TEST(MemoeditProtocol, EveryCallbackKeyIsHandedOver) {
    const std::vector<int> keys = {
        key::CtrlW, key::AltW, key::Esc,    key::AltX,  key::F1, key::F5,     key::F6,    key::Ins,
        key::AltI,  key::F7,   key::CtrlF7, key::AltF7, key::F8, key::CtrlF8, key::AltF8, key::F10};
    Runtime rt;
    Recorder rec;
    // Save for F10 is the only answer that ends the edit; without it the keys would run out.
    rec.onKey = [](int k) { return k == key::F10 ? memo_code::Save : memo_code::Ignore; };
    rt.headless()->pushKeys(keys);
    memoedit(rt, "t", T, L, B, R, true, rec.callback());
    EXPECT_EQ(rec.keysOf(1), keys);
}

// One answer code case, with the insert setting expected afterwards.
struct CodeCase {
    const char* name;
    std::vector<int> keys;
    int answerToF2;  // the code answered to F2; every other key gets 0
    const char* result;
    bool insertAfter;
};

// With insert mode toggled off, the 'x' typed next overwrites 't' and gives "x". Toggling wrap or
// ignoring leaves 'x' inserted.
const CodeCase kCodes[] = {
    {"0 default: Esc abandons", {'x', key::Esc}, 0, "t", true},
    {"23 ends keeping", {'x', key::F2}, memo_code::Save, "xt", true},
    {"27 ends abandoning", {'x', key::F2}, memo_code::Abandon, "t", true},
    {"22 toggles insert", {key::F2, 'x', key::CtrlW}, memo_code::Insert, "x", false},
    {"34 toggles wrap", {key::F2, 'x', key::CtrlW}, memo_code::ToggleWrap, "xt", true},
    {"32 ignores", {key::F2, 'x', key::CtrlW}, memo_code::Ignore, "xt", true},
};

// No queued key may remain after the answer ends the edit or Ctrl+W does.
TEST(MemoeditProtocol, ReturnCodes) {
    for (const CodeCase& c : kCodes) {
        Runtime rt;
        rt.set.insert = true;
        Recorder rec;
        rec.onKey = [&](int k) { return k == key::F2 ? c.answerToF2 : 0; };
        rt.headless()->pushKeys(c.keys);
        EXPECT_EQ(memoedit(rt, "t", T, L, B, R, true, rec.callback()), c.result) << c.name;
        EXPECT_EQ(rt.set.insert, c.insertAfter) << c.name;
        EXPECT_EQ(rt.headless()->pending(), 0u) << c.name;
    }
}

// Answered Ignore, Esc does not end the edit, so 'b' is still typed; Ctrl+W, answered 0, ends it
// with the text kept.
TEST(MemoeditProtocol, IgnoreCodeSwallowsEsc) {
    Runtime rt;
    rt.set.insert = true;
    Recorder rec;
    rec.onKey = [](int k) { return k == key::Esc ? memo_code::Ignore : 0; };
    rt.headless()->pushKeys({'a', key::Esc, 'b', key::CtrlW});
    EXPECT_EQ(memoedit(rt, "", T, L, B, R, true, rec.callback()), "ab");
}

// With wrap off after F5, the 19-byte line stays on row 0 showing its first 10 columns, and row 1
// is blank.
TEST(MemoeditProtocol, ToggleWrapRelaysTheWindow) {
    Runtime rt;
    Recorder rec;
    rec.onKey = [](int k) { return k == key::F5 ? memo_code::ToggleWrap : 0; };
    rt.headless()->pushKeys({key::F5, key::Esc});
    memoedit(rt, "the quick brown fox", T, L, B, R, true, rec.callback());
    EXPECT_EQ(win(rt, 0), "the quick ");
    EXPECT_EQ(win(rt, 1), "          ");
}

// In scroll mode each Down moves the text up a line instead of moving the cursor, so two Downs put
// line3 on top.
TEST(MemoeditProtocol, ScrollModeMovesTheText) {
    Runtime rt;
    Recorder rec;
    rec.startup = {memo_code::ToggleScroll};
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "line" + std::to_string(i) + "\r\n";
    rt.headless()->pushKeys({key::Down, key::Down, key::Esc});
    memoedit(rt, text, T, L, B, R, true, rec.callback());
    EXPECT_EQ(win(rt, 0), "line3     ");
    EXPECT_EQ(rt.screen.row(), T);  // the cursor keeps its window row
}

// A key bound with setkey runs inside the editor; Ctrl+W stuffed by it ends the edit with
// the text kept.
TEST(MemoeditProtocol, BoundKeyRunsInsideAndCtrlWEnds) {
    Runtime rt;
    rt.set.insert = true;
    Recorder rec;
    std::string procSeen;
    setkey(rt, key::F10, [&](Runtime& r, const std::string& proc, int, const std::string&) {
        procSeen = proc;
        keyboard(r, "\x17");
    });
    rt.headless()->pushKeys({'a', key::F10});
    EXPECT_EQ(memoedit(rt, "", T, L, B, R, true, rec.callback()), "a");
    EXPECT_EQ(procSeen, "UF");
    EXPECT_EQ(rec.keysOf(2), std::vector<int>{key::CtrlW});
    EXPECT_EQ(lastkey(rt), key::CtrlW);
}

// After a key only the touched line is drawn again: at the next idle call only its row is
// dirty (the screen was flushed while the editor waited for the key).
TEST(MemoeditProtocol, KeystrokeRedrawsOneLine) {
    Runtime rt;
    rt.set.insert = true;
    std::vector<std::vector<int>> dirtyAtIdle;
    auto uf = MemoCallback::named("UF", [&](Runtime& r, int mode, const MemoStatus&) {
        if (mode == memo_mode::Idle) {
            std::vector<int> rows;
            for (int row = 0; row < Screen::Rows; ++row)
                if (r.screen.dirty(row)) rows.push_back(row);
            dirtyAtIdle.push_back(rows);
        }
        return 0;
    });
    rt.headless()->pushKeys({key::Down, key::Down, 'x', key::Enter, key::Esc});
    memoedit(rt, "a\r\nb\r\nc\r\nd", T, L, B, R, true, uf);
    ASSERT_EQ(dirtyAtIdle.size(), 5u);
    EXPECT_EQ(dirtyAtIdle[3], std::vector<int>{T + 2});                  // after 'x'
    EXPECT_EQ(dirtyAtIdle[4], (std::vector<int>{T + 2, T + 3, T + 4}));  // Enter: lines below
}

// A 64 KB text: typing in the middle re-lays one paragraph per key.
TEST(Memoedit, LargeText) {
    Runtime rt;
    rt.set.insert = true;
    std::string text;
    while (text.size() < 64000) text += "Ein Absatz mit Worten, der umbricht.\r\n";
    std::vector<int> keys = {key::PgDn, key::PgDn};
    for (int i = 0; i < 500; ++i) keys.push_back('x');
    keys.push_back(key::CtrlW);
    rt.headless()->pushKeys(keys);
    std::string out = memoedit(rt, text, T, L, B, R, true, MemoCallback::own(), 60);
    std::string want = text;
    want.insert(10 * 38, std::string(500, 'x'));  // two pages of five lines down
    // The 500 x's make a word longer than 60, which gets hard cut with soft breaks; building a
    // MemoText from the output drops those breaks before the comparison.
    EXPECT_EQ(MemoText(out, 60, true).text(), want);
}

}  // namespace

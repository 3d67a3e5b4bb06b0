// Tests of the choice list: scrolling, colours, the callback modes and answers, first-letter
// search, and keys put into the buffer by the callback. Driven headless with key scripts.
#include "platform/achoice.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "tests/support/screen_text.h"

using namespace platform;
using tervan_test::cellColor;
using tervan_test::rowText;

namespace {

// One recorded callback call as (mode, item, row). The item is 1-based and the row counts from the
// window's top row at 0; {0,5,2} means mode 0 with item 5 on the third row. The defaulted equality
// lets whole vectors of calls be compared.
struct Call {
    int mode, item, row;
    bool operator==(const Call&) const = default;
};

// Prints a call as {mode,item,row} so that a failed comparison of call lists shows readable
// values.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << c.mode << "," << c.item << "," << c.row << "}";
}

// The menu callback of the program, as its protocol describes it: Enter chooses; Esc, F4,
// F7 and F8 end with 0; Home and End put Ctrl+PgUp and Ctrl+PgDn into the buffer; data
// characters jump by first letter; without choosable items it waits for a key and ends.
int menuCallback(Runtime& rt, int mode, int, int) {
    // With nothing to choose, it consumes one key and aborts. That is why NoSelectableItem scripts
    // exactly one key, which the pending check in run then finds consumed.
    if (mode == ac::NoItem) {
        inkey(rt, 0);
        return ac::Abort;
    }
    // Only exception calls, for keys the list left unhandled, get a real answer. Idle calls and
    // top or bottom calls just continue.
    if (mode != ac::Exception) return ac::Continue;
    switch (int k = lastkey(rt)) {
        case key::Enter:
            return ac::Select;
        case key::Esc:
        case key::F4:
        case key::F7:
        case key::F8:
            return ac::Abort;
        // Stuffing a key makes the list read Ctrl+PgUp or Ctrl+PgDn next. So End records an
        // exception call at the old item, then an idle call at the last one, as in "end via
        // ctrl+pgdn".
        case key::Home:
            rt.kbd.stuff(std::vector<int>{key::CtrlPgUp});
            return ac::Continue;
        case key::End:
            rt.kbd.stuff(std::vector<int>{key::CtrlPgDn});
            return ac::Continue;
        default:
            // Keys from 32 up to 248, except 219 and ';', start a first-letter jump. Any other key
            // is answered with Continue, so the current item stays.
            return k >= 32 && k < 249 && k != 219 && k != ';' ? ac::Goto : ac::Continue;
    }
}

// Items "Item 1" to "Item n", numbered from 1 like the list's results.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
    return items;
}

// A list with a recording callback over rows 10 to 12 (three rows), columns 10 to 19.
struct List {
    // Each List owns a fresh runtime, so screen, key buffer and last key never leak from one case
    // to the next.
    Runtime rt;
    std::vector<Call> calls;
    // initial is the 1-based item to start on. initialRow is the window row it should appear on,
    // counted from 0.
    int run(const std::vector<std::string>& items, std::vector<int> keys, int initial = 1,
            Selectable sel = true, int initialRow = 0) {
        rt.headless()->pushKeys(keys);
        // The callback name "mu_func" is what a bound key procedure receives as its procedure
        // name. Each call is recorded before the protocol above answers it.
        ChoiceCallback cb{"mu_func", [this](Runtime& r, int mode, int item, int row) {
                              calls.push_back({mode, item, row});
                              return menuCallback(r, mode, item, row);
                          }};
        int result = achoice(rt, 10, 10, 12, 19, items, std::move(sel), cb, initial, initialRow);
        // Keys left over mean the list returned before reading the whole script.
        EXPECT_EQ(rt.headless()->pending(), 0u) << "the list ended before the script";
        return result;
    }
    // The three window rows, ten columns each, joined with '|'.
    std::string shown() {
        return rowText(rt.screen, 10, 10, 10) + "|" + rowText(rt.screen, 11, 10, 10) + "|" +
               rowText(rt.screen, 12, 10, 10);
    }
};

// Modes seen here: 0 after a move, 1 at the top, 2 at the bottom, 3 for an unhandled key. No call
// happens before the first key.
TEST(Achoice, ModesAndAnswers) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"enter selects", {key::Enter}, 1, {{3, 1, 0}}},
        {"esc aborts", {key::Esc}, 0, {{3, 1, 0}}},
        {"f7 aborts", {key::F7}, 0, {{3, 1, 0}}},
        {"down is idle", {key::Down, key::Enter}, 2, {{0, 2, 1}, {3, 2, 1}}},
        {"up at the top", {key::Up, key::Enter}, 1, {{1, 1, 0}, {3, 1, 0}}},
        {"pgup at the top", {key::PgUp, key::Esc}, 0, {{1, 1, 0}, {3, 1, 0}}},
        {"ctrl+pgup at the top", {key::CtrlPgUp, key::Esc}, 0, {{1, 1, 0}, {3, 1, 0}}},
        {"down at the bottom",
         {key::CtrlPgDn, key::Down, key::Enter},
         5,
         {{0, 5, 2}, {2, 5, 2}, {3, 5, 2}}},
        {"left is ignored",
         {key::Left, key::Right, key::Enter},
         1,
         {{3, 1, 0}, {3, 1, 0}, {3, 1, 0}}},
        {"end via ctrl+pgdn", {key::End, key::Enter}, 5, {{3, 1, 0}, {0, 5, 2}, {3, 5, 2}}},
        {"home via ctrl+pgup",
         {key::End, key::Home, key::Enter},
         1,
         {{3, 1, 0}, {0, 5, 2}, {3, 5, 2}, {0, 1, 0}, {3, 1, 0}}},
        {"letter nobody has", {'z', key::Enter}, 1, {{3, 1, 0}, {3, 1, 0}}},
    };
    for (const Case& c : cases) {
        List l;
        EXPECT_EQ(l.run(numbered(5), c.keys), c.result) << c.name;
        EXPECT_EQ(l.calls, c.calls) << c.name;
        // After the list returns, lastkey is the script's final key, even when Home or End stuffed
        // a key along the way.
        EXPECT_EQ(lastkey(l.rt), c.keys.back()) << c.name;
    }
}

// With 20 items, End's stuffed Ctrl+PgDn reaches item 20 and scrolls it onto the bottom row. Home
// from item 17 brings item 1 back to the top row.
TEST(Achoice, HomeAndEndBeyondTheWindow) {
    List l;
    EXPECT_EQ(l.run(numbered(20), {key::End, key::Enter}), 20);
    EXPECT_EQ(l.shown(), "Item 18   |Item 19   |Item 20   ");
    List m;
    EXPECT_EQ(m.run(numbered(20), {key::Home, key::Enter}, 17), 1);
    EXPECT_EQ(m.shown(), "Item 1    |Item 2    |Item 3    ");
}

// Ten items in a three-row window. PgDn moves by the window height: 1→4→7→10, then stays at 10.
// Ctrl+End and Ctrl+Home go to the last and first visible rows without scrolling; Ctrl+PgDn and
// Ctrl+PgUp go to the list's ends.
TEST(Achoice, ScrollingKeys) {
    struct Case {
        std::vector<int> keys;
        int result;
        const char* shown;
    };
    const Case cases[] = {
        {{key::Down, key::Down, key::Down}, 4, "Item 2    |Item 3    |Item 4    "},
        {{key::PgDn}, 4, "Item 4    |Item 5    |Item 6    "},
        {{key::PgDn, key::PgDn, key::PgDn, key::PgDn}, 10, "Item 8    |Item 9    |Item 10   "},
        {{key::PgDn, key::PgDn, key::PgUp}, 4, "Item 4    |Item 5    |Item 6    "},
        {{key::PgDn, key::CtrlEnd}, 6, "Item 4    |Item 5    |Item 6    "},
        {{key::PgDn, key::CtrlEnd, key::CtrlHome}, 4, "Item 4    |Item 5    |Item 6    "},
        {{key::CtrlPgDn, key::CtrlPgUp}, 1, "Item 1    |Item 2    |Item 3    "},
    };
    for (const Case& c : cases) {
        List l;
        std::vector<int> keys = c.keys;
        // The closing Enter chooses the current item, so the result is where the scroll keys left
        // the cursor.
        keys.push_back(key::Enter);
        EXPECT_EQ(l.run(numbered(10), keys), c.result);
        EXPECT_EQ(l.shown(), c.shown);
    }
}

// The search starts after the current item, ignores case and wraps around. From item 1, 'a' finds
// item 3; a second 'A' wraps back to item 1; 'x' matches nothing and leaves item 1.
TEST(Achoice, FirstLetterSearchWrapsAround) {
    const std::vector<std::string> items = {"Abfragen", "Bericht", "anzeigen", "Druck", "Ende"};
    struct Case {
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {
        {{'a', key::Enter}, 3},       // the next item with "a", lower case alike
        {{'A', 'A', key::Enter}, 1},  // from item 3 the search wraps to item 1
        {{'e', key::Enter}, 5},      {{'b', 'b', key::Enter}, 2},  // the only "B": it stays
        {{'x', key::Enter}, 1},
    };
    for (const Case& c : cases) {
        List l;
        EXPECT_EQ(l.run(items, c.keys), c.result);
    }
}

// The first colour pair is used for ordinary items and the second for the current one, across all
// ten columns. The fifth entry colours the unselectable item 3.
TEST(Achoice, ColoursOfTheCurrentColourString) {
    List l;
    l.rt.screen.setcolor("W/B, N/W, B, N, GR/B");
    l.run(numbered(3), {key::Down, key::Enter}, 1, std::vector<bool>{true, true, false});
    EXPECT_EQ(cellColor(l.rt.screen, 10, 10), "W/B");
    EXPECT_EQ(cellColor(l.rt.screen, 11, 19), "N/W");
    EXPECT_EQ(cellColor(l.rt.screen, 12, 10), "GR/B");
}

// With items 2 and 3 unselectable, Up from item 4 jumps to item 1. The first letter 'i', which
// every item shares, also skips to item 4.
TEST(Achoice, UnselectableItemsAreSkipped) {
    List l;
    std::vector<bool> sel = {true, false, false, true, true};
    EXPECT_EQ(l.run(numbered(5), {key::Down, key::Up, key::Up, key::Enter}, 2, sel), 1);
    EXPECT_EQ(l.calls.front(), (Call{0, 5, 2}));  // initial item 2 moved on to item 4
    List m;
    EXPECT_EQ(m.run(numbered(5), {'i', key::Enter}, 1, sel), 4);
}

// Item 8 asked on window row 1 puts item 7 on top. The only call is the Enter.
TEST(Achoice, InitialItemAndWindowRow) {
    List l;
    EXPECT_EQ(l.run(numbered(20), {key::Enter}, 8, true, 1), 8);
    EXPECT_EQ(l.shown(), "Item 7    |Item 8    |Item 9    ");
    EXPECT_EQ(l.calls, (std::vector<Call>{{3, 8, 1}}));
}

// No item is selectable in either list. Each gets a single mode-4 call, and the callback's inkey
// consumes the one scripted key.
TEST(Achoice, NoSelectableItem) {
    List l;
    EXPECT_EQ(l.run(numbered(3), {'x'}, 1, false), 0);
    EXPECT_EQ(l.calls, (std::vector<Call>{{4, 1, 0}}));
    List empty;
    EXPECT_EQ(empty.run({}, {key::Esc}), 0);
    EXPECT_EQ(empty.calls.size(), 1u);
}

// Continue in mode 4 reads a key and calls again. Two keys give three calls; the third answers
// Select, but the result is still 0 and lastkey is the last key read.
TEST(Achoice, ContinueInModeFourReadsAKeyAndAsksAgain) {
    Runtime rt;
    rt.headless()->pushKeys({'a', 'b'});
    int calls = 0;
    ChoiceCallback cb{"pick", [&](Runtime&, int mode, int, int) {
                          EXPECT_EQ(mode, ac::NoItem);
                          return ++calls < 3 ? ac::Continue : ac::Select;
                      }};
    EXPECT_EQ(achoice(rt, 0, 0, 2, 9, numbered(2), false, cb), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lastkey(rt), 'b');
}

// The F1 procedure gets the callback's name and an empty variable name. F1 never reaches the
// callback, so only Down and Enter are recorded.
TEST(Achoice, KeyProcedureRunsInsideTheList) {
    List l;
    std::string seen;
    setkey(l.rt, key::F1, [&](Runtime&, const std::string& proc, int, const std::string& var) {
        seen = proc + "/" + var;
    });
    EXPECT_EQ(l.run(numbered(3), {key::F1, key::Down, key::Enter}), 2);
    EXPECT_EQ(seen, "mu_func/");
    EXPECT_EQ(l.calls.size(), 2u);  // the bound key is not passed to the callback
}

// Without a callback, Enter chooses, Esc gives 0 and a letter matching no item changes nothing.
TEST(Achoice, WithoutCallback) {
    struct Case {
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {{{key::Enter}, 1}, {{key::Down, 'x', key::Enter}, 2}, {{key::Esc}, 0}};
    for (const Case& c : cases) {
        Runtime rt;
        rt.headless()->pushKeys(c.keys);
        EXPECT_EQ(achoice(rt, 0, 0, 2, 9, numbered(3)), c.result);
    }
}

// The window top is clamped to 0 through max(0, count−height) while keeping cur visible. cur 9,
// height 3 gives top 7; top 9 over count 10 also clamps to 7; with count 2 or 0 the top is 0.
TEST(ListView, KeepVisibleClamps) {
    struct Case {
        int count, height, cur, top, wantTop;
    };
    const Case cases[] = {{10, 3, 0, 5, 0}, {10, 3, 9, 0, 7}, {10, 3, 5, 4, 4},
                          {2, 3, 1, 1, 0},  {0, 3, 0, 2, 0},  {10, 3, 8, 9, 7}};
    for (const Case& c : cases) {
        ListView v{c.height, c.cur, c.top};
        v.keepVisible(c.count);
        EXPECT_EQ(v.top, c.wantTop) << c.count << " " << c.cur << " " << c.top;
    }
}

}  // namespace

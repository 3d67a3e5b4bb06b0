// Tests of the alert box: layout, keys, and the screen it leaves behind.
#include "platform/alert.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "tests/support/screen_text.h"

using namespace platform;
using tervan_test::cellColor;
using tervan_test::rowText;

namespace {

const std::vector<std::string> kFour = {"Abbrechen", "Verlassen", "Wiederholen", "Ignorieren"};

// Right and Left wrap at both ends. Esc gives 0. A choice's first letter, in either case, returns
// it at once. Keys that are neither arrows, Enter, Esc nor such a letter are ignored.
TEST(Alert, KeysChooseOrEscape) {
    struct {
        std::vector<int> keys;
        int result;
    } cases[] = {
        {{key::Enter}, 1},
        {{key::Right, key::Enter}, 2},
        {{key::Right, key::Right, key::Right, key::Enter}, 4},
        {{key::Left, key::Enter}, 4},  // wraps to the last
        {{key::Right, key::Right, key::Right, key::Right, key::Enter}, 1},
        {{key::Esc}, 0},
        {{'w'}, 3},
        {{'I'}, 4},
        {{'x', key::Down, key::F1, 'v'}, 2},  // other keys are ignored
    };
    for (const auto& c : cases) {
        Runtime rt;
        rt.headless()->pushKeys(c.keys);
        EXPECT_EQ(alert(rt, "Fehler", kFour), c.result) << c.keys.size();
        EXPECT_EQ(rt.headless()->pending(), 0u);
    }
}

// A headless terminal that keeps a copy of the screen at the first key wait.
struct Recording : HeadlessTerminal {
    std::vector<std::string> rows;
    // Indexes 0 to 27 stand for columns 26 to 53, the box's width on row 13.
    std::vector<std::string> colors;  // row 13, columns 26-53
    void flush(Screen& s) override {
        // Only the first flush is kept, since rows is filled then; later flushes only reach the
        // base terminal.
        if (rows.empty()) {
            for (int r = 0; r < Screen::Rows; ++r) rows.push_back(rowText(s, r));
            for (int c = 26; c <= 53; ++c) colors.push_back(cellColor(s, 13, c));
        }
        HeadlessTerminal::flush(s);
    }
};

// ';' splits the message into lines. A blank line and the choices row follow. The 28-column box is
// centred with 26 blanks each side on rows 9 to 14 of 25. The highlight covers the first choice
// plus one space each side (columns 28 to 38); the gap and the second choice keep the frame
// colour.
TEST(Alert, BoxIsCentredWithLinesAndChoices) {
    auto term = std::make_unique<Recording>();
    Recording* rec = term.get();
    Runtime rt(std::make_unique<FixedClock>(), std::move(term));
    setcolor(rt, "W+/B,N/W");
    rec->pushKeys({key::Esc});
    EXPECT_EQ(alert(rt, "Warnung TERVAN/21;(DOS Fehler 2)", {"Abbrechen", "Verlassen"}), 0);
    const char8_t* box[] = {
        u8"┌──────────────────────────┐", u8"│    Warnung TERVAN/21     │",
        u8"│      (DOS Fehler 2)      │", u8"│                          │",
        u8"│  Abbrechen    Verlassen  │", u8"└──────────────────────────┘",
    };
    ASSERT_EQ(rec->rows.size(), 25u);
    std::string blank(80, ' ');
    for (int r = 0; r < 25; ++r) {
        if (r < 9 || r > 14) {
            EXPECT_EQ(rec->rows[size_t(r)], blank) << r;
            continue;
        }
        // The u8 literal is cast so that it compares with the rows as plain UTF-8 bytes.
        std::string want =
            std::string(26, ' ') + reinterpret_cast<const char*>(box[r - 9]) + std::string(26, ' ');
        EXPECT_EQ(rec->rows[size_t(r)], want) << r;
    }
    EXPECT_EQ(rec->colors[0], "W+/B");  // frame
    EXPECT_EQ(rec->colors[2], "N/W");   // highlighted first choice
    EXPECT_EQ(rec->colors[12], "N/W");
    EXPECT_EQ(rec->colors[13], "W+/B");  // gap
    EXPECT_EQ(rec->colors[15], "W+/B");  // second choice
}

// The alert restores the screen, the cursor position, the cursor state and the colour string. The
// second alert has no keys left, so the wait throws, and the screen is still restored afterwards.
TEST(Alert, ScreenCursorAndColourComeBack) {
    Runtime rt;
    setcolor(rt, "N/G,W+/R");
    rt.screen.fill(0, 0, 24, 79, 'z', attr::make(GR, B));
    setpos(rt, 3, 4);
    std::string before = savescreen(rt, 0, 0, 24, 79);
    rt.headless()->pushKeys({key::Right, key::Enter});
    EXPECT_EQ(alert(rt, "Eine Zeile;zwei;drei", {"Ja", "Nein", "Vielleicht"}), 2);
    EXPECT_EQ(savescreen(rt, 0, 0, 24, 79), before);
    EXPECT_EQ(row(rt), 3);
    EXPECT_EQ(col(rt), 4);
    EXPECT_EQ(setcursor(rt), 1);
    EXPECT_EQ(setcolor(rt), "N/G,W+/R");
    // and when the wait is broken off
    EXPECT_THROW(alert(rt, "x", {"Ja", "Nein"}), ScriptExhausted);
    EXPECT_EQ(savescreen(rt, 0, 0, 24, 79), before);
}

TEST(Alert, LongMessageIsCutToTheScreen) {
    Runtime rt;
    rt.headless()->pushKeys({key::Enter});
    // A 200-character line plus 40 further ';' line breaks must still show and answer Enter with
    // the first choice.
    EXPECT_EQ(alert(rt, std::string(200, 'a') + ";" + std::string(40, ';'), {"OK", "Nein"}), 1);
}

}  // namespace

namespace {

// The text inside the frame of every row of the box that `rec` saw, trimmed, in order.
std::vector<std::string> boxLines(const std::vector<std::string>& rows) {
    // Only rows holding two distinct "│" count as box lines. That frame character is three bytes
    // in UTF-8, so the inner text starts three bytes after the first one.
    std::vector<std::string> lines;
    for (const std::string& r : rows) {
        size_t l = r.find("│"), rr = r.rfind("│");
        if (l == std::string::npos || rr == l) continue;
        std::string inner = r.substr(l + 3, rr - l - 3);
        size_t a = inner.find_first_not_of(' '), b = inner.find_last_not_of(' ');
        // A row of only blanks, like the gap above the choices, is kept as an empty line.
        lines.push_back(a == std::string::npos ? "" : inner.substr(a, b - a + 1));
    }
    return lines;
}

// Lines break between words at most 76 characters wide. A longer word is cut at 76, so 100 'a's
// give 76 and 24. Every case then ends with the blank line and the choices row.
TEST(Alert, LongMessageShowsWhollyOverSeveralLines) {
    std::string words;
    for (int i = 1; i <= 40; ++i)
        words += (i > 1 ? " " : "") + std::string("Wort") + std::to_string(i);
    struct Case {
        std::string message;
        std::vector<std::string> lines;
    } cases[] = {
        // broken between words; every word is there, the last one too
        {words,
         {"Wort1 Wort2 Wort3 Wort4 Wort5 Wort6 Wort7 Wort8 Wort9 Wort10 Wort11 Wort12",
          "Wort13 Wort14 Wort15 Wort16 Wort17 Wort18 Wort19 Wort20 Wort21 Wort22 Wort23",
          "Wort24 Wort25 Wort26 Wort27 Wort28 Wort29 Wort30 Wort31 Wort32 Wort33 Wort34",
          "Wort35 Wort36 Wort37 Wort38 Wort39 Wort40"}},
        // a word longer than a line is broken at the edge; ";" still starts a line
        {std::string(100, 'a') + ";Ende", {std::string(76, 'a'), std::string(24, 'a'), "Ende"}},
    };
    for (const auto& c : cases) {
        auto term = std::make_unique<Recording>();
        Recording* rec = term.get();
        Runtime rt(std::make_unique<FixedClock>(), std::move(term));
        rec->pushKeys({key::Enter});
        EXPECT_EQ(alert(rt, c.message, {"Abbrechen", "Verlassen"}), 1);
        std::vector<std::string> want = c.lines;
        want.push_back("");
        want.push_back("Abbrechen    Verlassen");
        EXPECT_EQ(boxLines(rec->rows), want) << c.message;
    }
}

}  // namespace

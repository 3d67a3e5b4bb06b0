// Tests of the screen model (colour strings, cells, clipping, scrolling, save and restore)
// and of the screen operations on it.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "tests/support/screen_text.h"

using namespace platform;
using tervan_test::colorName;
using tervan_test::rowText;

namespace {

// One string given to parseColorString, and the expected rendering of its standard, enhanced and
// unselected colours.
struct ColorCase {
    const char* colors;
    const char* standard;
    const char* enhanced;
    const char* unselected;
};

// Every entry of the program's colour table, colour scheme then monochrome scheme, and
// what its five parts render as. Empty parts keep the defaults W/N, N/W, ..., W/N.
const ColorCase kColorTable[] = {
    {"W+/B,N/W,B", "W+/B", "N/W", "W/N"},
    {"N/W", "N/W", "N/W", "W/N"},
    {"G+/B,N/W,B", "G+/B", "N/W", "W/N"},
    {"W+/B,,,,W+/B", "W+/B", "N/W", "W+/B"},
    {"N/G,W+/R,,,B+/G", "N/G", "W+/R", "B+/G"},
    {"W+/B, B/B, X", "W+/B", "B/B", "W/N"},
    {"N/N", "N/N", "N/W", "W/N"},
    {"W+/N", "W+/N", "N/W", "W/N"},
    {"N/BG,BG/N,,,N/BG", "N/BG", "BG/N", "N/BG"},
    {"GR+/RB,RB/GR+,,,GR+/RB", "GR+/RB", "RB/GR+", "GR+/RB"},
    {"N/RB,RB/N,,,N/RB", "N/RB", "RB/N", "N/RB"},
    // monochrome scheme
    {"", "W/N", "N/W", "W/N"},
    {"I", "N/W", "N/W", "W/N"},
    {"W+", "W+/N", "N/W", "W/N"},
    {"W,,,,W", "W/N", "N/W", "W/N"},
    {"W+,,,,W", "W+/N", "N/W", "W/N"},
    {"W+/N, X", "W+/N", "X", "W/N"},
};

// parseColorString splits at commas and trims spaces. An empty part keeps its default, so
// "W+/B,,,,W+/B" takes its unselected colour from the fifth part. In "W+/B, B/B, X" the third part
// is the border, so the unselected colour stays W/N. A single letter such as "W+" sets only the
// foreground, with background N, and "I" gives N/W.
TEST(ScreenColor, ColourTableRendersAsItsLettersSay) {
    for (const auto& c : kColorTable) {
        ColorSet set = parseColorString(c.colors);
        EXPECT_EQ(colorName(set.standard), c.standard) << c.colors;
        EXPECT_EQ(colorName(set.enhanced), c.enhanced) << c.colors;
        EXPECT_EQ(colorName(set.unselected), c.unselected) << c.colors;
    }
}

TEST(ScreenColor, PartsAndLetters) {
    struct {
        const char* part;
        const char* name;
    } cases[] = {
        {"n/w", "N/W"},     {"BG+/R", "BG+/R"}, {"GR/B*", "GR/B+"}, {"W*/B", "W/B+"},
        {"RB+/N", "RB+/N"}, {"U", "W/N U"},     {"X", "X"},         {" R/G ", "R/G"},
        {"G", "G/N"},       {"/B", "W/B"},
    };
    for (auto c : cases)
        EXPECT_EQ(colorName(parseColorPart(c.part, attr::make(W, N))), c.name) << c.part;
    EXPECT_EQ(colorName(parseColorPart("", attr::make(GR, B))), "GR/B");
    EXPECT_EQ(colorName(parseColorString("W/B,G/R,B,N/W,R/W").border), "B/N");
    EXPECT_EQ(colorName(parseColorString("W/B,G/R,B,N/W,R/W").background), "N/W");
}

// setcolor returns the previous colour string, which is "" before any call. Setting "" brings back
// the defaults W/N and N/W.
TEST(ScreenColor, SetcolorReturnsPrevious) {
    Screen s;
    EXPECT_EQ(s.setcolor("W+/B,N/W"), "");
    EXPECT_EQ(colorName(s.colors().standard), "W+/B");
    EXPECT_EQ(s.setcolor(""), "W+/B,N/W");
    EXPECT_EQ(colorName(s.colors().standard), "W/N");
    EXPECT_EQ(colorName(s.colors().enhanced), "N/W");
}

// Output is clipped, not wrapped. Writing from column 75 keeps "abcde" in columns 75-79. Rows 25
// and -1 are ignored completely. Starting at column -2 drops "xy" and puts "z" at column 0.
TEST(ScreenCells, PutIsClippedAtTheEdges) {
    Screen s;
    s.put(3, 75, "abcdefgh", attr::make(W, B));
    EXPECT_EQ(rowText(s, 3, 74, 6), " abcde");
    EXPECT_EQ(colorName(s.at(3, 79).attr), "W/B");
    s.put(25, 0, "x", attr::make(W, B));  // below the screen: nothing happens
    s.put(-1, 0, "x", attr::make(W, B));
    s.put(4, -2, "xyz", attr::make(W, B));
    EXPECT_EQ(rowText(s, 4, 0, 2), "z ");
}

// fill sets the characters and the colour of a rectangle; paint changes only the colour and keeps
// the text. Column 4 lies outside the filled rectangle, which covers columns 1-3, so it stays a
// space.
TEST(ScreenCells, FillAndPaint) {
    Screen s;
    s.put(5, 0, "abc", attr::make(W, N));
    s.fill(6, 1, 7, 3, 0xFF, attr::make(N, N));
    s.paint(5, 1, 5, 2, attr::make(G, R));
    EXPECT_EQ(rowText(s, 5, 0, 3), "abc");
    EXPECT_EQ(colorName(s.at(5, 1).attr), "G/R");
    EXPECT_EQ(colorName(s.at(5, 0).attr), "W/N");
    EXPECT_EQ(s.at(7, 3).ch, 0xFF);
    EXPECT_EQ(s.at(7, 4).ch, ' ');
}

// Rows 0-4 of column 0-1 hold "0".."4"; scroll the region rows 1-3.
TEST(ScreenCells, ScrollRegion) {
    // The scroll region is rows 1-3 of column 0. A positive n moves lines up and a negative n
    // moves them down. With n=1, rows 1-3 "1,2,3" become "2,3,blank", giving "023 4". n=0 and any
    // n of 3 or more in either direction clear the whole region.
    struct {
        int n;
        const char* rows;  // rows 0..4, one character each
    } cases[] = {{1, "023 4"}, {-1, "0 124"}, {2, "03  4"},
                 {0, "0   4"}, {5, "0   4"},  {-3, "0   4"}};
    for (auto c : cases) {
        Screen s;
        for (int r = 0; r < 5; ++r)
            s.put(r, 0, std::string(1, char('0' + r)) + "x", attr::make(W, N));
        s.scroll(1, 0, 3, 0, c.n, attr::make(W, B));
        std::string got;
        for (int r = 0; r < 5; ++r) got += rowText(s, r, 0, 1);
        EXPECT_EQ(got, c.rows) << c.n;
        EXPECT_EQ(rowText(s, 2, 1, 1), "x") << "column outside the region stays";
    }
}

// Saving rows 10-11 and columns 10-14 covers 2×5=10 cells in 30 bytes, three per cell. Restoring
// is exact, including underline and hidden. A restore with a rectangle of 2×4=8 cells does not
// match the saved size and is ignored.
TEST(ScreenCells, SaveRestoreIsExact) {
    Screen s;
    s.put(10, 10, "Hallo", attr::make(GR | 8, RB) | attr::Underline);
    s.put(11, 10, "Welt!", attr::make(N, N) | attr::Hidden);
    std::string saved = s.save(10, 10, 11, 14);
    EXPECT_EQ(saved.size(), 30u);
    s.fill(0, 0, 24, 79, 'z', attr::make(B, B));
    s.restore(10, 10, 11, 14, saved);
    // Column 9 and column 15 lie outside the restored rectangle, so they keep the "z" from the
    // fill.
    EXPECT_EQ(rowText(s, 10, 9, 7),
              "zHallo"
              "z");
    EXPECT_EQ(colorName(s.at(10, 12).attr), "GR+/RB U");
    EXPECT_EQ(colorName(s.at(11, 14).attr), "X");
    s.restore(10, 10, 11, 13, saved);  // wrong size: nothing changes
    EXPECT_EQ(rowText(s, 10, 10, 5), "Hallo");
}

// After clean, a put marks only its own row dirty. setcursor returns the previous cursor shape, 1,
// while it sets the new one.
TEST(ScreenCells, DirtyRowsAndCursor) {
    Screen s;
    s.clean();
    s.put(7, 0, "x", attr::make(W, N));
    EXPECT_TRUE(s.dirty(7));
    EXPECT_FALSE(s.dirty(6));
    EXPECT_EQ(s.setcursor(0), 1);
    EXPECT_EQ(s.cursor(), 0);
}

}  // namespace

// ---- screen operations ------------------------------------------------------------------
namespace {

using tervan_test::cellColor;

// devout writes at the devpos position in the standard colour set by setcolor, and leaves the
// cursor after the text: 3 + 5 = column 8. A colour given to devout applies to that output only.
TEST(ScreenOps, DevoutWritesAtDevposInStandardColour) {
    Runtime rt;
    setcolor(rt, "GR+/RB,RB/GR+");
    devpos(rt, 23, 3);
    devout(rt, cp850(u8"Größe"));
    EXPECT_EQ(rowText(rt.screen, 23, 3, 5), reinterpret_cast<const char*>(u8"Größe"));
    EXPECT_EQ(cellColor(rt.screen, 23, 3), "GR+/RB");
    EXPECT_EQ(row(rt), 23);
    EXPECT_EQ(col(rt), 8);
    devout(rt, "!", "W+/B");
    EXPECT_EQ(rowText(rt.screen, 23, 8, 1), "!");
    EXPECT_EQ(cellColor(rt.screen, 23, 8), "W+/B");
}

// Numbers are right-aligned in 10 characters, and 2.5 shows with two decimals. Logicals show as T
// or F. Dates follow the date format, dd.mm.yy unless it is changed. Date 0 is the empty date and
// shows only its dots.
TEST(ScreenOps, DevoutFormatsByType) {
    struct {
        Value v;
        const char* text;
    } cases[] = {
        {Value("abc"), "abc"},
        {Value(42), "        42"},
        {Value(-3), "        -3"},
        {Value(2.5), "      2.50"},
        {Value(true), "T"},
        {Value(false), "F"},
        {Value(Date{2451545}), "01.01.00"},  // 1 Jan 2000 as a Julian day number
        {Value(Date{0}), "  .  .  "},
    };
    for (const auto& c : cases) {
        Runtime rt;
        devpos(rt, 0, 0);
        devout(rt, c.v);
        EXPECT_EQ(rowText(rt.screen, 0, 0, int(std::string(c.text).size())), c.text) << c.text;
    }
    Runtime rt;
    rt.set.dateFormat = "dd.mm.yyyy";
    devpos(rt, 0, 0);
    devout(rt, Value(Date{2460000}));  // 24 Feb 2023
    EXPECT_EQ(rowText(rt.screen, 0, 0, 10), "24.02.2023");
}

// Text that runs past column 79 is cut off and does not continue on the next row.
TEST(ScreenOps, TextPastColumn79IsCut) {
    Runtime rt;
    devpos(rt, 5, 76);
    devout(rt, "abcdef");
    EXPECT_EQ(rowText(rt.screen, 5, 76, 4), "abcd");
    EXPECT_EQ(rowText(rt.screen, 6, 0, 2), "  ");
}

// A frame kind and the three expected rows of a 4-wide box, as UTF-8 text.
struct BoxCase {
    int kind;
    const char8_t* top;
    const char8_t* middle;
    const char8_t* bottom;
};

// Kind 1 draws a single frame and kind 2 a double one, in the current standard colour. The inside
// is neither cleared nor recoloured, and the row above the box keeps its text.
TEST(ScreenOps, DispboxFrames) {
    const BoxCase cases[] = {
        {1, u8"┌──┐", u8"│xx│", u8"└──┘"},
        {2, u8"╔══╗", u8"║xx║", u8"╚══╝"},
    };
    for (const auto& c : cases) {
        Runtime rt;
        rt.screen.fill(0, 0, 24, 79, 'x', 7);
        setcolor(rt, "N/W");
        dispbox(rt, 10, 20, 12, 23, c.kind);
        EXPECT_EQ(rowText(rt.screen, 10, 20, 4), reinterpret_cast<const char*>(c.top));
        EXPECT_EQ(rowText(rt.screen, 11, 20, 4), reinterpret_cast<const char*>(c.middle));
        EXPECT_EQ(rowText(rt.screen, 12, 20, 4), reinterpret_cast<const char*>(c.bottom));
        EXPECT_EQ(cellColor(rt.screen, 12, 23), "N/W");
        EXPECT_EQ(cellColor(rt.screen, 11, 21), "W/N") << "inside keeps its colour";
        EXPECT_EQ(rowText(rt.screen, 9, 20, 4), "xxxx");
    }
}

// A frame string with a ninth character fills the inside with that character, here "#", and the
// given colour covers the inside too. Afterwards the cursor is at the first inside cell, top+1 and
// left+1.
TEST(ScreenOps, DispboxWithFillCharAndColour) {
    Runtime rt;
    dispbox(rt, 2, 2, 4, 6, std::string(kFrameSingle) + "#", "W+/R");
    EXPECT_EQ(rowText(rt.screen, 3, 2, 5), reinterpret_cast<const char*>(u8"│###│"));
    EXPECT_EQ(cellColor(rt.screen, 3, 4), "W+/R");
    EXPECT_EQ(row(rt), 3);
    EXPECT_EQ(col(rt), 3);
}

// scroll without a count clears rows 6-21 in the current standard colour. Row 22 lies outside the
// region and keeps its text.
TEST(ScreenOps, ScrollClearsInStandardColour) {
    Runtime rt;
    rt.screen.fill(0, 0, 24, 79, 'x', 7);
    setcolor(rt, "W+/B");
    scroll(rt, 6, 0, 21, 79);
    EXPECT_EQ(rowText(rt.screen, 6, 0, 3), "   ");
    EXPECT_EQ(cellColor(rt.screen, 21, 79), "W+/B");
    EXPECT_EQ(rowText(rt.screen, 22, 0, 1), "x");
}

// The saved region starts at column 61, so restoring it brings back "Liste" with its colour N/G.
// Column 60 lies outside and keeps N/N from the clear.
TEST(ScreenOps, SaveAndRestoreScreenRegion) {
    Runtime rt;
    setcolor(rt, "N/G");
    devpos(rt, 8, 62);
    devout(rt, "Liste");
    std::string saved = savescreen(rt, 7, 61, 17, 76);
    setcolor(rt, "N/N");
    scroll(rt, 0, 0, 24, 79);
    restscreen(rt, 7, 61, 17, 76, saved);
    EXPECT_EQ(rowText(rt.screen, 8, 62, 5), "Liste");
    EXPECT_EQ(cellColor(rt.screen, 8, 62), "N/G");
    EXPECT_EQ(cellColor(rt.screen, 8, 60), "N/N");
}

// Without an argument, setcolor returns the current string and leaves it unchanged. With -1 it
// returns the current string and goes back to the defaults, so the next call returns "". A
// terminal constructed with false reports no colour.
TEST(ScreenOps, SetcolorAndCursor) {
    Runtime rt;
    EXPECT_EQ(setcolor(rt, "W+/B,N/W,B"), "");
    EXPECT_EQ(setcolor(rt), "W+/B,N/W,B");
    EXPECT_EQ(setcolor(rt, -1), "W+/B,N/W,B");
    EXPECT_EQ(setcolor(rt), "");
    EXPECT_EQ(colorName(rt.screen.colors().standard), "W/N");
    EXPECT_EQ(setcursor(rt, 0), 1);
    EXPECT_EQ(setcursor(rt), 0);
    EXPECT_EQ(maxrow(rt), 24);
    EXPECT_EQ(maxcol(rt), 79);
    EXPECT_TRUE(iscolor(rt));
    Runtime mono(std::make_unique<FixedClock>(), std::make_unique<HeadlessTerminal>(false));
    EXPECT_FALSE(iscolor(mono));
}

// qout6 moves to the next row before writing and qqout6 continues on the same row. At row 24,
// qout6 scrolls the whole screen up by one row. With Console off, nothing is written to the
// screen.
TEST(ScreenOps, QoutStartsANewLineAndScrollsAtTheBottom) {
    Runtime rt;
    setpos(rt, 0, 0);
    qout6(rt, "eins");
    qqout6(rt, "zwei");
    EXPECT_EQ(rowText(rt.screen, 1, 0, 8), "einszwei");
    setpos(rt, 24, 5);
    qout6(rt, "unten");
    EXPECT_EQ(rowText(rt.screen, 0, 0, 8), "einszwei");  // row 1 moved up to row 0
    EXPECT_EQ(rowText(rt.screen, 24, 0, 5), "unten");
    EXPECT_EQ(row(rt), 24);
    rt.set.console = false;
    qout6(rt, "weg");
    EXPECT_EQ(rowText(rt.screen, 24, 0, 5), "unten");
}

// wait_ shows its prompt at column 0 of the row below the cursor and returns the next scripted
// key. Once no keys are left, it throws ScriptExhausted.
TEST(ScreenOps, WaitShowsPromptAndReturnsKey) {
    Runtime rt;
    rt.headless()->pushKeys({'x'});
    setpos(rt, 3, 7);
    EXPECT_EQ(wait_(rt), 'x');
    EXPECT_EQ(rowText(rt.screen, 4, 0, 30), "Weiter mit beliebiger Taste...");
    EXPECT_THROW(wait_(rt), ScriptExhausted);
}

}  // namespace

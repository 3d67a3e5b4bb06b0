// Tests of the recurring screens, the pick-list window with its saved screen, the box with
// its shadow, the date line and pad.
#include "frame/windows.h"

#include <gtest/gtest.h>

#include "platform/dates.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/frame_fixture.h"

using frame_test::blanks;
using frame_test::Prog;

namespace {

// Fills the screen with varied characters and attributes, so a restore can be told apart.
void paintPattern(platform::Screen& s) {
    // Letters repeat every 26 columns and attributes vary with row plus column, with underline on
    // every third column. For example, row 1, column 2 holds 'a'+9 = 'j' with attribute 4, and
    // cell (0,0) holds 'a' with attribute 1 and underline.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            s.put(
                r, c, std::string(1, char('a' + (r * 7 + c) % 26)),
                platform::Attr(((r + c) % 15 + 1) | (c % 3 == 0 ? platform::attr::Underline : 0)));
}

// Compares character and attribute of all 25x80 cells through the cell's ==, and stops at the
// first difference.
bool sameScreen(const platform::Screen& a, const platform::Screen& b) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (!(a.at(r, c) == b.at(r, c))) return false;
    return true;
}

// Whether the shadow of (t, l)-(b, r) is code 255 in black on black, and nothing more.
void expectShadow(const Prog& t, int top, int l, int b, int r) {
    // The right shadow column runs from one row below the top to one row below the bottom, so the
    // cell beside the top corner is left alone. For (7,61,16,75) it covers rows 8..17 of column
    // 76.
    for (int ii = top + 1; ii <= b + 1; ++ii) {
        EXPECT_EQ(t.screen().at(ii, r + 1).ch, 255) << ii;
        EXPECT_EQ(t.color(ii, r + 1), "N/N") << ii;
    }
    // The bottom shadow row starts one column right of the left edge and stops at r, because cell
    // (b+1, r+1) was already checked above. For (7,61,16,75) it covers columns 62..75 of row 17.
    for (int c = l + 1; c <= r; ++c) {
        EXPECT_EQ(t.screen().at(b + 1, c).ch, 255) << c;
        EXPECT_EQ(t.color(b + 1, c), "N/N") << c;
    }
}

// Whether rows top..bottom are as in `before`.
bool rowsKept(const platform::Screen& before, const platform::Screen& now, int top, int bottom) {
    for (int r = top; r <= bottom; ++r)
        for (int c = 0; c < 80; ++c)
            if (!(before.at(r, c) == now.at(r, c))) return false;
    return true;
}

// Row 0 is blanked, and rows 1-5 and 22-24 keep the pattern, so mainw draws only rows 6 to 21. The
// menu box spans columns 0-46 and the usage box columns 48-79.
TEST(Mainw, MenuScreenAndUsageBox) {
    Prog t;
    paintPattern(t.p.rt.screen);
    platform::Screen before = t.p.rt.screen;
    frame::syscolor(t.p, 1);
    frame::mainw(t.p);
    EXPECT_EQ(t.row(0), blanks(80));
    EXPECT_TRUE(rowsKept(before, t.p.rt.screen, 1, 5));
    EXPECT_TRUE(rowsKept(before, t.p.rt.screen, 22, 24));
    EXPECT_EQ(t.row(6, 0, 1) + t.row(6, 46, 1), "╔╗");
    EXPECT_EQ(t.row(21, 0, 1) + t.row(21, 46, 1), "╚╝");
    EXPECT_EQ(t.row(12, 1, 45), blanks(45));
    EXPECT_EQ(t.row(12, 47, 1), " ");
    EXPECT_EQ(t.row(6, 48), "╔════════ > BENUTZUNG < ═══════╗");
    EXPECT_EQ(t.row(21, 48, 1) + t.row(21, 79, 1), "╚╝");
    const char* lines[] = {
        "Der  Balken  steht auf  der",
        "ersten Position.",
        "Benutzen Sie die Pfeiltasten,",
        "um eine andere Funktion zu",
        "wählen.",
        "",
        "Wenn der Balken auf dem ge-",
        "wünschten  Menüpunkt  steht,",
        "dann  aktivieren Sie diesen",
        "mittels <─┘.",
        "Mit <ESC> verlassen Sie das",
        "aktuelle Menü.",
    };
    for (int i = 0; i < 12; ++i) {
        std::string row = t.row(8 + i, 48);
        // The offset 4 is the three UTF-8 bytes of ║ plus one space. The rest of the row is taken
        // from the row itself, so only where each line starts is fixed, not its padding.
        EXPECT_EQ(row, "║ " + std::string(lines[i]) + row.substr(4 + std::string(lines[i]).size()))
            << 8 + i;
        // Rows are compared as UTF-8 strings, so the closing ║ is the last three bytes.
        EXPECT_EQ(row.substr(row.size() - 3), "║");
        EXPECT_EQ(t.row(8 + i, 49, 1), " ");
    }
    // Columns 57..79 of an empty help line: 22 blanks, then the frame.
    EXPECT_EQ(t.row(12, 57, 23), blanks(22) + "║");
    EXPECT_EQ(t.color(8, 50), "W+/B");
}

TEST(Workw, TitleByMloAndKeyBar) {
    // Only the title depends on mlo; the frame corners, the left rule and the key bar must match
    // for both values.
    for (bool mlo : {false, true}) {
        Prog t;
        t.p.mlo = mlo;
        frame::workw(t.p);
        EXPECT_EQ(t.row(6, 0, 1) + t.row(21, 79, 1), "╔╝");
        std::string title = mlo ? " > D A T E N S Ä T Z E   L Ö S C H E N < "
                                : " > DATENSÄTZE BEARBEITEN / NEUEINFÜGEN < ";
        EXPECT_EQ(t.row(6, 20, 41), title);
        EXPECT_EQ(t.row(6, 1, 19), "═══════════════════");
        EXPECT_EQ(t.row(21, 22, 36), "│  <F10>=Aktion  │  <ESC>=Abbruch  │");
        EXPECT_EQ(t.row(21, 1, 1), "═");
    }
}

TEST(Workw2, ConsultationScreen) {
    Prog t;
    paintPattern(t.p.rt.screen);
    platform::Screen before = t.p.rt.screen;
    frame::syscolor(t.p, 1);
    t.p.v.mfdatei.set(platform::Value("TERV"));
    t.p.v.d1kopf.set(platform::Value("  Titel der Basis  "));
    frame::workw2(t.p);
    EXPECT_EQ(t.row(0), blanks(80));
    // The contents of mfdatei appear between bars in the top frame row.
    EXPECT_EQ(t.row(1, 0, 15), "╔═══│ TERV │═══");
    EXPECT_EQ(t.row(1, 64, 16), "│ 13.12.26 │═══╗");
    EXPECT_EQ(t.row(2, 0, 1) + t.row(2, 79, 1), "║║");
    EXPECT_EQ(t.row(2, 31, 17), " Titel der Basis ");
    EXPECT_EQ(t.row(3, 0, 1), "╚");
    EXPECT_EQ(t.row(4, 0, 1) + t.row(21, 79, 1), "╔╝");
    EXPECT_TRUE(rowsKept(before, t.p.rt.screen, 22, 24));
}

TEST(WSchat, OpenDrawsWindowHintAndShadow) {
    Prog t;
    paintPattern(t.p.rt.screen);
    platform::setcolor(*t.rt, "GR+/RB");
    // The colour set just before is not used: the window is drawn in N/G, and afterwards the
    // current colour equals color[1].
    EXPECT_TRUE(frame::w_schat(t.p, 7, 61, 16, 75, true));
    EXPECT_EQ(t.row(7, 61, 15), "┌─────────────┐");
    // The hint fits between the corners of the narrow frame: without the arrows' part.
    EXPECT_EQ(t.row(16, 61, 15), "└┤<─┘│<ESC>├──┘");
    EXPECT_EQ(t.row(10, 62, 13), blanks(13));
    EXPECT_EQ(t.color(10, 62), "N/G");
    EXPECT_EQ(t.color(7, 61), "N/G");
    expectShadow(t, 7, 61, 16, 75);
    EXPECT_NE(t.screen().at(7, 76).ch, 255);   // the corner above the shadow keeps its content
    EXPECT_NE(t.screen().at(17, 61).ch, 255);  // and so does the cell left of the shadow row
    EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
    // A character value in scr_buff is what the later close restores from.
    EXPECT_TRUE(t.p.v.scr_buff.get().isChar());
}

// The pick-list windows of the program: font flags, printer drivers, file lists, scripts.
TEST(WSchat, CloseRestoresTheScreenExactly) {
    // Four frames of different widths, so the hint and the shadow are checked at several sizes.
    const int frames[][4] = {{3, 54, 20, 75}, {14, 39, 21, 76}, {7, 61, 16, 75}, {14, 14, 21, 75}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f[1]);
        Prog t;
        paintPattern(t.p.rt.screen);
        platform::Screen before = t.p.rt.screen;
        frame::w_schat(t.p, f[0], f[1], f[2], f[3], true);
        EXPECT_FALSE(sameScreen(before, t.p.rt.screen));
        expectShadow(t, f[0], f[1], f[2], f[3]);
        // In every width, the bottom-right corner survives the hint.
        EXPECT_EQ(t.row(f[2], f[3], 1), "┘") << "the hint stays inside the frame";
        frame::syscolor(t.p, 5);
        // Between open and close, the inside is overwritten in another colour. The close must
        // still give back the exact pattern, so it restores the saved screen rather than
        // redrawing.
        platform::scroll(*t.rt, f[0] + 1, f[1] + 1, f[2] - 1, f[3] - 1);  // the list inside
        EXPECT_TRUE(frame::w_schat(t.p, f[0], f[1], f[2], f[3], false));
        EXPECT_TRUE(sameScreen(before, t.p.rt.screen));
    }
}

// With nothing opened before, a close still returns true and changes no cell.
TEST(WSchat, CloseWithoutOpeningLeavesTheScreen) {
    Prog t;
    paintPattern(t.p.rt.screen);
    platform::Screen before = t.p.rt.screen;
    EXPECT_TRUE(frame::w_schat(t.p, 7, 61, 16, 75, false));
    EXPECT_TRUE(sameScreen(before, t.p.rt.screen));
}

// to_schat fills the interior in the current colour and leaves that colour set. Its shadow is the
// same as the one from w_schat.
TEST(ToSchat, BoxWithShadowInTheCallersColour) {
    Prog t;
    paintPattern(t.p.rt.screen);
    platform::setcolor(*t.rt, "GR+/RB");
    platform::Screen before = t.p.rt.screen;
    EXPECT_TRUE(frame::to_schat(t.p, 14, 25, 18, 53, true));
    EXPECT_EQ(t.row(14, 25, 29), "┌───────────────────────────┐");
    EXPECT_EQ(t.row(16, 26, 27), blanks(27));
    EXPECT_EQ(t.color(16, 26), "GR+/RB");
    expectShadow(t, 14, 25, 18, 53);
    // The cells just past the shadow's corners keep their content.
    EXPECT_TRUE(t.screen().at(14, 54) == before.at(14, 54));
    EXPECT_TRUE(t.screen().at(19, 25) == before.at(19, 25));
    EXPECT_EQ(platform::setcolor(*t.rt), "GR+/RB");
}

// A close with false writes code 255 in the then-current colour over the shadow cells. It does not
// restore them, and the box itself stays in place.
TEST(ToSchat, FalseBlanksTheShadowInTheCurrentColour) {
    Prog t;
    frame::to_schat(t.p, 14, 25, 18, 53, true);
    platform::setcolor(*t.rt, "W/R");
    EXPECT_TRUE(frame::to_schat(t.p, 14, 25, 18, 53, false));
    EXPECT_EQ(t.screen().at(19, 54).ch, 255);
    EXPECT_EQ(t.color(19, 54), "W/R");
    EXPECT_EQ(t.color(15, 54), "W/R");
    EXPECT_EQ(t.color(19, 26), "W/R");
    EXPECT_EQ(t.row(14, 25, 1), "┌");
}

// Of the two queued keys, dtsystem takes exactly one ('x') and leaves 'y'; row 0 is blank on
// return.
TEST(Dtsystem, KeyEndsTheWaitAndIsConsumed) {
    Prog t;
    t.term().pushKeys({'x', 'y'});
    frame::dtsystem(t.p);
    EXPECT_EQ(t.term().pending(), 1u);
    EXPECT_EQ(platform::inkey(*t.rt), 'y');
    EXPECT_EQ(t.row(0), blanks(80));
}

TEST(Dtsystem, ShowsDateAndTimeOnRowZero) {
    Prog t;
    std::string seen;
    // Row 0 is read during the wait, because it is blanked again before dtsystem returns. The
    // 29-character line is padded with 51 blanks to 80.
    t.term().onWait = [&] { seen = t.row(0); };
    frame::dtsystem(t.p);
    EXPECT_EQ(seen, "Tag: 13.12.26, Zeit: 12:00:00" + blanks(51));
    EXPECT_EQ(t.row(0), blanks(80));
}

TEST(Pad, CutsOrFills) {
    // pad cuts to n characters or fills with spaces to n; n = 0 gives an empty string, and an
    // empty input gives n spaces.
    EXPECT_EQ(frame::pad("0123456789", 7), "0123456");
    EXPECT_EQ(frame::pad("abc", 7), "abc    ");
    EXPECT_EQ(frame::pad("abc", 0), "");
    EXPECT_EQ(frame::pad("", 3), "   ");
}

}  // namespace

// Tests of the program state set-up: the public variables and their order, the choice of
// colour scheme, the colour table, syscolor, the settings after init, F10 bound to fertig.
#include "frame/state.h"

#include <gtest/gtest.h>

#include "platform/dates.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/frame_fixture.h"

using frame_test::Prog;

namespace {

// One way of starting the program: whether the display is in colour, the first two command-line
// arguments, and the colour scheme that should result.
struct SchemeCase {
    const char* name;
    bool colourDisplay;
    const char* param1;
    const char* param2;
    bool colourScheme;
};

// The cases show the rule. /M or /C counts in any case and anywhere in an argument. The first
// argument is tested first, and the second only when the first has neither switch. Within the
// tested argument /M beats /C. With no switch at all, the display decides.
const SchemeCase kSchemeCases[] = {
    {"colour display, no argument", true, "", "", true},
    {"colour display, /m first", true, "/m", "", false},
    {"colour display, /m second", true, "", "/m", false},
    {"mono display, no argument", false, "", "", false},
    {"mono display, /C first", false, "/C", "", true},
    {"mono display, /C second", false, "", "/C", true},
    {"/C first wins, second not looked at", false, "/C", "/M", true},
    {"first without switch, both in second", true, "abc", "/c/m", false},
    {"switch inside the argument", true, "x/Mx", "", false},
    {"/M wins over /C in the tested argument", false, "/c/m", "", false},
    {"second ignored when first has /M", false, "/M", "/C", false},
};

TEST(Init, SchemeChoice) {
    for (const SchemeCase& c : kSchemeCases) {
        SCOPED_TRACE(c.name);
        Prog t(c.colourDisplay, c.param1, c.param2);
        for (int n = 1; n <= 11; ++n)
            EXPECT_EQ(t.p.v.color[n].get().str(), frame::colorTable(n, c.colourScheme)) << n;
        // COLOR12 is declared but left false by init.
        EXPECT_EQ(t.p.v.color[12].get(), platform::Value(false));
        // After init the current colour is COLOR1 of the chosen scheme.
        EXPECT_EQ(platform::setcolor(*t.rt), frame::colorTable(1, c.colourScheme));
    }
}

TEST(Init, ColourTable) {
    struct Row {
        int n;
        const char* colour;
        const char* mono;
    };
    const Row rows[] = {
        {1, "W+/B,N/W,B", ""},
        {2, "N/W", "I"},
        {3, "G+/B,N/W,B", "W+"},
        {4, "W+/B,,,,W+/B", "W,,,,W"},
        {5, "N/G,W+/R,,,B+/G", "W+,,,,W"},
        {6, "W+/B, B/B, X", "W+/N, X"},
        {7, "N/N", "N/N"},
        {8, "W+/N", "W+/N"},
        {9, "N/BG,BG/N,,,N/BG", ""},
        {10, "GR+/RB,RB/GR+,,,GR+/RB", ""},
        {11, "N/RB,RB/N,,,N/RB", ""},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(frame::colorTable(r.n, true), r.colour) << r.n;
        EXPECT_STREQ(frame::colorTable(r.n, false), r.mono) << r.n;
    }
    // Numbers outside 1 to 11 have no entry in either scheme and give nullptr.
    EXPECT_EQ(frame::colorTable(12, true), nullptr);
    EXPECT_EQ(frame::colorTable(0, false), nullptr);
}

TEST(Syscolor, SelectsOnlyColoursOneToTwelve) {
    Prog t;
    // 12 is among the rejected numbers here; COLOR12 holds false after init, as SchemeChoice
    // shows.
    for (int n : {0, 13, -1, 12}) {
        EXPECT_EQ(frame::syscolor(t.p, n), 0);
        // A rejected number leaves the colour set by init in place.
        EXPECT_EQ(platform::setcolor(*t.rt), "W+/B,N/W,B") << n;
    }
    frame::syscolor(t.p, 7);
    EXPECT_EQ(platform::setcolor(*t.rt), "N/N");
    frame::syscolor(t.p, 6);
    // Colour 6 is written "W+/B, B/B, X", and its enhanced part is read as "B/B" without the
    // leading blank.
    EXPECT_EQ(tervan_test::colorName(t.rt->screen.colors().enhanced), "B/B");
}

TEST(Init, PublicVariablesInOrderOfDeclaration) {
    Prog t;
    frame::declarePublics(t.p, frame::PublicSet::Start);
    // The pattern "*" matches every variable, in the order in which the variables were declared.
    std::vector<std::string> names = t.rt->vars.namesMatching("*");
    const std::vector<std::string> expected = {
        "MTASTE",     "MHAUPT",     "MUNTER",   "MZUNTER",    "M2PASS1",   "M2PASS2",    "DAY",
        "PDAY",       "MFOK",       "MVERSION", "MFRAGE",     "MDATEI",    "MEXEMPL",    "MRETURN",
        "COM_LINE",   "COLOR1",     "COLOR2",   "COLOR3",     "COLOR4",    "COLOR5",     "COLOR6",
        "COLOR7",     "COLOR8",     "COLOR9",   "COLOR10",    "COLOR11",   "COLOR12",    "ERESUME",
        "ALTERED",    "LINE_LENGT", "UFUNC",    "INS_ON",     "WORD_WRAP", "TABSIZE",    "LINE_NUM",
        "COL_NUM",    "REL_ROW",    "REL_COL",  "MSG_LEN",    "DEJA_VU",   "MEMOFILE",   "SCRL_ON",
        "INIT_COUNT", "RET_VAL",    "KEYPRESS", "MLADEN",     "MSCHREIB",  "MART",       "MHELP",
        "SCR_BUFF",   "KEYSTROKE",  "BFRAME",   "LOCAL_FUNC", "LOCAL_SEL", "PROW",       "MFDATEI",
        "MP_FMT",     "MPDZEILEN",  "MZEILE",   "MSEITE",     "MVONZ",     "MRECNO",     "MEBENE",
        "MPGUP",      "MNRECNO",    "MVERZJA",  "MABFRAGE",   "MWIN",      "MSWIN",      "MTEIL",
        "MSKB",       "MMAJA",      "MMANEIN",  "MSRECNO",    "MFZEILE1",  "MFZEILE2",   "MFZEILE3",
        "MFZEILE4",   "MFZEILE5",   "MFZEILE6", "D1KOPF",     "D1AUTOR",   "D1AUTORADR", "MT_MAX",
        "MT_NR",      "MTDATEI",    "MT_HELP",  "SYSERRORBL"};
    EXPECT_EQ(names, expected);
    // A new public holds false; the handles reach the variables by name.
    EXPECT_EQ(t.p.v.mvonz.get(), platform::Value(false));
    EXPECT_EQ(t.p.v.mt_help.get(), platform::Value(false));
    t.p.v.mfzeile[6].set(platform::Value("x"));
    // The lower-case lookup finds MFZEILE6, so a handle and a lookup by name reach the same
    // variable regardless of case.
    EXPECT_EQ(*t.rt->vars.find("mfzeile6"), platform::Value("x"));
}

TEST(Init, ValuesAndSettings) {
    Prog t;
    platform::Runtime& rt = *t.rt;
    // Both strings are compared byte for byte, as init stores them.
    EXPECT_EQ(t.p.v.mreturn.get().str(), "<\xC4\xD9");
    EXPECT_EQ(t.p.v.bframe.get().str(), "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA");
    // DAY holds the date of the runtime's fixed clock at init.
    EXPECT_EQ(t.p.v.day.get(), platform::Value(platform::date(rt)));
    EXPECT_EQ(t.p.v.mhelp.get(), platform::Value(false));
    EXPECT_EQ(t.p.v.mfok.get(), platform::Value(false));
    EXPECT_EQ(rt.set.decimals, 0);
    EXPECT_EQ(rt.set.delimiterChars, "[]");
    EXPECT_FALSE(rt.set.delimiters);
    // Init hides deleted records; tsh_preamble turns this off again (see MainModuleSettings).
    EXPECT_TRUE(rt.set.deletedHidden);
    EXPECT_EQ(rt.set.dateFormat, "dd.mm.yy");
    EXPECT_FALSE(rt.set.openErrorReport);
    EXPECT_TRUE(rt.set.lowerfiles && rt.set.pathlower && rt.set.translext);
    EXPECT_EQ(rt.screen.cursor(), 0);
    // After init F1 has no binding, but F10 does: it is bound to fertig.
    EXPECT_EQ(platform::setkey(rt, platform::key::F1), nullptr);
    EXPECT_NE(platform::setkey(rt, platform::key::F10), nullptr);
}

TEST(TshPreamble, MainModuleSettings) {
    Prog t;
    platform::Runtime& rt = *t.rt;
    // Both are preset to values the preamble must replace, so the checks below show what it
    // writes.
    rt.set.century = true;
    rt.set.epoch = 1900;
    frame::tsh_preamble(t.p);
    EXPECT_EQ(rt.set.epoch, 1951);  // the test clock stands in 2026
    EXPECT_FALSE(rt.set.century);
    EXPECT_EQ(rt.set.dateFormat, "dd.mm.yyyy");  // chosen while the century was still on
    EXPECT_TRUE(rt.set.memcompat);
    EXPECT_FALSE(rt.set.ansi);
    EXPECT_FALSE(rt.set.deletedHidden);
    EXPECT_FALSE(rt.set.openErrorReport);
}

TEST(TshPreamble, EpochKeptBefore2000) {
    Prog t;
    t.rt->fixedClock()->set({1999, 12, 31, 0});
    t.rt->set.epoch = 1900;
    frame::tsh_preamble(t.p);
    // With the clock before 2000 the preamble leaves the epoch as it was, while MainModuleSettings
    // shows it moved in 2026.
    EXPECT_EQ(t.rt->set.epoch, 1900);
}

// F10 ends a form input as Ctrl+W does: the typed text is kept.
TEST(Fertig, F10EndsTheEntryKeepingTheText) {
    Prog t;
    platform::Value v("     ");
    platform::GetList list;
    list.aadd(platform::qrget(*t.rt, 5, 5, platform::Accessor::of(v), "v"));
    // The two characters go into the five-blank field, and F10 follows them as the next key.
    t.term().pushText("ab");
    t.term().pushKeys({platform::key::F10});
    platform::readmodal(*t.rt, list);
    EXPECT_EQ(v.str(), "ab   ");
    // fertig ends the read by feeding Ctrl+W, which is why the last key is Ctrl+W and not F10.
    EXPECT_EQ(platform::lastkey(*t.rt), platform::key::CtrlW);
    // Every key pushed was consumed, so nothing is left behind for later reads.
    EXPECT_EQ(t.term().pending(), 0u);
}

TEST(Fertig, ReplacesTypedAheadKeys) {
    Prog t;
    platform::keyboard(*t.rt, "xyz");
    // Any keys still waiting are discarded, and a single Ctrl+W takes their place.
    frame::fertig(t.p);
    EXPECT_EQ(platform::inkey(*t.rt), platform::key::CtrlW);
    // 0 shows the buffer held only that one key.
    EXPECT_EQ(platform::inkey(*t.rt), 0);
}

}  // namespace

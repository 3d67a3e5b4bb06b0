// Tests of the print manager's table browse: columns, the screen on entry, editing character,
// number and memo cells, the keys that carry the browse on after an edit, the status line,
// the edges of the table (no record is appended) and F7.
#include "printing/drbrowse.h"

#include "frame/windows.h"
#include "platform/dbedit.h"
#include "platform/funcs.h"
#include "platform/screen_ops.h"
#include "printing/fontdrv.h"
#include "tests/printing/prman_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using platform::Value;
using printing::BrowseState;
namespace kind = printing::browse_kind;

// Builds n double-line characters, each several bytes long in UTF-8, to compare with a screen row
// drawn with the double line.
std::string doubles(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "═";
    return s;
}

// Gives the trimmed text of a character value, and an empty string for a value of any other type.
std::string trimmed(const Value& v) { return platform::trim(v.isChar() ? v.str() : ""); }

class Browse : public prman_test::PrmanTest {
  protected:
    // The printer setup as the print manager browses it: area 7, index closed.
    void openSetup() {
        select(7);
        platform::ordlistclear(*rt);
    }
    void openFormat(const std::string& name) {
        // The format name only sets mp_fmt, which decides the browse's title. The file opened in
        // area 6 is GAFMT.OMB whatever the name is.
        p->v.mp_fmt.set(Value(name));
        select(6);
        platform::dbusearea(*rt, false, "GAFMT.OMB");
    }
    // A driver library whose remark P_BEM is a memo field, with one driver, open in area 8.
    void openMemoDrivers(const std::string& remark) {
        // P_NAME and the memo P_BEM come first. Every other name in kDriverFields is added as a
        // sixty-wide character field.
        std::vector<platform::dbf::FieldDef> fields{{"P_NAME", 'C', 30, 0}, {"P_BEM", 'M', 10, 0}};
        for (const char* f : printing::kDriverFields)
            if (std::string(f) != "P_NAME") fields.push_back({f, 'C', 60, 0});
        select(8);
        platform::dbcreate(*rt, "MEMTREIB.OMB", fields);
        platform::dbusearea(*rt, false, "MEMTREIB.OMB");
        platform::dbappend(*rt);
        platform::fieldput(*rt, "P_NAME", Value("Memo-Drucker"));
        platform::fieldput(*rt, "P_BEM", Value(remark));
        // The commit writes the one record before the browse reads it.
        platform::dbcommit(*rt);
    }
    void browse(int foart, std::initializer_list<int> keys) {
        run([foart](frame::Program& pr) { printing::drbrowse(pr, foart); }, keys);
    }
    bool browseUntilWait(int foart, std::initializer_list<int> keys = {}) {
        return runUntilWait([foart](frame::Program& pr) { printing::drbrowse(pr, foart); }, keys);
    }
    // Builds the state the browse callback works on, with the columns of the given kind, so that
    // tests can call dxbrowse and drstatus directly.
    BrowseState state(int foart) {
        BrowseState s;
        s.foart = foart;
        s.columns = printing::browseColumns(foart);
        return s;
    }
};

TEST(BrowseColumns, ByKind) {
    struct Case {
        int foart;
        size_t count;
        size_t at;  // a column from 0
        const char8_t* heading;
        const char* field;
    } cases[] = {
        {kind::Setup, 33, 0, u8"DRUCKBEREICH", "P_ART"},
        {kind::Setup, 33, 1, u8"PORT", "P_PORT"},
        {kind::Setup, 33, 6, u8"ZEILEN PRO ZOLL/SEITE", "P_ZEILEN"},
        {kind::Setup, 33, 7, u8"SCHÖNSCHRIFT AN", "P_LQ_AN"},
        {kind::Setup, 33, 32, u8"CYAN", "P_CYAN"},
        {kind::Drivers, 32, 0, u8"DRUCKERNAME", "P_NAME"},
        {kind::Drivers, 32, 1, u8"BEMERKUNGEN", "P_BEM"},
        {kind::Drivers, 32, 5, u8"ZEILEN PRO ZOLL", "P_ZEILEN"},
        {kind::Drivers, 32, 27, u8"GRÜN", "P_GRUEN"},
        {kind::Format, 5, 0, u8"NAME DER VARIABLEN", "FELDTEXT"},
        {kind::Format, 5, 4, u8"TEXT", "TEXT"},
    };
    for (const auto& c : cases) {
        printing::BrowseColumns cols = printing::browseColumns(c.foart);
        // The fields and the headings must each have one entry per column.
        ASSERT_EQ(cols.fields.size(), c.count) << c.foart;
        ASSERT_EQ(cols.headings.size(), c.count) << c.foart;
        // The headings are kept in code page 850, so the expected UTF-8 text is converted before
        // the comparison.
        EXPECT_EQ(cols.headings[c.at], platform::cp850(c.heading)) << c.foart << "." << c.at;
        EXPECT_EQ(cols.fields[c.at], c.field) << c.foart << "." << c.at;
    }
}

TEST_F(Browse, ScreenOnEntryWithTheCursorInColumnTwo) {
    openSetup();
    ASSERT_TRUE(browseUntilWait(kind::Setup));
    // Row 6 holds the title, row 7 the status line with record 1 of 3, row 8 the headings, row 9
    // the separator and row 10 the first record.
    EXPECT_NE(row(6).find(" > D R U C K E R E I N R I C H T U N G < "), std::string::npos);
    EXPECT_EQ(row(6, 1, 3), "═══");
    EXPECT_NE(row(21).find("│Return Pfeil- u. Bildtasten=Aktion│<F7>=Druckerliste│<ESC>=Abbruch│"),
              std::string::npos);
    EXPECT_EQ(row(9, 0, 1), "╠");
    EXPECT_EQ(row(9, 79, 1), "╣");
    EXPECT_EQ(row(7, 1, 17), "          Pos.   ");
    EXPECT_EQ(row(7, 18, 31), frame::pad("1/3", 31));
    EXPECT_EQ(row(8, 1, 12), "DRUCKBEREICH");
    EXPECT_EQ(row(10, 1, 11), "A-Gutachten");
    // The cursor starts in the second column, P_PORT, because dxbrowse moves it on from column 1,
    // as ColumnOneMovesOnToColumnTwo shows.
    EXPECT_EQ(platform::row(*rt), 10);
    EXPECT_EQ(platform::col(*rt), 34) << "the cell of P_PORT";
}

TEST_F(Browse, TitleOfAFormatTableByItsName) {
    struct Case {
        const char* mp_fmt;
        const char* title;  // "" for none
    } cases[] = {{"GAFMT", " > A - G U T A C H T E N K O P F < "},
                 {"GBFMTX", " > B - G U T A C H T E N K O P F < "},
                 {"GCFMT", " > C - G U T A C H T E N K O P F < "},
                 {"XYZ", ""}};
    // GAFMT, GBFMTX and GCFMT give the A, B and C titles. XYZ gives no title, and row 6 is then a
    // plain double line.
    for (const auto& c : cases) {
        openFormat(c.mp_fmt);
        ASSERT_TRUE(browseUntilWait(kind::Format)) << c.mp_fmt;
        if (*c.title)
            EXPECT_NE(row(6).find(c.title), std::string::npos) << c.mp_fmt << ": " << row(6);
        else
            EXPECT_EQ(row(6, 1, 78), doubles(78)) << c.mp_fmt;
        EXPECT_NE(row(21).find("<F7>=Schrift"), std::string::npos);
    }
}

// A cell edit: the keys, then the fields expected in the table afterwards.
struct Expect {
    const char* file;
    long recno;
    const char* field;
    Value value;
};

TEST_F(Browse, EditingCells) {
    struct Case {
        const char* name;
        int foart;
        std::vector<int> keys;
        std::vector<Expect> expect;
    } cases[] = {
        {"number typed, Enter",
         kind::Setup,
         {'2', key::Enter, key::Esc},
         {{"DRUART.OMB", 1, "P_PORT", Value(2)}}},
        {"Enter opens the entry",
         kind::Setup,
         {key::Enter, '3', key::Enter, key::Esc},
         {{"DRUART.OMB", 1, "P_PORT", Value(3)}}},
        {"Esc keeps the value",
         kind::Setup,
         {'2', key::Esc, key::Esc},
         {{"DRUART.OMB", 1, "P_PORT", Value(1)}}},
        {"Enter moves right",
         kind::Setup,
         {'2', key::Enter, 'X', key::Enter, key::Esc},
         {{"DRUART.OMB", 1, "P_PORT", Value(2)},
          {"DRUART.OMB", 1, "P_NAME", Value("X4-Nadel ESC/P (Epson LQ)")}}},
        {"PgDn writes and moves one row",
         kind::Setup,
         {'2', key::PgDn, '3', key::Up, '4', key::Enter, key::Esc},
         {{"DRUART.OMB", 1, "P_PORT", Value(4)},
          {"DRUART.OMB", 2, "P_PORT", Value(3)},
          {"DRUART.OMB", 3, "P_PORT", Value(1)}}},
        {"format numbers",
         kind::Format,
         {'5', key::Enter, key::Right, '4', '2', key::Enter, key::Esc},
         {{"GAFMT.OMB", 1, "STATUS", Value(5)},
          {"GAFMT.OMB", 1, "SPALTE", Value(42)},
          {"GAFMT.OMB", 1, "ZEILE", Value(0)}}},
    };
    // In "PgDn writes and moves one row", PgDn writes 2 to record 1, Up writes 3 to record 2, and
    // Enter writes 4 to record 1 again, so record 1 ends with 4 and record 3 keeps 1. In "Enter
    // moves right", the X typed over the name replaces its first character, so 24-Nadel becomes
    // X4-Nadel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from freshly set-up tables, so an edit made in one case is not seen by
        // the next.
        TearDown();
        SetUp();
        // In "format numbers", Enter after 5 moves one column on and Right one more, so 42 lands
        // in SPALTE, and the skipped ZEILE keeps 0.
        if (c.foart == kind::Setup)
            openSetup();
        else
            openFormat("GAFMT");
        term().pushKeys(c.keys);
        // The keys are pushed beforehand and none are passed to browse. A pending count of 0
        // afterwards shows that the browse read every key before it ended.
        browse(c.foart, {});
        EXPECT_EQ(term().pending(), 0u);
        for (const Expect& e : c.expect) {
            Value v = fieldOf(e.file, e.recno, e.field);
            // Character fields are compared without their padding.
            if (v.isChar()) v = Value(platform::trim(v.str()));
            EXPECT_EQ(v, e.value) << e.file << " " << e.recno << " " << e.field;
        }
    }
}

TEST_F(Browse, F3ShowsDateAndTimeDuringAnEntryAndIsUnboundAfter) {
    openSetup();
    browse(kind::Setup, {'2', key::F3, 'x', key::Enter, key::Esc});  // 'x' ends dtsystem
    // The digit typed before F3 is still stored when the entry ends with Enter.
    EXPECT_EQ(fieldOf("DRUART.OMB", 1, "P_PORT"), Value(2));
    // The date and time shown on row 0 are cleared once the entry ends, and F3 is left without a
    // key handler.
    EXPECT_EQ(row(0), std::string(80, ' '));
    EXPECT_EQ(platform::setkey(*rt, key::F3), nullptr);
}

TEST_F(Browse, DownOnTheLastRecordAppendsNothing) {
    openSetup();
    // Four presses of Down from record 1 stop on record 3 of 3.
    browse(kind::Setup, {key::Down, key::Down, key::Down, key::Down, key::Esc});
    EXPECT_EQ(platform::lastrec(*rt), 3);
    EXPECT_EQ(platform::recno(*rt), 3) << "the pointer stays where the user left it";
    EXPECT_EQ(platform::select(*rt), 7);
}

TEST_F(Browse, EdgesWriteTheRecordTextAndAskForTheStatusLine) {
    struct Case {
        int mode;
        long recno;
        const char* text;
    } cases[] = {{platform::dbedit_mode::Top, 1, "1/3"}, {platform::dbedit_mode::Bottom, 3, "3/3"}};
    openSetup();
    for (const auto& c : cases) {
        BrowseState s = state(kind::Setup);
        platform::dbgoto(*rt, c.recno);
        s.prev_rec = c.recno;
        s.force_rec = false;
        // In the Top and Bottom modes, dxbrowse answers 1, which keeps the browse going. It writes
        // the position padded to 25 places with Anfang or Ende after it, and sets force_rec.
        EXPECT_EQ(printing::dxbrowse(*p, s, c.mode, 2), 1);
        std::string word = c.mode == platform::dbedit_mode::Top ? "Anfang" : "Ende  ";
        EXPECT_EQ(row(7, 18, 31), frame::pad(c.text, 25) + word);
        EXPECT_TRUE(s.force_rec);
    }
}

TEST_F(Browse, StatusLineRedrawnOnAnotherRecordOnly) {
    struct Case {
        int lastkey;
        long recno;
        bool redrawn;
    } cases[] = {{key::Right, 1, false},
                 {key::Left, 1, false},
                 {key::Down, 1, true},
                 {key::PgUp, 1, true},
                 {key::Right, 2, true}};
    openSetup();
    for (const auto& c : cases) {
        BrowseState s = state(kind::Setup);
        platform::dbgoto(*rt, 1);
        s.prev_rec = 1;
        s.force_rec = false;
        // prev_rec is 1, so a recno of 2 means the pointer has moved to another record.
        platform::dbgoto(*rt, c.recno);
        platform::devpos(*rt, 7, 18);
        // The marker alt shows whether dxbrowse rewrote the status line. It stays for Right and
        // Left on the same record, and is overwritten for Down, for PgUp or on another record.
        platform::devout(*rt, Value("alt"));
        rt->kbd.setLastkey(c.lastkey);
        printing::dxbrowse(*p, s, platform::dbedit_mode::Idle, 3);
        EXPECT_EQ(row(7, 18, 3) != "alt", c.redrawn) << c.lastkey << " " << c.recno;
        EXPECT_FALSE(s.force_rec);
    }
}

TEST_F(Browse, StatusLine) {
    struct Case {
        const char* name;
        const char* file;
        long recno;
        bool deleteIt;
        int col;
        const char8_t* text;
    } cases[] = {
        {"empty", "TPROTO.OMB", 1, false, 18, u8"Keiner                       "},
        {"end of file", "GAFMT.OMB", 99, false, 18, u8"                          Ende "},
        {"record", "GAFMT.OMB", 2, false, 18, u8"2/8                            "},
        {"not deleted", "GAFMT.OMB", 2, false, 58, u8"          "},
        {"deleted", "GAFMT.OMB", 2, true, 58, u8"<gelöscht>"},
    };
    for (const auto& c : cases) {
        select(6);
        platform::dbusearea(*rt, false, c.file);
        // Record 99 lies beyond the eight records of GAFMT.OMB, so the status line shows Ende.
        platform::dbgoto(*rt, c.recno);
        if (c.deleteIt) platform::dbdelete(*rt);
        BrowseState s = state(kind::Format);
        EXPECT_EQ(printing::drstatus(*p, s), 0);
        // row reads the screen as UTF-8, so the expected text goes through code page 850 and back,
        // as the screen's own text does.
        std::string expected = platform::cp850ToUtf8(platform::cp850(c.text));
        EXPECT_EQ(row(7, c.col, int(platform::cp850(c.text).size())), expected) << c.name;
        EXPECT_EQ(row(7, 1, 17), "          Pos.   ");
        EXPECT_FALSE(s.force_rec);
        // The tables stay open from case to case, so the deletion is taken back before the next
        // case.
        if (c.deleteIt) platform::dbrecall(*rt);
    }
}

TEST_F(Browse, ColumnOneMovesOnToColumnTwo) {
    openSetup();
    BrowseState s = state(kind::Setup);
    rt->kbd.setLastkey(key::Left);
    // Left in column 1 makes dxbrowse push Right as typeahead, which moves the cursor on to column
    // 2.
    printing::dxbrowse(*p, s, platform::dbedit_mode::Idle, 1);
    ASSERT_TRUE(rt->kbd.hasTypeahead());
    EXPECT_EQ(rt->kbd.popTypeahead(), key::Right);
}

TEST_F(Browse, EscEndsAndF7InTheDriverLibraryDoesNothing) {
    select(8);
    platform::dbusearea(*rt, false, "TREIBER.OMB");
    BrowseState s = state(kind::Drivers);
    std::string before = platform::savescreen(*rt, 0, 0, 24, 79);
    rt->kbd.setLastkey(key::F7);
    // In the driver library, F7 answers 1 and changes neither the screen nor the typeahead.
    EXPECT_EQ(printing::dxbrowse(*p, s, platform::dbedit_mode::Key, 2), 1);
    EXPECT_EQ(platform::savescreen(*rt, 0, 0, 24, 79), before);
    EXPECT_FALSE(rt->kbd.hasTypeahead());
    rt->kbd.setLastkey(key::Esc);
    // Esc answers 0, which ends the browse.
    EXPECT_EQ(printing::dxbrowse(*p, s, platform::dbedit_mode::Key, 2), 0);
}

TEST_F(Browse, F7InTheFormatTableSwitchesAFlag) {
    openFormat("GAFMT");
    // The Down and Enter after F7 are read by what F7 shows; afterwards record 1 of GAFMT.OMB has
    // FETT set to true.
    browse(kind::Format, {key::F7, key::Down, key::Enter, key::Esc, key::Esc});
    EXPECT_EQ(fieldOf("GAFMT.OMB", 1, "FETT"), Value(true));
}

TEST_F(Browse, F7InTheSetupCopiesADriver) {
    openSetup();
    // F7 on record 2, then choosing the second driver, copies that driver's name into record 2.
    // Area 7 is current again afterwards.
    browse(kind::Setup, {key::Down, key::F7, key::Down, key::Enter, key::Esc});
    EXPECT_EQ(fieldOf("DRUART.OMB", 2, "P_NAME"), fieldOf("TREIBER.OMB", 2, "P_NAME"));
    EXPECT_EQ(platform::select(*rt), 7);
}

TEST_F(Browse, AllRecordsDeletedShowsEndAndEnterDoesNothing) {
    openFormat("GAFMT");
    // dbeval visits each visible record, so every record ends up deleted.
    platform::dbeval(*rt, [this] { platform::dbdelete(*rt); });
    ASSERT_TRUE(browseUntilWait(kind::Format));
    // With no record visible, the status line shows Ende.
    EXPECT_EQ(row(7, 44, 5), "Ende ");
    std::vector<Value> before = column("GAFMT.OMB", "STATUS");
    // Enter and 7 must change no STATUS value in any record.
    browse(kind::Format, {key::Enter, '7', key::Esc});
    EXPECT_EQ(column("GAFMT.OMB", "STATUS"), before);
}

TEST_F(Browse, MemoCells) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* remark;  // P_BEM afterwards
        const char* init;    // P_INIT afterwards: shows whether the cursor moved on
    } cases[] = {
        {"changed, F10", {'n', key::F10, 'Q', key::Enter, key::Esc}, "nalt", "Q"},
        {"unchanged, F10", {key::Enter, key::F10, 'Q', key::Enter, key::Esc}, "alt", "Q"},
        {"changed, Ctrl+W", {key::Enter, 'n', key::CtrlW, key::Esc}, "nalt", ""},
        {"changed, Alt+W", {key::Enter, 'n', key::AltW, key::Esc}, "alt", ""},
    };
    // F10 stores a changed text and moves on to P_INIT, where Q is then stored. Ctrl+W stores nalt
    // but leaves the cursor where it is, and Alt+W leaves alt in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openMemoDrivers("alt");
        // Insert mode is on, so the n typed in the memo goes before alt, giving nalt.
        p->v.ins_on.set(Value(true));
        platform::readinsert(*rt, true);
        term().pushKeys(c.keys);
        browse(kind::Drivers, {});
        EXPECT_EQ(term().pending(), 0u);
        EXPECT_EQ(fieldOf("MEMTREIB.OMB", 1, "P_BEM"), Value(c.remark));
        EXPECT_EQ(trimmed(fieldOf("MEMTREIB.OMB", 1, "P_INIT")), c.init);
    }
}

// --- numbers that do not fit ----------------------------------------------------------

// The entry of a number is as wide as its field: over the one-place P_PORT it covers one
// place, and a second digit is refused instead of reaching the error handler.
TEST_F(Browse, TheEntryOfANumberIsAsWideAsItsField) {
    openSetup();
    ASSERT_TRUE(browseUntilWait(kind::Setup));
    // Takes the screen to the right of the P_PORT cell on the first record before any key is
    // pressed, to compare with the screen after typing.
    std::string beside = row(10, 35, 45);
    TearDown();
    SetUp();
    openSetup();
    // The 2 and the 3 are typed into the one-place entry of P_PORT.
    ASSERT_TRUE(browseUntilWait(kind::Setup, {'2', '3'}));
    EXPECT_EQ(row(10, 34, 1), "2");
    EXPECT_EQ(row(10, 35, 45), beside) << "the entry stays inside its column";
    TearDown();
    SetUp();
    openSetup();
    browse(kind::Setup, {'2', '3', key::Enter, key::Esc});
    EXPECT_EQ(fieldOf("DRUART.OMB", 1, "P_PORT"), Value(2));
    // The name of record 1 is unchanged, so the refused 3 did not reach the next cell either.
    EXPECT_EQ(trimmed(fieldOf("DRUART.OMB", 1, "P_NAME")), "24-Nadel ESC/P (Epson LQ)");
}

// A number the field cannot hold gets a message; the entry stays open, and nothing reaches
// the error handler.
TEST_F(Browse, ANumberTheFieldCannotHoldKeepsTheEntryOpen) {
    auto openNarrowFormat = [this] {
        // STATUS is N 4 with one decimal place. 12.5 fits in its four places, but 9999 would need
        // 9999.0 and does not fit.
        openFormatWithStatus("GXFMT", {"STATUS", 'N', 4, 1});
        platform::fieldput(*rt, "STATUS", Value(1.5));
        platform::dbcommit(*rt);
    };
    int errors = 0;
    auto countErrors = [&errors, this] {
        rt->err.errorblock([&errors](platform::ErrorInfo&) {
            ++errors;
            return Value(false);
        });
    };
    openNarrowFormat();
    countErrors();
    // Typing 9999 and Enter shows the message on row 23 without ending the entry.
    ASSERT_TRUE(browseUntilWait(kind::Format, {'9', '9', '9', '9', key::Enter}));
    EXPECT_NE(row(23).find("Die Zahl passt nicht in dieses Feld! Weiter mit <ESC>."),
              std::string::npos)
        << row(23);
    TearDown();
    SetUp();
    openNarrowFormat();
    countErrors();
    // the message, then the entry is still open: Esc abandons it, and a fitting number is kept
    browse(kind::Format, {'9', '9', '9', '9', key::Enter, key::Esc, key::Esc, '1', '2', '.', '5',
                          key::Enter, key::Esc});
    // No error was raised, so the fit is checked before anything is written.
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fieldOf("GXFMT.OMB", 1, "STATUS"), Value(12.5));
}

// A memo cell whose text cannot be stored (the error handler skips the failed write) keeps
// the memo window open with the text, and says so.
TEST_F(Browse, AMemoCellThatCannotBeStoredStaysInTheEditor) {
    openMemoDrivers("alt");
    p->v.ins_on.set(Value(true));
    platform::readinsert(*rt, true);
    int errors = 0;
    rt->err.errorblock([&errors](platform::ErrorInfo&) {
        ++errors;
        return Value(false);
    });
    // The failure is set only while the browse runs up to its wait, and is reset afterwards.
    rt->files.failAfter(0);
    ASSERT_TRUE(browseUntilWait(kind::Drivers, {key::Enter, 'n', key::CtrlW}));
    rt->files.failAfter(-1);
    // The failed write reached the error block, which skipped it.
    EXPECT_GE(errors, 1);
    EXPECT_NE(row(23).find("Der Text konnte nicht gespeichert werden! Weiter mit <ESC>."),
              std::string::npos)
        << row(23);
    EXPECT_NE(row(11).find("nalt"), std::string::npos) << "the window still shows the text";
}

// A logical cell takes T/F, J/N or Y/N like every entry field, without an error: "J" then
// Enter stores true, "n" false.
TEST_F(Browse, ALogicalCellIsEdited) {
    // The table gets a logical STATUS field, and a record 2 is added that holds true.
    openFormatWithStatus("GLFMT", {"STATUS", 'L', 1, 0});
    platform::dbappend(*rt);
    platform::fieldput(*rt, "STATUS", Value(true));
    platform::dbcommit(*rt);
    platform::dbgotop(*rt);
    int errors = 0;
    rt->err.errorblock([&errors](platform::ErrorInfo&) {
        ++errors;
        return Value(false);
    });
    // J with Enter stores true on record 1 and moves the cursor on. Down and Left then bring the
    // cursor to STATUS of record 2, where Enter, x, n and Enter leave false stored.
    browse(kind::Format,
           {'J', key::Enter, key::Down, key::Left, key::Enter, 'x', 'n', key::Enter, key::Esc});
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(fieldOf("GLFMT.OMB", 1, "STATUS"), Value(true));
    EXPECT_EQ(fieldOf("GLFMT.OMB", 2, "STATUS"), Value(false));
}

}  // namespace

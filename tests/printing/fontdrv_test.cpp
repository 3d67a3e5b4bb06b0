// Tests of the F7 procedures of the print manager: the font-flag menu with its toggles
// written to the format record, and the copy of a printer driver into the printer setup.
#include "printing/fontdrv.h"

#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/screen_ops.h"
#include "printing/controls.h"
#include "tests/printing/prman_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using platform::Value;

// Builds a script of n Down presses; pushing downs(k) before Enter picks menu line k+1, so
// downs(3) then Enter picks the fourth flag.
std::vector<int> downs(int n) { return std::vector<int>(size_t(n), key::Down); }

// --- fonts -----------------------------------------------------------------------------

class Fonts : public prman_test::PrmanTest {
  protected:
    // Opens the format table in area 6 on record 1 and puts the cursor at row 10, column 34, so
    // tests can check that the procedure puts the cursor back there.
    void SetUp() override {
        PrmanTest::SetUp();
        select(6);
        platform::dbusearea(*rt, false, "GAFMT.OMB");
        platform::dbgoto(*rt, 1);  // ABSENDERFORMAT with SCHMAL set
        platform::setpos(*rt, 10, 34);
    }
    // Reads each font flag of record 1 from the table on disk, in kFontFlags order, so index i
    // matches menu line i+1; a flag counts as set only when its field equals true.
    std::vector<bool> flags() {
        std::vector<bool> out;
        for (const auto& f : printing::kFontFlags)
            out.push_back(fieldOf("GAFMT.OMB", 1, f.flag) == Value(true));
        return out;
    }
};

// A line is the label padded to 16 columns plus the state padded to 4 ("an  " or "aus "), 20 in
// all; the umlaut cases compare through cp850, where each character is one byte, so the size stays
// 20.
TEST(FontLine, LabelThenState) {
    struct Case {
        size_t flag;
        bool on;
        const char8_t* line;
    } cases[] = {
        {0, true, u8"Schönschrift    an  "},  {1, false, u8"Fettdruck       aus "},
        {1, true, u8"Fettdruck       an  "},  {11, false, u8"Grün            aus "},
        {15, true, u8"Cyan            an  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printing::fontLine(c.flag, c.on), platform::cp850(c.line)) << c.flag;
        EXPECT_EQ(printing::fontLine(c.flag, c.on).size(), 20u) << c.flag;
    }
}

// Esc at once must leave the screen byte for byte as it was, the cursor at 10,34 and the flags as
// loaded, where only index 4 (SCHMAL) is set.
TEST_F(Fonts, EscRestoresScreenAndCursorAndChangesNothing) {
    std::string before = platform::savescreen(*rt, 0, 0, 24, 79);
    run(printing::fonts, {key::Esc});
    EXPECT_TRUE(platform::savescreen(*rt, 0, 0, 24, 79) == before) << "screen restored";
    EXPECT_EQ(platform::row(*rt), 10);
    EXPECT_EQ(platform::col(*rt), 34);
    EXPECT_EQ(flags(), std::vector<bool>({false, false, false, false, true, false, false, false,
                                          false, false, false, false, false, false, false, false}));
}

// Menu line k (from 0) is drawn at screen row 4+k from column 55, so row 8 is the fifth flag and
// row 19 the sixteenth.
TEST_F(Fonts, MenuShowsTheRecordsFlags) {
    ASSERT_TRUE(runUntilWait(printing::fonts, {}));
    EXPECT_EQ(row(4, 55, 20), "Schönschrift    aus ");
    EXPECT_EQ(row(8, 55, 20), "Schmaldruck     an  ");
    EXPECT_EQ(row(19, 55, 20), "Cyan            aus ");
}

// Enter toggles rather than sets: two picks on the second line cancel out and leave FETT off, as
// it was loaded.
TEST_F(Fonts, PickedTwiceTheFlagIsOffAgain) {
    run(printing::fonts, {key::Down, key::Enter, key::Enter, key::Esc});
    EXPECT_FALSE(flags()[1]);
}

// runUntilWait stops while the menu still waits for a key, so the check sees the state right after
// the pick: the flag is already on disk before Esc.
TEST_F(Fonts, PickWritesTheFlagAtOnceAndKeepsTheHighlight) {
    ASSERT_TRUE(runUntilWait(printing::fonts, {key::Down, key::Enter}));
    EXPECT_EQ(row(5, 55, 20), "Fettdruck       an  ");
    EXPECT_NE(color(5, 55), color(4, 55)) << "the picked line stays highlighted";
    EXPECT_EQ(color(4, 55), color(6, 55));
    EXPECT_TRUE(flags()[1]);
}

// Each line switches its own flag and no other.
TEST_F(Fonts, EachLineSwitchesItsFlag) {
    // Each pass opens the menu again from the top and reads the flags fresh, so the flags written
    // by earlier passes form the start of the next expected vector.
    for (int line = 0; line < 16; ++line) {
        std::vector<bool> expected = flags();
        expected[size_t(line)] = !expected[size_t(line)];
        term().pushKeys(downs(line));
        run(printing::fonts, {key::Enter, key::Esc});
        EXPECT_EQ(flags(), expected) << "line " << line + 1;
    }
}

// Record 99 lies past the last record; the key script is empty, so the run also fails if the
// procedure waits for a key instead of returning.
TEST_F(Fonts, AtEndOfFileNothingHappens) {
    platform::dbgoto(*rt, 99);
    std::string before = platform::savescreen(*rt, 0, 0, 24, 79);
    run(printing::fonts, {});
    EXPECT_TRUE(platform::savescreen(*rt, 0, 0, 24, 79) == before);
}

// --- t_list ----------------------------------------------------------------------------

class TList : public prman_test::PrmanTest {
  protected:
    // Selects the printer setup in area 7, clears its indexes and goes to record 2 with the cursor
    // at 10,34, the state that expectAreaClosedAndSetupSelected checks afterwards.
    void SetUp() override {
        PrmanTest::SetUp();
        select(7);
        platform::ordlistclear(*rt);
        platform::dbgoto(*rt, 2);
        platform::setpos(*rt, 10, 34);
    }
    // Gathers the four fields a pick must keep (number, kind, port, format) and then every driver
    // field, so index 4+i matches kDriverFields[i].
    std::vector<Value> setupRecord(long recno) {
        std::vector<Value> out;
        for (const char* f : {"P_NR", "P_ART", "P_PORT", "P_FMT"})
            out.push_back(fieldOf("DRUART.OMB", recno, f));
        for (const char* f : printing::kDriverFields)
            out.push_back(fieldOf("DRUART.OMB", recno, f));
        return out;
    }
    // After t_list, area 7 must be selected on record 2, area 8 must be unused and the cursor must
    // be back at 10,34.
    void expectAreaClosedAndSetupSelected() {
        EXPECT_EQ(platform::select(*rt), 7);
        EXPECT_EQ(platform::recno(*rt), 2);
        select(8);
        EXPECT_FALSE(platform::used(*rt));
        select(7);
        EXPECT_EQ(platform::row(*rt), 10);
        EXPECT_EQ(platform::col(*rt), 34);
    }
    // Appends n drivers to the library in area 8, named from "Extra 5" on, each with a quoted
    // P_INIT expression, then closes it and selects area 7 again.
    void appendDrivers(int n) {
        select(8);
        platform::dbusearea(*rt, false, "TREIBER.OMB");
        for (int i = 0; i < n; ++i) {
            platform::dbappend(*rt);
            platform::fieldput(*rt, "P_NAME", Value("Extra " + std::to_string(i + 5)));
            platform::fieldput(*rt, "P_INIT", Value("\"[" + std::to_string(i + 5) + "]\""));
        }
        platform::dbclosearea(*rt);
        select(7);
    }
};

// Two Downs and Enter pick the third listed driver, so the driver fields of setup record 2 must
// equal library record 3 while the first four fields and setup record 1 stay unchanged.
TEST_F(TList, PickCopiesNameAndControlsAndKeepsPortKindAndFormat) {
    std::vector<Value> before = setupRecord(2), first = setupRecord(1);
    run(printing::t_list, {key::Down, key::Down, key::Enter});  // the third driver
    std::vector<Value> after = setupRecord(2);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << "field " << i;
    for (size_t i = 0; i < printing::kDriverFields.size(); ++i) {
        const char* f = printing::kDriverFields[i];
        EXPECT_EQ(after[4 + i], fieldOf("TREIBER.OMB", 3, f)) << f;
    }
    EXPECT_EQ(setupRecord(1), first) << "only the current record changes";
    expectAreaClosedAndSetupSelected();
}

// The first driver has an empty P_FE_AN, and the copy must write that empty value over the setup's
// value rather than keep the old one.
TEST_F(TList, EmptyDriverFieldsOverwriteTheSetup) {
    run(printing::t_list, {key::Enter});  // "Nur Text": no control sequences
    EXPECT_EQ(fieldOf("DRUART.OMB", 2, "P_FE_AN"), fieldOf("TREIBER.OMB", 1, "P_FE_AN"));
    EXPECT_TRUE(platform::empty(fieldOf("DRUART.OMB", 2, "P_FE_AN")));
}

TEST_F(TList, EscChangesNothing) {
    std::vector<Value> before = setupRecord(2);
    run(printing::t_list, {key::Esc});
    EXPECT_EQ(setupRecord(2), before);
    expectAreaClosedAndSetupSelected();
}

TEST_F(TList, ListShowsTheDrivers) {
    ASSERT_TRUE(runUntilWait(printing::t_list, {}));
    EXPECT_EQ(row(15, 40, 29), "Nur Text (ohne Steuerzeichen)");
    EXPECT_EQ(row(16, 40, 24), "9-Nadel ESC/P (Epson FX)");
}

// With nine drivers and six lines shown, seven Downs scroll the list; the pick must still copy
// record 8, so it follows the list position and not the screen row.
TEST_F(TList, LongListScrollsAndLineNCopiesRecordN) {
    appendDrivers(5);  // nine drivers, six lines shown
    term().pushKeys(downs(7));
    run(printing::t_list, {key::Enter});
    EXPECT_EQ(fieldOf("DRUART.OMB", 2, "P_NAME"), fieldOf("TREIBER.OMB", 8, "P_NAME"));
    EXPECT_EQ(fieldOf("DRUART.OMB", 2, "P_INIT"), fieldOf("TREIBER.OMB", 8, "P_INIT"));
}

// A driver marked deleted is not listed, and the lines still copy the records they show.
TEST_F(TList, DeletedDriverIsLeftOutWithoutShiftingTheCopy) {
    // Deletes library record 1, so the first listed line is record 2 and Enter must copy record 2.
    select(8);
    platform::dbusearea(*rt, false, "TREIBER.OMB");
    platform::dbgoto(*rt, 1);
    platform::dbdelete(*rt);
    platform::dbclosearea(*rt);
    select(7);
    run(printing::t_list, {key::Enter});
    EXPECT_EQ(fieldOf("DRUART.OMB", 2, "P_NAME"), fieldOf("TREIBER.OMB", 2, "P_NAME"));
}

// One case empties the library with dbzap and keeps the file; the other also removes the file, so
// each case must show its own message.
TEST_F(TList, MissingOrEmptyLibraryGivesItsMessage) {
    struct Case {
        bool remove;
        const char* message;
    } cases[] = {{false, "Keine Druckertreiber vorhanden!"},
                 {true, "Keine Druckertreiberdatei vorhanden!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // TearDown then SetUp gives each case fresh data, since a case before it has zapped the
        // library.
        TearDown();
        SetUp();
        select(8);
        platform::dbusearea(*rt, false, "TREIBER.OMB");
        platform::dbzap(*rt);
        platform::dbclosearea(*rt);
        select(7);
        // Both spellings of the name are removed so that no copy is left on a case-sensitive file
        // system.
        if (c.remove) fs::remove("treiber.omb"), fs::remove("TREIBER.OMB");
        std::vector<Value> before = setupRecord(2);
        run(printing::t_list, {key::Esc});  // Esc ends the message
        EXPECT_EQ(row(23), std::string(80, ' ')) << "message row cleared";
        EXPECT_EQ(setupRecord(2), before);
        expectAreaClosedAndSetupSelected();
        // The second run stops while the message waits for a key, so row 23 still holds the
        // message text to search.
        ASSERT_TRUE(runUntilWait(printing::t_list, {}));
        EXPECT_NE(row(23).find(c.message), std::string::npos) << row(23);
    }
}

}  // namespace

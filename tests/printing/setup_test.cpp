// Tests of the printer lookup and the print dialog: the questions on the message row, the
// port, the answers, the copies, and the rebuilding of a stale index.
#include "printing/setup.h"

#include <gtest/gtest.h>

#include "platform/setting.h"
#include "tests/printing/print_fixture.h"

namespace {

using platform::Value;
using printing::ReportKind;

class Setup : public print_test::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        makeSetup(print_test::tokenControls(), 3);
        select(2);
    }
};

TEST_F(Setup, DialogOnTheMessageRowAndPortThree) {
    term().pushText("j\r");
    term().pushKeys({platform::key::Esc});
    EXPECT_TRUE(printing::dm(*p, ReportKind::B));
    EXPECT_EQ(row(23).find("Wieviel Druckexemplare ?"), 3u) << row(23);
    EXPECT_EQ(p->v.mexempl.get(), Value(1));  // Esc at the copies: one copy
    EXPECT_EQ(platform::set_(*rt, platform::Set::PrinterPort), Value("LPT3"));
    EXPECT_EQ(rt->printer.path(), "lpt3.prn");
    EXPECT_EQ(p->v.mp_fmt.get(), Value("GBFMT"));
    EXPECT_EQ(platform::select(*rt), 2);
    select(7);
    EXPECT_EQ(platform::fieldget(*rt, "P_NR"), Value(2));
}

// The fixture's setup holds a record for every report kind: each finds its own record and
// format table.
TEST_F(Setup, EveryKindFindsItsRecordAndFormatTable) {
    for (const printing::ReportKindInfo& k : printing::kReportKinds) {
        SCOPED_TRACE(k.letter);
        term().pushText("N\r");
        EXPECT_FALSE(printing::dm(*p, k.kind));
        EXPECT_EQ(p->v.mp_fmt.get(), Value(k.format));
        select(7);
        EXPECT_EQ(platform::fieldget(*rt, "P_NR"), Value(int(k.kind)));
        select(2);
    }
}

TEST_F(Setup, FirstQuestionText) {
    term().pushKeys({platform::key::Esc});
    EXPECT_FALSE(printing::druck(*p, 3));
    EXPECT_EQ(row(23), std::string(80, ' '));  // cleared after the entry
    EXPECT_EQ(p->v.mfrage.get(), Value("N"));
}

TEST_F(Setup, CopiesAsTyped) {
    term().pushText("J\r12\r");
    EXPECT_TRUE(printing::druck(*p));
    EXPECT_EQ(p->v.mexempl.get(), Value(12));
    EXPECT_EQ(rt->printer.path(), "lpt1.prn");
}

TEST_F(Setup, QuestionShowsThePort) {
    // The screen under the question, read when the entry field asks for its key.
    std::string shown;
    platform::setkey(
        *rt, platform::key::F2,
        [&](platform::Runtime&, const std::string&, int, const std::string&) { shown = row(23); });
    term().pushKeys({platform::key::F2, platform::key::Esc});
    printing::druck(*p, 3);
    EXPECT_EQ(shown.substr(0, 31), "   Auf LPT3 drucken <J/N> ?  N ");
}

TEST_F(Setup, StaleIndexIsRebuiltBeforeTheSearch) {
    select(7);
    platform::dbclosearea(*rt);
    // Records appended while the index was not open: the index no longer fits the table.
    platform::dbusearea(*rt, false, "DRUART.OMB");
    platform::dbgoto(*rt, 1);
    platform::fieldput(*rt, "P_NR", Value(9));
    platform::dbclosearea(*rt);
    platform::dbusearea(*rt, false, "DRUART.OMB");
    platform::dbsetindex(*rt, "P_NR");
    ASSERT_GT(platform::indexcheck(*rt, 1), 0);
    select(2);
    term().pushText("J\r\r");
    EXPECT_TRUE(printing::dm(*p, ReportKind{9}));  // the key P_NR given to record 1 above
    EXPECT_EQ(p->v.mp_fmt.get(), Value("GAFMT"));
    select(7);
    EXPECT_EQ(platform::indexcheck(*rt, 1), 0);
    EXPECT_EQ(platform::alias(*rt), "DRUART");
}

TEST_F(Setup, SeveralRecordsOfOneKindGiveTheFirstInIndexOrder) {
    platform::dbcloseall(*rt);
    makeSetup(print_test::tokenControls(), 0);  // port 0: the lookup without the dialog
    select(7);
    platform::dbclosearea(*rt);
    platform::dbusearea(*rt, false, "DRUART.OMB");
    const int kinds[] = {5, 2, 2};  // records 2 and 3 both of kind 2
    for (int rec = 1; rec <= 3; ++rec) {
        platform::dbgoto(*rt, rec);
        platform::fieldput(*rt, "P_NR", Value(kinds[rec - 1]));
    }
    platform::dbcreateindex(*rt, "P_NR", "P_NR");
    select(2);
    EXPECT_FALSE(printing::dm(*p, ReportKind::B));
    EXPECT_EQ(p->v.mp_fmt.get(), Value("GBFMT"));
    EXPECT_EQ(platform::select(*rt), 2);
    select(7);
    EXPECT_EQ(platform::recno(*rt), 2);
}

}  // namespace

// Tests of the screen heads `kopf1` and `kopf2`.
#include "knowledge/heads.h"

#include <gtest/gtest.h>

#include "frame/kopf1.h"
#include "platform/dates.h"
#include "tests/frame/frame_fixture.h"

namespace {

using frame_test::Prog;
using platform::Value;

// Builds n copies of the double-line box character, so expected rows can be written as widths in
// columns.
std::string line(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "═";
    return s;
}

struct Head : ::testing::Test {
    Prog pr;
    void SetUp() override {
        frame::declarePublics(pr.p, frame::PublicSet::Start);
        // Gives mt_dbf 100 empty entries so the kopf2 test can fill the chain by index without
        // growing the vector.
        pr.p.mt_dbf.assign(100, "");
        pr.p.v.mfdatei.set(Value("TERV"));
        pr.p.v.mversion.set(Value("3.01"));
        // The surrounding blanks are trimmed before centring: 78 inner columns minus 14 characters
        // leaves 32 blanks on each side in row 2.
        pr.p.v.d1kopf.set(Value("   Titel mit Rand   "));
    }
};

TEST_F(Head, Kopf1DrawsBothBoxesNameDateAndCentredLines) {
    pr.rt->fixedClock()->set({2031, 5, 4, 0});  // the notice's year follows the clock
    pr.p.v.day.set(Value(platform::dateFromYmd(2020, 2, 29)));
    frame::kopf1(pr.p);
    // Columns add up to 80: 12 for the name box, 52 of line, 16 for the date box; 2020-02-29 shows
    // as dd.mm.yy.
    EXPECT_EQ(pr.row(1), "╔═══│ TERV │" + line(52) + "│ 29.02.20 │═══╗");
    EXPECT_EQ(pr.row(2),
              "║" + std::string(32, ' ') + "Titel mit Rand" + std::string(32, ' ') + "║");
    EXPECT_NE(pr.row(3).find("Eine Expertensystem-Anwendungs-Shell. Version 3.01."),
              std::string::npos);
    EXPECT_NE(pr.row(4).find("(C) 1991-2031 TERVAN-Entwickler"), std::string::npos);
    EXPECT_EQ(pr.row(5), "╚" + line(78) + "╝");
    EXPECT_EQ(pr.row(22), "╔" + line(78) + "╗");
    EXPECT_EQ(pr.row(23), "║" + std::string(78, ' ') + "║");
    EXPECT_EQ(pr.row(24), "╚" + line(78) + "╝");
    EXPECT_EQ(pr.row(12), std::string(80, ' '));
    EXPECT_EQ(pr.color(1, 0), "W+/B");
}

TEST_F(Head, Kopf2ShowsTheChainByDepth) {
    struct Case {
        int depth;
        const char* row3;  // from column 1, trailing blanks of the line cut off
    } cases[] = {
        {1, ""},
        {3, "═══│ TERV->A2->CUR │"},
        {10, "═══│ TERV->A2->A3->A4->A5->A6->A7->A8->A9->CUR │"},
        {11, "═══│ TERV->A2->A3->A4->A5->A6->A7->A8->A9->CUR-> ... │"},
    };
    for (const auto& c : cases) {
        pr.p.mt_dbf[0] = "TERV";
        for (int i = 1; i < 12; ++i) pr.p.mt_dbf[size_t(i)] = "A" + std::to_string(i + 1);
        // Depth d shows the first d-1 chain entries and then mtdatei; past depth 10 the chain is
        // cut after A9 and " ..." is appended.
        pr.p.v.mt_nr.set(Value(c.depth));
        pr.p.v.mtdatei.set(Value("CUR"));
        knowledge::kopf2(pr.p);
        std::string expected = c.row3;
        // the rest of the row keeps the double line up to column 78
        int used = int(platform::cp850(std::u8string(expected.begin(), expected.end())).size());
        expected += line(78 - used);
        EXPECT_EQ(pr.row(3, 1, 78), expected) << c.depth;
    }
}

TEST(RightsNotice, NamesTheYearsAndNoCompany) {
    // Only the end year follows the argument; the start year stays 1991.
    EXPECT_EQ(frame::rightsNotice(2026), "(C) 1991-2026 TERVAN-Entwickler");
}

}  // namespace

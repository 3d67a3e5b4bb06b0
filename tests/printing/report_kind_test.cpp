// Tests that every place which counts or names the report kinds follows their one list: the
// report menu and the format menu (one item per kind, in order, under its letter), the
// delivered printer setup (record n for kind n, with the kind's format table, which is
// delivered too) and the browse title of each kind's format table.
#include "printing/report_kind.h"

#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/workarea.h"
#include "printing/drbrowse.h"
#include "tests/printing/prman_fixture.h"

namespace {

using platform::Value;
using printing::kReportKinds;

class ReportKinds : public prman_test::PrmanTest {};

TEST_F(ReportKinds, EachMenuHasOneItemPerKindUnderItsLetter) {
    const std::vector<std::string>* menus[] = {&p->menus.adruck, &p->menus.adrdat};
    for (const std::vector<std::string>* items : menus) {
        ASSERT_EQ(items->size(), kReportKinds.size());
        for (size_t i = 0; i < kReportKinds.size(); ++i)
            EXPECT_EQ((*items)[i].substr(0, 11),
                      std::string(1, kReportKinds[i].letter) + "-Gutachten")
                << (*items)[i];
    }
}

TEST_F(ReportKinds, DeliveredPrinterSetupHasTheRecordAndFormatTableOfEachKind) {
    select(7);
    platform::ordlistclear(*rt);
    ASSERT_EQ(platform::reccount(*rt), long(kReportKinds.size()));
    for (const printing::ReportKindInfo& k : kReportKinds) {
        SCOPED_TRACE(k.letter);
        platform::dbgoto(*rt, int(k.kind));
        EXPECT_EQ(platform::fieldget(*rt, "P_NR"), Value(int(k.kind)));
        EXPECT_EQ(platform::trim(platform::fieldget(*rt, "P_FMT").str()), k.format);
        EXPECT_EQ(platform::fieldget(*rt, "P_ART").str()[0], k.letter);
        EXPECT_TRUE(platform::file(*rt, std::string(k.format) + ".OMB"));
    }
}

TEST_F(ReportKinds, TheFormatTableOfEachKindHasItsTitle) {
    for (const printing::ReportKindInfo& k : kReportKinds) {
        SCOPED_TRACE(k.letter);
        p->v.mp_fmt.set(Value(k.format));
        select(6);
        platform::dbusearea(*rt, false, std::string(k.format) + ".OMB");
        ASSERT_TRUE(runUntilWait(
            [](frame::Program& pr) { printing::drbrowse(pr, printing::browse_kind::Format); }, {}));
        std::string title = std::string(" > ") + k.letter + " - G U T A C H T E N K O P F < ";
        EXPECT_NE(row(6).find(title), std::string::npos) << row(6);
    }
}

}  // namespace

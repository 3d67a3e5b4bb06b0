// Tests of filter and locate with conditions held in text.
#include "platform/workarea_expr.h"

#include "platform/workarea.h"
#include "tests/support/tabletest.h"

using namespace platform;
using namespace tabletest;

namespace {

class WorkareaExpr : public support::InWorkDir {
  protected:
    void SetUp() override {
        programSettings(rt);
        // The field lookup is set to the work areas before the table is built, so the conditions
        // below can refer to NR, OK and NAME.
        rt.fields = &rt.areas;
        makeKb(rt, 6);
    }
    // Walks from the top to eof, so only records that pass the current filter are collected.
    std::vector<long> visible() {
        std::vector<long> recs;
        for (dbgotop(rt); !eof(rt); dbskip(rt)) recs.push_back(recno(rt));
        return recs;
    }
    support::QuietRuntime rt;
};

TEST_F(WorkareaExpr, FilterTextHidesRecordsAndCanBeCleared) {
    // Of the six records, only 4 and 6 pass both parts of the condition. dbfilter gives the text
    // back exactly as it was set.
    dbsetfilte(rt, "NR > 2 .AND. OK");
    EXPECT_EQ(visible(), (std::vector<long>{4, 6}));
    EXPECT_EQ(dbfilter(rt), "NR > 2 .AND. OK");
    dbclearfilter(rt);
    EXPECT_EQ(visible().size(), 6u);
}

TEST_F(WorkareaExpr, LocateFindsTheFirstMatchOrEndsAtEof) {
    dblocate(rt, "NAME = 'name5'");
    EXPECT_TRUE(found(rt));
    EXPECT_EQ(recno(rt), 5);
    // No record holds exactly 'name', so the search runs off the end: found is false and eof is
    // true.
    dblocate(rt, "NAME == 'name'");
    EXPECT_FALSE(found(rt));
    EXPECT_TRUE(eof(rt));
}

TEST_F(WorkareaExpr, ABadConditionIsReportedAndMatchesNothing) {
    int calls = 0;
    // The error block counts its calls and returns false. The incomplete condition "NR >" reaches
    // it at least once, and locate finds nothing.
    rt.err.errorblock([&](ErrorInfo&) {
        ++calls;
        return Value(false);
    });
    dblocate(rt, "NR >");
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(found(rt));
}

}  // namespace

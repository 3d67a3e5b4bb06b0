// Tests of the order of the report-head format tables: a head left out of order by a browse
// whose program was killed before its re-sort is put back in order by the next start's
// reorganisation.
#include "frame/formats.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/workarea.h"
#include "tests/frame/datadir.h"

namespace {

using namespace platform;
using datadir::Process;

// (STATUS, ZEILE) of the records of a table, in the order of the records.
std::vector<std::pair<int, int>> statusAndRow(const std::string& table) {
    Process pr;
    dbusearea(*pr.rt, false, table);
    std::vector<std::pair<int, int>> out;
    for (dbgotop(*pr.rt); !eof(*pr.rt); dbskip(*pr.rt))
        out.emplace_back(int(fieldget(*pr.rt, "STATUS").number()),
                         int(fieldget(*pr.rt, "ZEILE").number()));
    return out;
}

// The row of a record changed as the browse writes it, and the program killed before the
// browse ended (the clean-end flag stays false): the head would print its title below the
// lines that follow it, across a page end.
void rowChangedThenKilled(const std::string& table, long recno, int zeile) {
    Process pr;
    dbusearea(*pr.rt, false, table);
    dbgoto(*pr.rt, recno);
    fieldput(*pr.rt, "ZEILE", Value(zeile));
    dbcloseall(*pr.rt);
    datadir::setMem("udat.mem", "MFOK", Value(false));
}

using Formats = datadir::InDataCopy;

TEST_F(Formats, StartAfterAKilledBrowseSortsTheHeads) {
    // GAFMT as delivered: the title G U T A C H T E N is record 4, at row 10, before rows 11 to 13.
    rowChangedThenKilled("gafmt.omb", 4, 20);
    rowChangedThenKilled("gcfmt.omb", 1, 30);
    ASSERT_NE(statusAndRow("gafmt.omb")[3], std::make_pair(1, 11)) << "out of order before";
    Process next;
    next.start();
    dbcloseall(*next.rt);
    for (const char* table : {"gafmt.omb", "gbfmt.omb", "gcfmt.omb"}) {
        SCOPED_TRACE(table);
        auto rows = statusAndRow(table);
        ASSERT_FALSE(rows.empty());
        for (size_t i = 1; i < rows.size(); ++i) {
            auto [s0, z0] = rows[i - 1];
            auto [s1, z1] = rows[i];
            EXPECT_TRUE(s0 > s1 || (s0 == s1 && z0 <= z1)) << "record " << i + 1;
        }
    }
    EXPECT_EQ(statusAndRow("gafmt.omb")[6], std::make_pair(1, 20)) << "the title after row 13";
    EXPECT_FALSE(std::filesystem::exists("drdat.neu.dbf"));
}

}  // namespace

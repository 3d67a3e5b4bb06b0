// Tests of the index unit: key order, seek, maintenance, and the file check.
#include "platform/index.h"

#include "tests/support/tabletest.h"

using namespace platform;

namespace {

// Fixture for the index tests: fs carries every write and read of the table and index files,
// makeTable builds a small table, and order reads an index back in key order.
class Index : public support::InWorkDir {
  protected:
    FileSystem fs;
    CivilTime today;

    // t.dbf with N N8,2 / C C4 / D D and the given rows.
    void makeTable(const std::vector<std::tuple<double, std::string, long>>& rows) {
        // The field widths set the offsets used below: byte 0 of each record stays a space, N
        // fills bytes 1 to 8, C bytes 9 to 12 and D bytes 13 to 20.
        dbf::Writer w(fs, "t.dbf", "", {{"N", 'N', 8, 2}, {"C", 'C', 4, 0}, {"D", 'D', 8, 0}},
                      today);
        std::vector<char> rec(w.recordLength(), ' ');
        for (const auto& [n, c, d] : rows) {
            dbf::encode(w.fields()[0], Value(n), &rec[1], "t.dbf");
            dbf::encode(w.fields()[1], Value(c), &rec[9], "t.dbf");
            // d is a day number given to Date; a row with 0 is the one the date case expects to
            // sort first as the empty date.
            dbf::encode(w.fields()[2], Value(Date{d}), &rec[13], "t.dbf");
            w.add(rec.data());
        }
        // finish completes the file before the tests open it with dbf::Table.
        w.finish();
    }
    static std::vector<uint32_t> order(const index::Index& ix) {
        std::vector<uint32_t> out;
        // Position i in key order maps to a record number; the expectations count records from 1.
        for (size_t i = 0; i < ix.size(); ++i) out.push_back(ix.recnoAt(i));
        return out;
    }
};

TEST_F(Index, KeyOrderForEachKeyType) {
    makeTable({{2.5, "b", 2460001},
               {-10, "ab", 2460000},
               {0, "B", 0},
               {-0.5, "a", 2459999},
               {2.5, "a", 1}});
    dbf::Table t(fs, "t.dbf");
    struct Case {
        int field;
        std::vector<uint32_t> order;
    } cases[] = {
        {0, {2, 4, 3, 1, 5}},  // -10, -0.5, 0, 2.5, 2.5 (equal keys in record order)
        {1, {3, 4, 5, 2, 1}},  // "B", "a", "a", "ab", "b" (bytes)
        {2, {3, 5, 4, 2, 1}},  // empty date first
    };
    for (const auto& c : cases) {
        // Each case builds t.idx over a different field and then checks the fresh index against
        // the table.
        index::Index ix("t.idx", t, c.field);
        EXPECT_EQ(order(ix), c.order) << c.field;
        EXPECT_EQ(ix.check(t), index::Status::Ok);
    }
}

TEST_F(Index, SeekFindsFirstMatchAndLeadingText) {
    makeTable({{3, "abc", 0}, {1, "abd", 0}, {3, "b", 0}});
    dbf::Table t(fs, "t.dbf");
    index::Index num("n.idx", t, 0), text("c.idx", t, 1);
    // The sorted numeric keys are 1 (record 2), 3 (record 1) and 3 (record 3), so the first 3
    // found is record 1.
    EXPECT_EQ(num.recnoAt(num.seek(Value(3.0))), 1u);
    EXPECT_EQ(num.seek(Value(2.0)), num.size());
    // Text seek matches a leading part: "ab" reaches "abc" of record 1, and the empty string
    // matches the first key.
    EXPECT_EQ(text.recnoAt(text.seek(Value("ab"))), 1u);
    EXPECT_EQ(text.recnoAt(text.seek(Value("abd"))), 2u);
    EXPECT_EQ(text.seek(Value("abx")), text.size());
    EXPECT_EQ(text.recnoAt(text.seek(Value(""))), 1u);
    EXPECT_THROW(num.seek(Value("3")), Fault);
}

TEST_F(Index, SaveLoadAndMaintenance) {
    makeTable({{5, "e", 0}, {1, "a", 0}});
    {
        dbf::Table t(fs, "t.dbf");
        index::Index ix("t.idx", t, 0);
        ix.save(fs, t);
        EXPECT_FALSE(ix.dirty());
        // The new record is 3 with N 3, and record 1 then drops from 5 to 0, so the keys 0, 1, 3
        // fall in record order.
        uint32_t r = t.appendBlank();
        t.setValue(r, 0, Value(3.0));
        ix.added(t, r);
        t.setValue(1, 0, Value(0.0));
        ix.changed(t, 1);
        EXPECT_EQ(order(ix), (std::vector<uint32_t>{1, 2, 3}));
        EXPECT_EQ(ix.check(t), index::Status::Ok);
        t.flush();
        index::Status st;
        EXPECT_NE(index::Index::load(fs, "t.idx", t, st), nullptr);
        EXPECT_EQ(st, index::Status::Stale);  // the file was saved before the changes
        ix.save(fs, t);
        auto loaded = index::Index::load(fs, "t.idx", t, st);
        EXPECT_EQ(st, index::Status::Ok);
        EXPECT_EQ(order(*loaded), (std::vector<uint32_t>{1, 2, 3}));
    }
    // The inner block has closed the first table and index before this table is opened.
    dbf::Table t(fs, "t.dbf");
    index::Status st;
    EXPECT_EQ(index::Index::load(fs, "none.idx", t, st), nullptr);
    EXPECT_EQ(st, index::Status::Missing);
}

// A save that fails on a full disk keeps the old index file and leaves no temporary file.
TEST_F(Index, FailedSaveLeavesNoTemporaryFile) {
    makeTable({{5, "e", 0}, {1, "a", 0}});
    dbf::Table t(fs, "t.dbf");
    index::Index ix("t.idx", t, 0);
    ix.save(fs, t);
    std::string before = support::slurp("t.idx");
    // ok is how many mutations may succeed before the next one fails, so each pass breaks save at
    // a later step.
    for (long ok = 0; ok < 4; ++ok) {
        fs.failAfter(fs.mutations() + ok);
        EXPECT_THROW(ix.save(fs, t), Fault) << ok;
        fs.failAfter(-1);
        EXPECT_FALSE(std::filesystem::exists("t.idx.tvtmp")) << ok;
        EXPECT_EQ(support::slurp("t.idx"), before) << ok;
    }
}

}  // namespace

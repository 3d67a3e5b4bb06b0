// Tests of the dbf unit: bytes on disk, field codec, damaged files.
#include "platform/dbf.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/dates.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;

namespace {

class Dbf : public support::InWorkDir {
  protected:
    FileSystem fs;
    CivilTime today{2026, 12, 13, 0};

    // A table t.dbf with NR N5, NAME C8, TEXT M and two records, the first with a memo text.
    void makeTable() {
        dbf::Writer w(fs, "t.dbf", "t.dbt",
                      {{"nr", 'N', 5, 0}, {"Name", 'C', 8, 0}, {"TEXT", 'M', 10, 0}}, today);
        std::string rec(w.recordLength(), ' ');
        std::memcpy(&rec[1], "   42", 5);
        std::memcpy(&rec[6], "Anna    ", 8);
        std::string ref = w.addMemo("hello");
        std::memcpy(&rec[14], ref.data(), 10);
        w.add(rec.data());
        rec[0] = '*';
        std::memcpy(&rec[14], "          ", 10);
        w.add(rec.data());
        w.finish();
    }
};

TEST_F(Dbf, WriterLaysOutHeaderRecordsAndMemoBlocks) {
    makeTable();
    std::string d = slurp("t.dbf"), m = slurp("t.dbt");
    EXPECT_EQ(uint8_t(d[0]), 0x83);                           // version with memo
    EXPECT_EQ(std::string(d.data() + 1, 3), "\x7e\x0c\x0d");  // 126 (2026), 12, 13
    EXPECT_EQ(d[4], 2);                                       // record count
    EXPECT_EQ(uint8_t(d[8]) | uint8_t(d[9]) << 8, 32 + 3 * 32 + 1);
    EXPECT_EQ(uint8_t(d[10]), 1 + 5 + 8 + 10);
    EXPECT_EQ(d[29], 0x02);  // language driver: code page 850
    EXPECT_EQ(std::string(d.data() + 32, 3), std::string("NR\0", 3));
    EXPECT_EQ(d[32 + 11], 'N');
    EXPECT_EQ(d[32 + 32 * 3], '\x0D');
    size_t first = 32 + 3 * 32 + 1;
    EXPECT_EQ(d.substr(first, 24), "    42Anna             1");
    EXPECT_EQ(d[first + 24], '*');
    EXPECT_EQ(d.size(), first + 2 * 24 + 1);
    EXPECT_EQ(d.back(), '\x1A');
    ASSERT_EQ(m.size(), 1024u);
    EXPECT_EQ(m[0], 2);  // next free block
    EXPECT_EQ(m.substr(512, 7), "hello\x1A\x1A");
}

TEST_F(Dbf, TableReadsWritesAndAppends) {
    makeTable();
    {
        dbf::Table t(fs, "t.dbf");
        ASSERT_EQ(t.count(), 2u);
        EXPECT_EQ(t.fieldIndex("name"), 1);
        EXPECT_EQ(t.value(1, 0), Value(42.0));
        EXPECT_EQ(t.value(1, 2), Value("hello"));
        EXPECT_TRUE(t.deleted(2));
        uint32_t r = t.appendBlank();
        t.setValue(r, 0, Value(-7.0));
        t.setValue(r, 2, Value(std::string(700, 'x')));
        t.commit();
    }
    dbf::Table t(fs, "t.dbf");
    EXPECT_EQ(t.count(), 3u);
    EXPECT_EQ(t.value(3, 0), Value(-7.0));
    EXPECT_EQ(t.value(3, 2), Value(std::string(700, 'x')));
    EXPECT_EQ(t.memoNextFree(), 4u);  // block 1 "hello", blocks 2-3 the 700 bytes
    EXPECT_EQ(slurp("t.dbf").size(), t.expectedSize());
}

TEST_F(Dbf, FieldCodecCases) {
    struct Case {
        dbf::FieldDef def;
        Value v;
        const char* bytes;
    } cases[] = {
        {{"N", 'N', 5, 0}, Value(42.0), "   42"},
        {{"N", 'N', 8, 2}, Value(-3.5), "   -3.50"},
        {{"N", 'N', 3, 0}, Value(0.0), "  0"},
        {{"N", 'N', 3, 0}, Value(-0.0), " -0"},
        {{"N", 'N', 5, 0}, Value(99999.0), "99999"},
        {{"N", 'N', 6, 0}, Value(-12345.0), "-12345"},
        {{"N", 'N', 7, 2}, Value(1234.0), "1234.00"},
        {{"N", 'N', 7, 2}, Value(-7.0), "  -7.00"},
        {{"N", 'N', 19, 0}, Value(999999999999999.0), "    999999999999999"},
        {{"N", 'N', 19, 0}, Value(1e15), "   1000000000000000"},
        {{"N", 'N', 6, 1}, Value(2.5), "   2.5"},
        {{"C", 'C', 4, 0}, Value("ab  "), "ab  "},
        {{"L", 'L', 1, 0}, Value(true), "T"},
        {{"L", 'L', 1, 0}, Value(false), "F"},
        {{"D", 'D', 8, 0}, Value(dateFromYmd(2024, 2, 29)), "20240229"},
        {{"D", 'D', 8, 0}, Value(Date{}), "        "},
    };
    for (const auto& c : cases) {
        dbf::Field f;
        static_cast<dbf::FieldDef&>(f) = c.def;
        char out[32] = {};
        dbf::encode(f, c.v, out, "x");
        EXPECT_EQ(std::string(out, size_t(f.len)), c.bytes) << c.def.name << c.bytes;
        EXPECT_EQ(dbf::decode(f, c.bytes), c.v) << c.bytes;
    }
    dbf::Field f;
    f.type = 'C';
    f.len = 2;
    char out[4];
    dbf::encode(f, Value("abcd"), out, "x");
    EXPECT_EQ(std::string(out, 2), "ab");
    f.len = 4;
    dbf::encode(f, Value("ab"), out, "x");
    EXPECT_EQ(std::string(out, 4), "ab  ");
    EXPECT_EQ(dateFromYmd(2000, 1, 1).day, 2451545);
}

// Numbers are written as printf's "%*.*f" writes them, whole ones without printf.
TEST_F(Dbf, NumbersAreWrittenAsPrintfWritesThem) {
    struct Case {
        double v;
        int len, dec;
    } cases[] = {{0, 3, 0},      {-0.0, 3, 0},  {42, 5, 0},    {-42, 5, 0},
                 {7, 8, 3},      {-7, 6, 2},    {0.5, 3, 0},   {2.5, 3, 0},
                 {-3.5, 8, 2},   {1.005, 6, 2}, {1e15, 20, 0}, {999999999999999, 15, 0},
                 {-1e13, 20, 4}, {12, 2, 0}};
    for (const auto& c : cases) {
        dbf::Field f;
        static_cast<dbf::FieldDef&>(f) = {"N", 'N', c.len, c.dec};
        char want[64], out[32] = {};
        std::snprintf(want, sizeof want, "%*.*f", c.len, c.dec, c.v);
        dbf::encode(f, Value(c.v), out, "x");
        EXPECT_EQ(std::string(out, size_t(c.len)), want) << c.v << " " << c.len << "." << c.dec;
    }
}

TEST_F(Dbf, RefusedValuesRaiseDataType) {
    struct Case {
        dbf::FieldDef def;
        Value v;
    } cases[] = {{{"N", 'N', 3, 0}, Value(1234.0)}, {{"N", 'N', 3, 0}, Value(-100.0)},
                 {{"N", 'N', 4, 1}, Value(100.0)},  {{"N", 'N', 5, 0}, Value("1")},
                 {{"C", 'C', 5, 0}, Value(1.0)},    {{"L", 'L', 1, 0}, Value("T")},
                 {{"D", 'D', 8, 0}, Value(3.0)}};
    for (const auto& c : cases) {
        dbf::Field f;
        static_cast<dbf::FieldDef&>(f) = c.def;
        char out[16];
        try {
            dbf::encode(f, c.v, out, "x.dbf");
            ADD_FAILURE() << "accepted " << c.def.type;
        } catch (const Fault& e) {
            EXPECT_EQ(e.info.gencode, eg::DataType);
        }
    }
}

TEST_F(Dbf, BadStructuresAreRefused) {
    std::vector<std::vector<dbf::FieldDef>> bad = {
        {},
        {{"1X", 'C', 5, 0}},
        {{"TOOLONGNAME", 'C', 5, 0}},
        {{"A", 'X', 5, 0}},
        {{"A", 'C', 0, 0}},
        {{"A", 'N', 5, 4}},
        {{"A", 'C', 5, 0}, {"a", 'N', 3, 0}},
    };
    for (const auto& defs : bad) {
        EXPECT_THROW(dbf::normalize(defs, "x.dbf"), Fault) << defs.size();
    }
    auto ok = dbf::normalize({{"a", 'm', 4, 2}, {"b", 'L', 5, 0}}, "x");
    EXPECT_EQ(ok[0].name, "A");
    EXPECT_EQ(ok[0].type, 'M');
    EXPECT_EQ(ok[0].len, 10);
    EXPECT_EQ(ok[1].len, 1);
}

// Each damage gives eg::Corruption (or eg::Open for a missing memo file) naming the file,
// and the files stay as they were.
TEST_F(Dbf, DamagedFilesRaiseTheirError) {
    size_t rec1 = 32 + 3 * 32 + 1;
    struct Case {
        const char* what;
        std::function<void(std::string& dbf, std::string& dbt)> damage;
        int gencode;
        const char* file;
        bool onRead;  // the damage shows when the memo text is read, not at open
    } cases[] = {
        {"truncated header", [](std::string& d, std::string&) { d.resize(20); }, eg::Corruption,
         "t.dbf", false},
        {"version byte", [](std::string& d, std::string&) { d[0] = 0x30; }, eg::Corruption, "t.dbf",
         false},
        {"count beyond size", [](std::string& d, std::string&) { d[4] = 9; }, eg::Corruption,
         "t.dbf", false},
        {"header length",
         [](std::string& d, std::string&) {
             d[8] = 0x7f;
             d[9] = 0x7f;
         },
         eg::Corruption, "t.dbf", false},
        {"header length small",
         [](std::string& d, std::string&) {
             d[8] = 40;
             d[9] = 0;
         },
         eg::Corruption, "t.dbf", false},
        {"unknown field type", [](std::string& d, std::string&) { d[32 + 32 + 11] = 'X'; },
         eg::Corruption, "t.dbf", false},
        {"record length", [](std::string& d, std::string&) { d[10] = 30; }, eg::Corruption, "t.dbf",
         false},
        {"no terminator", [](std::string& d, std::string&) { d[32 + 96] = 'A'; }, eg::Corruption,
         "t.dbf", false},
        {"memo beyond file",
         [=](std::string& d, std::string&) { std::memcpy(&d[rec1 + 14], "       900", 10); },
         eg::Corruption, "t.dbt", true},
        {"bad memo reference",
         [=](std::string& d, std::string&) { std::memcpy(&d[rec1 + 14], "      1x1 ", 10); },
         eg::Corruption, "t.dbf", true},
        {"memo without end",
         [](std::string&, std::string& m) {
             m.resize(520);
             m[517] = 'x';
             m[518] = 'x';
         },
         eg::Corruption, "t.dbt", true},
        {"truncated memo header", [](std::string&, std::string& m) { m.resize(100); },
         eg::Corruption, "t.dbt", false},
        {"missing memo file", [](std::string&, std::string& m) { m = "<gone>"; }, eg::Open, "t.dbt",
         false},
    };
    for (const auto& c : cases) {
        makeTable();
        std::string d = slurp("t.dbf"), m = slurp("t.dbt");
        c.damage(d, m);
        spit("t.dbf", d);
        if (m == "<gone>")
            std::filesystem::remove("t.dbt");
        else
            spit("t.dbt", m);
        try {
            dbf::Table t(fs, "t.dbf");
            EXPECT_TRUE(c.onRead) << c.what << ": opened";
            t.value(1, 2);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Fault& f) {
            EXPECT_EQ(f.info.gencode, c.gencode) << c.what;
            EXPECT_EQ(f.info.filename, c.file) << c.what;
            EXPECT_FALSE(f.info.descriptio.empty()) << c.what;
        }
        EXPECT_EQ(slurp("t.dbf"), d) << c.what << ": table file changed";
        if (m != "<gone>") {
            EXPECT_EQ(slurp("t.dbt"), m) << c.what << ": memo file changed";
        }
    }
}

TEST_F(Dbf, OffsetIsNamedInTheDescription) {
    makeTable();
    std::string d = slurp("t.dbf");
    d[4] = 9;
    spit("t.dbf", d);
    try {
        dbf::Table t(fs, "t.dbf");
        FAIL();
    } catch (const Fault& f) {
        EXPECT_NE(f.info.descriptio.find("Stelle 4"), std::string::npos) << f.info.descriptio;
    }
}

TEST_F(Dbf, MemoTextWithEndByteIsRefused) {
    makeTable();
    dbf::Table t(fs, "t.dbf");
    try {
        t.setValue(1, 2,
                   Value("a\x1A"
                         "b"));
        FAIL();
    } catch (const Fault& f) {
        EXPECT_EQ(f.info.gencode, eg::DataType);
    }
    EXPECT_FALSE(t.failed());
    EXPECT_EQ(t.value(1, 2), Value("hello"));
}

// A record view reads each text as the table reads it, whatever its size and wherever its end
// mark lies (in its first block or later), up to the last record; a blank reference and block
// 0 read as no text.
TEST_F(Dbf, RecordViewReadsTextsOfEverySizeAsTheTable) {
    std::vector<size_t> sizes = {0, 1, 509, 510, 511, 512, 1021, 1022, 70000, 3};
    {
        dbf::Writer w(fs, "v.dbf", "v.dbt", {{"TEXT", 'M', 10, 0}, {"OK", 'L', 1, 0}}, today);
        std::string rec(w.recordLength(), ' ');
        for (size_t n : sizes) {
            std::string ref = w.addMemo(std::string(n, char('a' + n % 26)));
            std::memcpy(&rec[1], ref.data(), 10);
            rec[11] = n % 2 ? 'T' : 'f';
            w.add(rec.data());
        }
        w.finish();
    }
    dbf::Table t(fs, "v.dbf", true);
    std::string buf;
    for (uint32_t r = 1; r <= t.count(); ++r) {
        dbf::RecordView v(t, r);
        EXPECT_EQ(v.memo(0, buf), t.value(r, 0).str()) << r;
        EXPECT_EQ(v.memo(0, buf).size(), sizes[r - 1]) << r;
        EXPECT_EQ(v.noMemo(0), sizes[r - 1] == 0) << r;
        EXPECT_EQ(v.logical(1), t.value(r, 1).logical()) << r;
    }
}

// Memo references as other programs write them, and damaged ones, read through a record view.
TEST_F(Dbf, RecordViewReadsMemoReferencesOrReportsThemDamaged) {
    struct Case {
        std::string ref;   // 10 bytes
        const char* text;  // nullptr: damaged, reported naming the table
    } cases[] = {
        {"         1", "hello"}, {"0000000001", "hello"},
        {"          ", ""},      {std::string(10, '\0'), ""},
        {"         0", ""},      {" 0 0 0 0 0", ""},
        {"      1x1 ", nullptr}, {"1         ", nullptr},
        {"        -1", nullptr}, {std::string(9, '\0') + "1", nullptr},
        {"  00000001", "hello"}, {"        01", "hello"},
        {"       1:1", nullptr}, {"  0000/001", nullptr},
    };
    for (const auto& c : cases) {
        makeTable();
        std::string d = slurp("t.dbf");
        std::memcpy(&d[32 + 3 * 32 + 1 + 14], c.ref.data(), 10);
        spit("t.dbf", d);
        dbf::Table t(fs, "t.dbf", true);
        std::string buf;
        try {
            std::string_view got = dbf::RecordView(t, 1).memo(2, buf);
            EXPECT_EQ(got, c.text ? c.text : "<damaged>") << c.ref;
        } catch (const Fault& f) {
            EXPECT_EQ(c.text, nullptr) << c.ref;
            EXPECT_EQ(f.info.gencode, eg::Corruption) << c.ref;
            EXPECT_EQ(f.info.filename, "t.dbf") << c.ref;
        }
    }
}

}  // namespace

// Texts of every size around the block and read-step boundaries, copied from one memo file to
// another as blocks: the copy reads as the original and its memo file holds the same bytes
// as one written text by text, with nothing of the old file's padding.
namespace {

// A text copied by the writer, whose memo buffer is checked after the copy.
std::string copied(dbf::Writer& w, const dbf::Table& source, const char* ref) {
    std::string out = w.copyMemo(source, ref);
    EXPECT_EQ(w.checkBuffer(), "");
    return out;
}

}  // namespace

TEST_F(Dbf, CopiedMemoTextsMatchTextsWrittenOneByOne) {
    std::vector<size_t> sizes = {0, 1, 509, 510, 511, 512, 1021, 1022, 1535, 4000, 40000, 70000};
    std::vector<dbf::FieldDef> defs = {{"TEXT", 'M', 10, 0}};
    auto text = [](size_t n) {
        std::string s(n, ' ');
        for (size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + n) % 26);
        return s;
    };
    auto write = [&](const char* dbfName, const char* dbtName, auto&& memoOf) {
        dbf::Writer w(fs, dbfName, dbtName, defs, today);
        std::string rec(w.recordLength(), ' ');
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::string ref = memoOf(w, i);
            std::memcpy(&rec[1], ref.data(), 10);
            w.add(rec.data());
        }
        w.finish();
    };
    write("a.dbf", "a.dbt", [&](dbf::Writer& w, size_t i) { return w.addMemo(text(sizes[i])); });
    {  // garbage after every end mark, as other programs leave in a block's padding
        std::string m = slurp("a.dbt");
        for (size_t at = 512; at + 2 < m.size(); ++at)
            if (m[at] == '\x1A' && m[at + 1] == '\x1A' && (at + 2) % 512 != 0) m[at + 2] = 'G';
        spit("a.dbt", m);
    }
    write("b.dbf", "b.dbt", [&](dbf::Writer& w, size_t i) { return w.addMemo(text(sizes[i])); });
    dbf::Table source(fs, "a.dbf", true);
    write("c.dbf", "c.dbt", [&](dbf::Writer& w, size_t i) {
        char ref[32];
        source.readRecord(uint32_t(i + 1), ref);
        return copied(w, source, ref + 1);
    });
    dbf::Table copy(fs, "c.dbf", true);
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(copy.value(uint32_t(i + 1), 0).str(), text(sizes[i])) << sizes[i];
    EXPECT_EQ(slurp("c.dbt"), slurp("b.dbt"));
    EXPECT_EQ(slurp("c.dbf"), slurp("b.dbf"));
}

// A copy reads the source's texts ahead in large pieces; whatever order it takes them in
// (on through the file with texts left out, backward, one text twice, texts larger than one
// read), the new memo file is the one the texts written one by one give.
TEST_F(Dbf, CopiedTextsInAnyOrderMatchTextsWrittenOneByOne) {
    std::vector<size_t> sizes;
    for (size_t i = 0; i < 400; ++i) sizes.push_back(i % 7 == 3 ? 600000 + i : (i * 97) % 1500);
    std::vector<dbf::FieldDef> defs = {{"TEXT", 'M', 10, 0}};
    auto text = [](size_t n) {
        std::string s(n, ' ');
        for (size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + n) % 26);
        return s;
    };
    auto write = [&](const std::string& name, const std::vector<size_t>& order, auto&& memoOf) {
        dbf::Writer w(fs, name + ".dbf", name + ".dbt", defs, today);
        std::string rec(w.recordLength(), ' ');
        for (size_t i : order) {
            std::memcpy(&rec[1], memoOf(w, i).data(), 10);
            w.add(rec.data());
        }
        w.finish();
    };
    std::vector<size_t> all(sizes.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    write("a", all, [&](dbf::Writer& w, size_t i) { return w.addMemo(text(sizes[i])); });
    std::vector<size_t> leftOut, backward(all.rbegin(), all.rend()), twice = {5, 5, 6, 4, 4};
    for (size_t i : all)
        if (i % 10 != 0 && i % 10 != 4) leftOut.push_back(i);
    dbf::Table source(fs, "a.dbf", true);
    for (const auto& order : {all, leftOut, backward, twice}) {
        write("b", order, [&](dbf::Writer& w, size_t i) { return w.addMemo(text(sizes[i])); });
        write("c", order, [&](dbf::Writer& w, size_t i) {
            return copied(w, source, source.recordAt(uint32_t(i + 1)) + 1);
        });
        EXPECT_EQ(slurp("c.dbt"), slurp("b.dbt")) << order.size() << " texts from " << order[0];
        EXPECT_EQ(slurp("c.dbf"), slurp("b.dbf"));
    }
}

// Another program may end a text with one end mark, so that a text of 511 bytes fills one
// block and the next text starts in the block after it. The copy gives the first text the two
// blocks its two end marks need, and still copies the next one whole.
TEST_F(Dbf, TextsPackedTighterThanOursAreCopiedWhole) {
    std::vector<dbf::FieldDef> defs = {{"TEXT", 'M', 10, 0}};
    {
        dbf::Writer w(fs, "a.dbf", "a.dbt", defs, today);
        std::string rec(w.recordLength(), ' ');
        for (const char* ref : {"         1", "         2"}) {
            std::memcpy(&rec[1], ref, 10);
            w.add(rec.data());
        }
        w.finish();
    }
    std::string first(511, 'x'), second = "the next text";
    std::string m = slurp("a.dbt").substr(0, 512) + first + '\x1A' + second + '\x1A';
    m[0] = 3;  // the next free block
    spit("a.dbt", m);
    dbf::Table source(fs, "a.dbf", true);
    dbf::Writer w(fs, "c.dbf", "c.dbt", defs, today);
    EXPECT_EQ(copied(w, source, source.recordAt(1) + 1), "         1");
    EXPECT_EQ(copied(w, source, source.recordAt(2) + 1), "         3");
    std::string rec(w.recordLength(), ' ');
    w.add(rec.data());
    w.finish();
    std::string c = slurp("c.dbt");
    ASSERT_EQ(c.size(), 4u * 512);
    EXPECT_EQ(c.substr(512, 513), first + "\x1A\x1A");
    EXPECT_EQ(c.substr(1536, 15), second + "\x1A\x1A");
}

TEST_F(Dbf, CopyingATextWithoutEndMarkIsCorruptionOfTheMemoFile) {
    makeTable();
    std::string m = slurp("t.dbt");
    m.resize(520);
    m[517] = m[518] = 'x';
    spit("t.dbt", m);
    dbf::Table source(fs, "t.dbf", true);
    char rec[32];
    source.readRecord(1, rec);
    dbf::Writer w(fs, "c.dbf", "c.dbt", source.structure(), today);
    try {
        w.copyMemo(source, rec + 14);
        FAIL() << "copied";
    } catch (const Fault& f) {
        EXPECT_EQ(f.info.gencode, eg::Corruption);
        EXPECT_EQ(f.info.filename, "t.dbt");
    }
}

// A large new table is synced beside its writing; a failure of such a sync is reported by
// finish even though the last sync succeeds (the system reports a lost write-back only once).
TEST_F(Dbf, ASyncBesideTheWritingThatFailsFailsTheFinish) {
    std::string text(64 * 1024, 'x');
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        fs.failSyncsBeside(failing);
        dbf::Writer w(fs, "big.dbf", "big.dbt", {{"TEXT", 'M', 10, 0}}, today);
        std::string rec(w.recordLength(), ' ');
        size_t records = 2 * EarlySync::kBatch / text.size() + 1;
        for (size_t i = 0; i < records; ++i) {
            std::memcpy(&rec[1], w.addMemo(text).data(), 10);
            w.add(rec.data());
        }
        if (!failing) {
            w.finish();
            EXPECT_EQ(dbf::Table(fs, "big.dbf", true).count(), records);
            continue;
        }
        try {
            w.finish();
            FAIL() << "finished";
        } catch (const Fault& f) {
            EXPECT_EQ(f.info.gencode, eg::Write);
            EXPECT_EQ(f.info.filename, "big.dbt");
            EXPECT_EQ(f.err, EIO);
        }
    }
}

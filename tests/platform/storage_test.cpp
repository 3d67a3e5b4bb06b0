// Tests of what reaches the disk and when: damaged memo headers and record counts are refused
// before anything is written, finished operations are in the file at once, appends never
// leave an uncounted record, missing files are named, and reads sized to the access return
// the bytes of the file.
#include <cstring>
#include <functional>
#include <random>

#include "platform/dbf.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/workarea.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;

namespace {

constexpr size_t kHead = 32 + 5 * 32 + 1;  // kb.dbf: five fields
constexpr size_t kRec = 1 + 5 + 10 + 1 + 8 + 10;

class Storage : public tabletest::RecordingErrors {
  protected:
    static void clearDir() {
        for (const auto& e : std::filesystem::directory_iterator("."))
            std::filesystem::remove(e.path());
    }
    // kb with `n` records, closed.
    void makeKb(int n) {
        tabletest::makeKb(rt, n);
        dbcloseall(rt);
    }
    // The record count in the header of a table file's bytes.
    static uint32_t countOf(const std::string& d) {
        uint32_t n = 0;
        std::memcpy(&n, d.data() + 4, 4);
        return n;
    }
    static void setCount(std::string& d, uint32_t n) { std::memcpy(&d[4], &n, 4); }
    // Opens kb.dbf with a fresh runtime and returns the first error's gencode and file, or
    // (0, "") when it opened and every field of every record could be read.
    static std::pair<int, std::string> openAndRead(const char* table = "kb") {
        support::QuietRuntime other;
        tabletest::programSettings(other);
        other.set.deletedHidden = false;
        std::pair<int, std::string> first{0, ""};
        other.err.errorblock([&](ErrorInfo& e) {
            if (first.first == 0) first = {e.gencode, e.filename};
            return Value(false);
        });
        dbusearea(other, false, table);
        for (dbgotop(other); used(other) && !eof(other); dbskip(other)) {
            for (int f = 1; f <= fcount(other); ++f) fieldget(other, f);
        }
        return first;
    }
};

// --- damaged memo header -------------------------------------------------------------------

// A next free block of 0 or past the end of the memo file is damage, named at the open, and
// neither file is touched; one inside the file (a header that lags behind a text written
// just before a crash) is not.
TEST_F(Storage, MemoHeaderNextFreeBlockOutsideTheFileIsRefused) {
    struct Case {
        const char* what;
        std::function<uint32_t(uint32_t blocks)> next;
        bool refused;
    } cases[] = {{"all ones", [](uint32_t) { return 0xFFFFFFFFu; }, true},
                 {"zero", [](uint32_t) { return 0u; }, true},
                 {"one past the end", [](uint32_t b) { return b + 1; }, true},
                 {"at the end", [](uint32_t b) { return b; }, false},
                 {"lagging", [](uint32_t) { return 1u; }, false}};
    for (const auto& c : cases) {
        clearDir();
        errors.clear();
        makeKb(3);
        std::string m = slurp("kb.dbt"), d = slurp("kb.dbf");
        uint32_t next = c.next(uint32_t(m.size() / 512));
        std::memcpy(&m[0], &next, 4);
        spit("kb.dbt", m);
        dbusearea(rt, false, "kb");
        if (used(rt)) {
            dbgoto(rt, 2);
            fieldput(rt, "TEXT", Value("new text"));
            EXPECT_EQ(fieldget(rt, "TEXT").str(), "new text") << c.what;
            EXPECT_EQ(fieldget(rt, "NAME").str(), "name2     ") << c.what;
        }
        dbcloseall(rt);
        if (c.refused) {
            ASSERT_EQ(errors.size(), 1u) << c.what;
            EXPECT_EQ(errors[0].gencode, eg::Corruption) << c.what;
            EXPECT_EQ(errors[0].filename, "kb.dbt") << c.what;
            EXPECT_EQ(slurp("kb.dbt"), m) << c.what << ": memo file written";
            EXPECT_EQ(slurp("kb.dbf"), d) << c.what << ": table file written";
        } else {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << errors[0].descriptio;
            EXPECT_GE(slurp("kb.dbt").size(), m.size() + 512) << c.what;
            EXPECT_EQ(openAndRead(), std::make_pair(0, std::string())) << c.what;
        }
    }
}

TEST_F(Storage, MemoReferencesOfTenDigitsAreReadIn64Bits) {
    makeKb(2);
    std::string d = slurp("kb.dbf");
    // 4294967297 wraps to block 1 in 32 bits: it must read as a block past the file instead.
    std::memcpy(&d[kHead + 2 * kRec - 10], "4294967297", 10);
    spit("kb.dbf", d);
    dbusearea(rt, false, "kb");
    dbgoto(rt, 2);
    EXPECT_EQ(fieldget(rt, "TEXT").str(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Corruption);
    EXPECT_EQ(errors[0].filename, "kb.dbt");
}

// --- record count smaller than the file ----------------------------------------------------

// Whole records beyond the count are damage, refused at the open, so no pack or copy ever
// drops them; a missing end mark or a stray byte or two after it are not.
TEST_F(Storage, RecordsBeyondTheCountAreRefusedBeforeAnyRewrite) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool refused;
    } cases[] = {
        {"count 5 of 15", [](std::string& d) { setCount(d, 5); }, true},
        {"count one short", [](std::string& d) { setCount(d, 14); }, true},
        {"count one short, no end mark",
         [](std::string& d) {
             setCount(d, 14);
             d.pop_back();
         },
         true},
        {"no end mark", [](std::string& d) { d.pop_back(); }, false},
        {"one stray byte", [](std::string& d) { d += 'x'; }, false},
        {"two stray bytes", [](std::string& d) { d += "xy"; }, false},
        {"stray bytes instead of the end mark", [](std::string& d) { d.back() = 'x'; }, false},
        {"an interrupted append behind the end mark",
         [](std::string& d) { d += std::string(kRec - 1, 'z') + '\x1A'; }, false},
    };
    for (const auto& c : cases) {
        clearDir();
        errors.clear();
        makeKb(15);
        std::string d = slurp("kb.dbf"), m = slurp("kb.dbt");
        c.damage(d);
        spit("kb.dbf", d);
        dbusearea(rt, false, "kb");
        dbpack(rt);
        dbcopy(rt, "copy");
        dbcloseall(rt);
        if (c.refused) {
            ASSERT_FALSE(errors.empty()) << c.what;
            EXPECT_EQ(errors[0].gencode, eg::Corruption) << c.what;
            EXPECT_EQ(errors[0].filename, "kb.dbf") << c.what;
            EXPECT_EQ(slurp("kb.dbf"), d) << c.what << ": table rewritten";
            EXPECT_EQ(slurp("kb.dbt"), m) << c.what << ": memo file rewritten";
            EXPECT_FALSE(std::filesystem::exists("copy.dbf")) << c.what;
        } else {
            EXPECT_TRUE(errors.empty()) << c.what << ": " << errors[0].descriptio;
            EXPECT_EQ(countOf(slurp("kb.dbf")), 15u) << c.what;
            EXPECT_EQ(countOf(slurp("copy.dbf")), 15u) << c.what;
        }
    }
}

// Every state an append passes through on its way to the disk opens cleanly: with the disk
// failing at each write in turn, the table afterwards holds the old records or the new one.
TEST_F(Storage, AnAppendNeverLeavesAnUncountedRecordInTheFile) {
    for (long n = 0;; ++n) {
        clearDir();
        makeKb(3);
        bool failed = tabletest::withDiskFailingAfter(n, [](Runtime& w) {
                          dbappend(w);
                          fieldput(w, "NR", Value(4));
                          dbappend(w);
                          fieldput(w, "NR", Value(5));
                          dbcommit(w);
                      }).has_value();
        EXPECT_EQ(openAndRead(), std::make_pair(0, std::string())) << "fault after " << n;
        uint32_t count = countOf(slurp("kb.dbf"));
        EXPECT_TRUE(count >= 3 && count <= 5) << "fault after " << n;
        if (!failed) {
            EXPECT_EQ(count, 5u);
            return;
        }
        ASSERT_LT(n, 100) << "never succeeded";
    }
}

// --- finished operations are in the file ---------------------------------------------------

// After each operation, once the program waits for a key, and before any commit or close, a
// second independent open (as after a kill) sees its result.
TEST_F(Storage, EveryFinishedWriteIsInTheFileWhenTheProgramWaitsForAKey) {
    struct Case {
        const char* what;
        std::function<void(Runtime&)> op;
        std::function<bool(Runtime&)> seen;  // evaluated in a fresh runtime on the files
    } cases[] = {
        {"replace a number", [](Runtime& r) { fieldput(r, "NR", Value(77)); },
         [](Runtime& r) { return fieldget(r, "NR") == Value(77.0); }},
        {"replace a text through the alias",
         [](Runtime& r) { alias_field(r, "kb", "NAME", Value("alias")); },
         [](Runtime& r) { return fieldget(r, "NAME").str() == "alias     "; }},
        {"replace a memo text", [](Runtime& r) { fieldput(r, "TEXT", Value("memo now")); },
         [](Runtime& r) { return fieldget(r, "TEXT").str() == "memo now"; }},
        {"append",
         [](Runtime& r) {
             dbappend(r);
             fieldput(r, "NR", Value(9));
         },
         [](Runtime& r) {
             dbgoto(r, 4);
             return reccount(r) == 4 && fieldget(r, "NR") == Value(9.0);
         }},
        {"delete", [](Runtime& r) { dbdelete(r); }, [](Runtime& r) { return deleted(r); }},
        {"every record in one pass",
         [](Runtime& r) { dbeval(r, [&r] { fieldput(r, "OK", Value(true)); }); },
         [](Runtime& r) {
             bool all = true;
             for (dbgotop(r); !eof(r); dbskip(r)) all = all && fieldget(r, "OK").logical();
             return all;
         }},
    };
    for (const auto& c : cases) {
        clearDir();
        makeKb(3);
        dbusearea(rt, false, "kb");
        c.op(rt);
        inkey(rt, 0.1);
        {
            support::QuietRuntime other;
            tabletest::programSettings(other);
            other.set.deletedHidden = false;
            dbusearea(other, false, "kb");
            EXPECT_TRUE(c.seen(other)) << c.what;
        }
        dbcloseall(rt);
        EXPECT_TRUE(errors.empty()) << c.what;
    }
}

// --- missing files are named ---------------------------------------------------------------

TEST_F(Storage, MissingMemoFileBesideItsTableIsReported) {
    makeKb(2);
    std::filesystem::remove("kb.dbt");
    dbusearea(rt, false, "kb");
    EXPECT_FALSE(used(rt));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Open);
    EXPECT_EQ(errors[0].filename, "kb.dbt");
}

// A table that is not there leaves its area empty without a word (as the program's setting
// asks); the operations that then need it name the missing file instead of the area.
TEST_F(Storage, OperationsOnATableThatWasMissingNameTheFile) {
    dbselectarea(rt, 7);
    dbusearea(rt, false, "DRUART.OMB");
    dbselectarea(rt, 2);
    dbusearea(rt, false, "tproto.omb", "tproto");
    EXPECT_TRUE(errors.empty());
    struct Case {
        const char* what;
        std::function<void()> op;
        int gencode;
        const char* file;
    } cases[] = {
        {"index on area 7",
         [&] {
             dbselectarea(rt, 7);
             dbcreateindex(rt, "P_NR", "P_NR");
         },
         eg::NoTable, "druart.omb"},
        {"zap on area 2",
         [&] {
             dbselectarea(rt, 2);
             dbzap(rt);
         },
         eg::NoTable, "tproto.omb"},
        {"field by alias", [&] { alias_field(rt, "tproto", "LT_DBF", Value("x")); }, eg::NoAlias,
         "tproto.omb"},
        {"select by alias", [&] { dbselectarea(rt, "druart"); }, eg::NoAlias, "druart.omb"},
    };
    for (const auto& c : cases) {
        errors.clear();
        c.op();
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].gencode, c.gencode) << c.what;
        EXPECT_EQ(errors[0].filename, c.file) << c.what;
        EXPECT_EQ(errors[0].descriptio.rfind("Tabelle fehlt", 0), 0u) << errors[0].descriptio;
    }
    errors.clear();
    dbselectarea(rt, 2);
    dbclosearea(rt);
    dbzap(rt);  // an area closed on purpose is just empty
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].filename, "");
}

// --- numbers -------------------------------------------------------------------------------

TEST_F(Storage, NumberFieldsAreReadExactlyOrReportedAsDamaged) {
    struct Case {
        const char* bytes;  // 12 wide, 2 decimals
        double value;
        bool damaged;
    } cases[] = {
        {"        0.00", 0, false},
        {"            ", 0, false},
        {"       42.50", 42.5, false},
        {"      -42.05", -42.05, false},
        {"  1234567.89", 1234567.89, false},
        {"0.1         ", 0.1, false},
        {"         -.5", -0.5, false},
        {"         abc", 0, true},
        {"        12\0\0", 12, false},
        {"************", 0, true},
        {"      1 2.00", 0, true},
        {"        1.2.", 0, true},
        {"           -", 0, true},
        {"         -12", -12, false},
        {"          +7", 7, false},
        {"  12        ", 12, false},
        {"          1-", 0, true},
        {"   -      12", 0, true},
        {"          -0", 0, false},
        {"    12345678", 12345678, false},
        {"   123456789", 123456789, false},
        {"    00000012", 12, false},
        {"       12:45", 0, true},
        {"       12/45", 0, true},
        {"    1234567:", 0, true},
        {"    /1234567", 0, true},
        {"    1234\xff"
         "67",
         0, true},
        {"    1234 678", 0, true},
    };
    dbf::Field f;
    f.name = "N";
    f.type = 'N';
    f.len = 12;
    f.dec = 2;
    for (const auto& c : cases) {
        try {
            Value v = dbf::decode(f, c.bytes, "t.dbf", 3);
            EXPECT_FALSE(c.damaged) << c.bytes;
            EXPECT_EQ(v, Value(c.value)) << c.bytes;
            EXPECT_EQ(v.number(), std::strtod(c.bytes, nullptr)) << c.bytes;
        } catch (const Fault& e) {
            EXPECT_TRUE(c.damaged) << c.bytes;
            EXPECT_EQ(e.info.gencode, eg::Corruption);
            EXPECT_EQ(e.info.filename, "t.dbf");
            EXPECT_NE(e.info.descriptio.find("Feld N in Datensatz 3"), std::string::npos)
                << e.info.descriptio;
        }
    }
    // Integers of up to 20 digits in fields of every width read as strtod reads them.
    std::mt19937_64 gen(7);
    f.dec = 0;
    for (int i = 0; i < 4000; ++i) {
        f.len = 1 + int(gen() % 20);
        uint64_t x = gen() >> (gen() % 64);
        char buf[32];
        int len = std::snprintf(buf, sizeof buf, "%*llu", f.len,
                                (unsigned long long)(x % 10000000000000000000ull));
        if (len > f.len) continue;
        EXPECT_EQ(dbf::decode(f, buf).number(), std::strtod(buf, nullptr)) << buf;
    }
}

// --- reads sized to the access --------------------------------------------------------------

// Writes and reads in random order, forward and backward walks, over a table much larger
// than one window, agree with a model of the records.
TEST_F(Storage, WindowsSizedToTheAccessKeepEveryByte) {
    FileSystem fs;
    const uint32_t n = 3000;
    {
        dbf::Writer w(fs, "big.dbf", "", {{"NR", 'N', 10, 0}, {"PAD", 'C', 200, 0}}, {});
        std::string rec(w.recordLength(), ' ');
        for (uint32_t r = 1; r <= n; ++r) {
            std::snprintf(&rec[1], 11, "%10u", r);
            rec[11] = ' ';
            w.add(rec.data());
        }
        w.finish();
    }
    std::vector<double> model(n + 1);
    for (uint32_t r = 1; r <= n; ++r) model[r] = r;
    std::mt19937 gen(11);
    {
        dbf::Table t(fs, "big.dbf");
        for (int i = 0; i < 4000; ++i) {
            uint32_t r = 1 + gen() % n;
            if (gen() % 3 == 0) {
                model[r] = double(gen() % 100000);
                t.setValue(r, 0, Value(model[r]));
            } else {
                ASSERT_EQ(t.value(r, 0).number(), model[r]) << "record " << r;
            }
        }
        for (uint32_t r = 1; r <= n; ++r) ASSERT_EQ(t.value(r, 0).number(), model[r]);
        for (uint32_t r = n; r >= 1; --r) ASSERT_EQ(t.value(r, 0).number(), model[r]);
        for (uint32_t k = 0; k < 50; ++k) {
            uint32_t r = t.appendBlank();
            model.push_back(r);
            t.setValue(r, 0, Value(double(r)));
        }
    }
    dbf::Table t(fs, "big.dbf", true);
    ASSERT_EQ(t.count(), n + 50);
    for (uint32_t r = 1; r <= t.count(); ++r) ASSERT_EQ(t.value(r, 0).number(), model[r]);
    EXPECT_EQ(slurp("big.dbf").size(), t.expectedSize());
}

}  // namespace

// Tests of the delivered data set (build/data): the files the program expects and never
// creates, each one of the program's own files (its name reserved unless it belongs to a
// knowledge base), their contents as start-up, the report and the consultation rely on them, and a
// sample base worth consulting (help and answer texts, both branches, a jump to a mark and
// one into a second base listed in the script catalogue).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "frame/basename.h"
#include "frame/ownfiles.h"
#include "knowledge/kbtable.h"
#include "platform/cp850.h"
#include "platform/filename.h"
#include "platform/funcs.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"

namespace {

using namespace platform;
using datadir::Process;
namespace fs = std::filesystem;

class DeliveredData : public datadir::InDataCopy {
  protected:
    Process pr;
    Runtime& rt = *pr.rt;
    void SetUp() override {
        rt.set.lowerfiles = true;
        rt.set.translext = true;
    }
    // Opens `table` in area 1; the test fails when it cannot be opened.
    void open(const std::string& table) {
        dbcloseall(rt);
        dbselectarea(rt, 1);
        dbusearea(rt, false, table);
        ASSERT_TRUE(used(rt)) << table;
    }
    // Whether the table `file` has the fields of a knowledge base, by name and in order.
    bool knowledgeBase(const std::string& file) {
        dbcloseall(rt);
        dbusearea(rt, false, file);
        const auto& fields = knowledge::kbFields();
        bool same = used(rt) && fcount(rt) == int(fields.size());
        for (int i = 1; same && i <= fcount(rt); ++i) same = fieldname(rt, i) == fields[i - 1].name;
        dbcloseall(rt);
        return same;
    }
    std::string text(const char* field) { return trim(fieldget(rt, field).str()); }
    double num(const char* field) { return fieldget(rt, field).number(); }
    bool flag(const char* field) { return fieldget(rt, field).logical(); }
};

TEST_F(DeliveredData, EveryExpectedFileIsThere) {
    for (const char* f :
         {"udat.mem", "upass.mem", "terv.mem", "druart.omb", "p_nr.idx", "treiber.omb", "gafmt.omb",
          "gbfmt.omb", "gcfmt.omb", "tproto.omb", "soril.omb", "terv.dbf", "terv.dbt", "strom.dbf",
          "strom.dbt", "strom.mem"})
        EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(DeliveredData, MemoryFiles) {
    EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("TERV"));
    for (const char* v : {"M2PASS1", "M2PASS2"})
        EXPECT_EQ(datadir::memValue("upass.mem", v), Value(std::string(10, ' '))) << v;
    EXPECT_TRUE(datadir::memValue("terv.mem", "D1KOPF").isChar());
    EXPECT_TRUE(datadir::memValue("terv.mem", "D1AUTOR").isChar());
    EXPECT_TRUE(datadir::memValue("terv.mem", "D1AUTORADR").isChar());
}

TEST_F(DeliveredData, PrinterSetupHasKindsOneToThreeOnPortOneWithTheirHeads) {
    open("DRUART.OMB");
    dbsetindex(rt, "P_NR");
    EXPECT_EQ(indexcheck(rt, 1), 0) << "the delivered index fits its table";
    ASSERT_EQ(reccount(rt), 3);
    const char* formats[] = {"GAFMT", "GBFMT", "GCFMT"};
    int kind = 0;
    for (dbgotop(rt); !eof(rt); dbskip(rt), ++kind) {
        SCOPED_TRACE(kind + 1);
        EXPECT_EQ(num("P_NR"), kind + 1);
        EXPECT_EQ(num("P_PORT"), 1);
        EXPECT_EQ(text("P_FMT"), formats[kind]);
    }
}

TEST_F(DeliveredData, AFewPrinterDrivers) {
    open("TREIBER.OMB");
    EXPECT_GE(reccount(rt), 4) << "plain text, 9 and 24 needles, a page printer language";
    std::set<std::string> names;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) names.insert(text("P_NAME"));
    EXPECT_EQ(names.size(), size_t(reccount(rt))) << "every driver has its own name";
    EXPECT_EQ(names.count(""), 0u);
}

// The program counts every delivered file as its own: no text import or export reaches one.
TEST_F(DeliveredData, EveryFileIsOneOfTheProgramsOwn) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(".")) {
        EXPECT_TRUE(frame::programFile(pr.p, e.path().filename().string())) << e.path();
        ++files;
    }
    EXPECT_GE(files, 16) << "at least the files EveryExpectedFileIsThere names";
}

// Every delivered table and memory file either belongs to a knowledge base (a table with the
// fields of one, and the memory file of its name), which may be loaded by its name, or is one
// of the program's own, whose name no base may have.
TEST_F(DeliveredData, EveryTableOrMemoryFileNotOfABaseHasAReservedName) {
    std::set<std::string> bases, own;
    for (const auto& e : fs::directory_iterator(".")) {
        std::string file = e.path().filename().string();
        std::string_view ext = extensionOf(file);
        if (ext == "dbf" && knowledgeBase(file)) bases.insert(upper(e.path().stem().string()));
        if (ext == "dbf" || ext == "omb" || ext == "mem")
            own.insert(upper(e.path().stem().string()));
    }
    EXPECT_EQ(bases.count("TERV"), 1u) << "the base udat.mem names";
    for (const std::string& base : bases) {
        EXPECT_TRUE(frame::validBaseName(base)) << base;
        own.erase(base);
    }
    EXPECT_FALSE(own.empty());
    for (const std::string& name : own) EXPECT_TRUE(frame::reservedBaseName(name)) << name;
}

// Every value of the delivered tables' sources fits its field: a text is not longer than its
// field (the table would cut it), a number is not wider than its field.
TEST(DeliveredSources, EveryValueFitsItsField) {
    struct Shape {
        char type;
        int len, dec;
    };
    int checked = 0;
    for (const auto& e : fs::directory_iterator(fs::path(TERVAN_TEST_SOURCE_DIR) / "../data")) {
        if (e.path().extension() != ".table") continue;
        std::ifstream in(e.path());
        std::map<std::string, Shape> fields;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "field") {
                std::string name;
                Shape f{' ', 0, 0};
                words >> name >> f.type >> f.len >> f.dec;
                fields[name] = f;
                continue;
            }
            size_t eq = line.find(" = ");
            if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
            std::string name = alltrim(line.substr(0, eq)), value = line.substr(eq + 3);
            ASSERT_TRUE(fields.count(name)) << e.path() << ": " << line;
            const Shape& f = fields[name];
            std::string where = e.path().filename().string() + " " + name + ": " + value;
            std::string stored = cp850(reinterpret_cast<const char8_t*>(value.c_str()));
            bool fits = f.type == 'C' ? stored.size() <= size_t(f.len)
                        : f.type == 'N'
                            ? str(val(value), f.len, f.dec).find('*') == std::string::npos
                            : true;
            EXPECT_TRUE(fits) << where << " (" << stored.size() << " for " << f.len << ")";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100) << "the sources were found and read";
}

// Each report head uses every kind of head line: a fixed text, an expression, the three
// keywords, and the six address fields on the addressee line.
TEST_F(DeliveredData, ReportHeadsUseEveryKindOfHeadLine) {
    for (const char* head : {"GAFMT.OMB", "GBFMT.OMB", "GCFMT.OMB"}) {
        SCOPED_TRACE(head);
        open(head);
        for (const char* f : {"NAME_1", "VORNAME", "NAME_2", "NAME_3", "STRASSE", "ORT"})
            EXPECT_GT(fieldpos(rt, f), 0) << f;
        std::set<std::string> kinds;
        for (dbgotop(rt); !eof(rt); dbskip(rt)) {
            if (num("STATUS") == 0) continue;
            if (!text("TEXT").empty())
                kinds.insert("text");
            else if (!text("FELDVAR").empty())
                kinds.insert("feldvar");
            else
                kinds.insert(text("FELDTEXT"));
            if (text("FELDTEXT") == "ADRESSATFORMAT") {
                EXPECT_FALSE(text("NAME_1").empty());
                EXPECT_FALSE(text("ORT").empty());
            }
        }
        EXPECT_EQ(kinds, (std::set<std::string>{"text", "feldvar", "DATUMSFORMAT", "ABSENDERFORMAT",
                                                "ADRESSATFORMAT"}));
    }
}

TEST_F(DeliveredData, ProtocolIsEmptyAndTheCatalogueNamesExistingBases) {
    open("TPROTO.OMB");
    EXPECT_EQ(reccount(rt), 0);
    open("SORIL.OMB");
    std::set<std::string> bases;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) {
        bases.insert(text("KBNAM"));
        EXPECT_FALSE(text("KBBEZ").empty());
        EXPECT_TRUE(fs::exists(lower(text("KBNAM")) + ".dbf")) << text("KBNAM");
    }
    EXPECT_TRUE(bases.count("TERV"));
    EXPECT_GE(bases.size(), 2u);
}

// The sample base: about 15 questions, each with its help text; answer texts; links inside
// the table; both branches; a jump to a mark that one of its questions carries; a jump into
// a second base that exists and is listed in the script catalogue.
TEST_F(DeliveredData, SampleBaseIsWorthConsulting) {
    open("TERV");
    long n = reccount(rt);
    EXPECT_GE(n, 12);
    EXPECT_LE(n, 20);
    std::set<std::string> marks, markJumps, baseJumps;
    bool yesBranch = false, noBranch = false, yesText = false, noText = false;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) {
        SCOPED_TRACE(recno(rt));
        EXPECT_FALSE(text("FRAGE").empty());
        EXPECT_FALSE(text("HILFEF").empty());
        EXPECT_FALSE(flag("CRYPTED"));
        yesText |= !text("ANTWJA").empty();
        noText |= !text("ANTWNEIN").empty();
        yesBranch |= flag("VERZJA") && num("NVJA") > 0;
        noBranch |= flag("VERZNEIN") && num("NVNEIN") > 0;
        for (const char* link : {"NVJA", "NVNEIN", "NSJA", "NSNEIN"})
            EXPECT_LE(num(link), n) << link;
        if (!fieldget(rt, "MARK").str().empty() && !text("MARK").empty())
            marks.insert(fieldget(rt, "MARK").str());
        for (auto [sp, kb, ma] :
             {std::tuple{"SPJA", "KB_JA", "MA_JA"}, std::tuple{"SPNEIN", "KB_NEIN", "MA_NEIN"}}) {
            if (!flag(sp)) continue;
            if (!text(kb).empty())
                baseJumps.insert(text(kb));
            else if (!text(ma).empty())
                markJumps.insert(fieldget(rt, ma).str());
        }
    }
    EXPECT_TRUE(yesBranch && noBranch && yesText && noText);
    ASSERT_FALSE(markJumps.empty()) << "a jump to a mark";
    for (const auto& m : markJumps) EXPECT_TRUE(marks.count(m)) << "no question marked " << m;
    ASSERT_FALSE(baseJumps.empty()) << "a jump into another base";
    for (const auto& b : baseJumps) {
        open(b);
        EXPECT_GT(reccount(rt), 0) << b;
        EXPECT_TRUE(fs::exists(lower(b) + ".mem")) << b;
    }
}

}  // namespace

// Tests of kbtable: the field list, `cdbf` and the creation of a new base.
#include "knowledge/kbtable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/memfile.h"
#include "platform/workarea.h"
#include "tests/support/tabletest.h"

namespace {

using namespace platform;
using support::InWorkDir;

class KbTable : public InWorkDir {
  protected:
    support::QuietRuntime rt;
    frame::Program p{rt};
    void SetUp() override { tabletest::programSettings(rt); }
};

// The field table every knowledge base is made with, written out here rather than taken from
// kbFields(), so that a wrong name, type, width or order there fails.
TEST(KbFields, AreTheThirtyEightFieldsOfAKnowledgeBaseInOrder) {
    const dbf::FieldDef expected[] = {
        {"VERZJA", 'L', 1, 0},   {"VERZNEIN", 'L', 1, 0},   {"KBVNEIN", 'C', 80, 0},
        {"AUSVJA", 'N', 12, 0},  {"AUSVNEIN", 'N', 12, 0},  {"EBENE", 'N', 12, 0},
        {"NVJA", 'N', 12, 0},    {"NVNEIN", 'N', 12, 0},    {"PSF", 'N', 12, 0},
        {"PSH", 'N', 12, 0},     {"PSJ", 'N', 12, 0},       {"PSN", 'N', 12, 0},
        {"JAOK", 'L', 1, 0},     {"NEINOK", 'L', 1, 0},     {"FRAGE", 'M', 10, 0},
        {"HILFEF", 'M', 10, 0},  {"ANTWJA", 'M', 10, 0},    {"ANTWNEIN", 'M', 10, 0},
        {"FBEMERK", 'M', 10, 0}, {"AJA", 'L', 1, 0},        {"ANEIN", 'L', 1, 0},
        {"MARK", 'C', 100, 0},   {"SPJA", 'L', 1, 0},       {"SPNEIN", 'L', 1, 0},
        {"NSJA", 'N', 12, 0},    {"NSNEIN", 'N', 12, 0},    {"KB_JA", 'C', 100, 0},
        {"MA_JA", 'C', 100, 0},  {"KB_NEIN", 'C', 100, 0},  {"MA_NEIN", 'C', 100, 0},
        {"AUSSKB", 'C', 100, 0}, {"AUSSJA", 'N', 12, 0},    {"AUSSNEIN", 'N', 12, 0},
        {"SJAOK", 'L', 1, 0},    {"SNEINOK", 'L', 1, 0},    {"CRYPTED", 'L', 1, 0},
        {"AUTOR", 'C', 40, 0},   {"AUTORADR", 'C', 100, 0},
    };
    const auto& fields = knowledge::kbFields();
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].type, expected[i].type);
        EXPECT_EQ(fields[i].len, expected[i].len);
        EXPECT_EQ(fields[i].dec, 0);
    }
}

TEST_F(KbTable, CdbfAppendsTheFieldsEachTime) {
    dbcreate(rt, "st");
    dbusearea(rt, false, "st");
    knowledge::cdbf(p);
    EXPECT_EQ(reccount(rt), 38);
    EXPECT_EQ(recno(rt), 38);
    EXPECT_EQ(fieldget(rt, "FIELD_NAME").str(), "AUTORADR  ");
    knowledge::cdbf(p);
    EXPECT_EQ(reccount(rt), 76);
    dbgoto(rt, 4);  // AUSVJA N 12 0
    EXPECT_EQ(fieldget(rt, "FIELD_TYPE").str(), "N");
    EXPECT_EQ(fieldget(rt, "FIELD_LEN").number(), 12);
    EXPECT_EQ(fieldget(rt, "FIELD_DEC").number(), 0);
}

TEST_F(KbTable, CreateBaseMakesAnEmptyBaseWithTheTemplateMemoryFile) {
    support::spit("terv.mem", "template bytes\x1A");
    knowledge::createBase(p, "NEU");
    EXPECT_FALSE(std::filesystem::exists("$temp$.dbf"));
    EXPECT_TRUE(std::filesystem::exists("neu.dbt"));
    EXPECT_EQ(support::slurp("neu.mem"), support::slurp("terv.mem"));
    dbusearea(rt, false, "NEU");
    ASSERT_EQ(fcount(rt), 38);
    EXPECT_EQ(reccount(rt), 0);
    const auto& defs = knowledge::kbFields();
    for (int i = 1; i <= 38; ++i) {
        const auto& d = defs[size_t(i - 1)];
        EXPECT_EQ(fieldname(rt, i), d.name) << i;
        EXPECT_EQ(fieldtype(rt, i), d.type) << d.name;
        EXPECT_EQ(fieldlen(rt, i), d.len) << d.name;
        EXPECT_EQ(fielddec(rt, i), 0) << d.name;
    }
}

// The structure table of a new base is a work file no base can own: a table "$temp$.dbf"
// beside it is neither overwritten nor erased.
TEST_F(KbTable, CreateBaseLeavesEveryFileABaseCanHave) {
    support::spit("terv.mem", "template bytes\x1A");
    support::spit("$temp$.dbf", "not ours");
    knowledge::createBase(p, "NEU");
    EXPECT_EQ(support::slurp("$temp$.dbf"), "not ours");
    EXPECT_FALSE(std::filesystem::exists("$temp$.tmp"));
    dbusearea(rt, false, "NEU");
    EXPECT_EQ(fcount(rt), 38);
}

// Without the template (deleting the base TERV deletes terv.mem) a base is still made, with
// the head of a new base, and nothing is said: no error is raised.
TEST_F(KbTable, CreateBaseWithoutTheTemplateWritesTheNewBaseHead) {
    int errors = 0;
    rt.err.errorblock([&errors](ErrorInfo&) {
        ++errors;
        return Value(false);
    });
    ASSERT_TRUE(knowledge::createBase(p, "NEU"));
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(std::filesystem::exists("terv.mem"));
    std::vector<MemVar> vars;
    std::string why;
    ASSERT_TRUE(decodeMemFile(support::slurp("neu.mem"), vars, why)) << why;
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(vars[0].name, "D1KOPF");
    EXPECT_EQ(vars[0].value, Value(knowledge::kNewBaseHead));
    EXPECT_EQ(vars[1].value, Value(""));
    EXPECT_EQ(vars[2].value, Value(""));
    dbusearea(rt, false, "NEU");
    EXPECT_EQ(fcount(rt), 38);
}

}  // namespace

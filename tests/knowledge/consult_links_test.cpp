// Damaged link fields in the consultation: a record number that names no record of the base
// is reported through the error handler, naming the base's file and the field, and the
// question is asked again instead of showing an empty one.
#include "tests/knowledge/consult_fixture.h"

namespace consult_test {
namespace {

struct LinkCase {
    const char* name;
    Fields first;  // the fields of record 1 (the base has two records)
    int answer;
    const char* field;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class DamagedLinks : public Consultation, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DamagedLinks, AreReportedAndTheQuestionIsAskedAgain) {
    const LinkCase& c = GetParam();
    std::vector<ErrorInfo> errors;
    rt.err.errorblock([&errors](ErrorInfo& e) {
        errors.push_back(e);
        return Value(false);
    });
    makeBase(rt, "TERV", {c.first, {}});
    keys({c.answer, key::Enter, key::Esc});
    consult();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Corruption);
    EXPECT_EQ(errors[0].filename, "terv.dbf");
    EXPECT_EQ(errors[0].descriptio.rfind(c.field, 0), 0u) << errors[0].descriptio;
    bool yes = c.answer == 'J';
    EXPECT_EQ(protocol,
              (std::vector<Entry>{{"TERV", 1, 1, yes, !yes}, {"TERV", 1, 1, false, false}}));
    EXPECT_TRUE(term().faults.empty()) << term().faults.front();
    EXPECT_EQ(term().pending(), 0u);
}

const LinkCase kLinks[] = {
    {"branch beyond the last record", {{"VERZJA", true}, {"NVJA", 999999}}, 'J', "NVJA"},
    {"branch below zero", {{"VERZNEIN", true}, {"NVNEIN", -3}}, 'N', "NVNEIN"},
    {"record jump beyond the last record", {{"NSJA", 999999}}, 'J', "NSJA"},
    {"record jump below zero", {{"NSNEIN", -3}, {"VERZNEIN", true}, {"NVNEIN", 2}}, 'N', "NSNEIN"},
};

INSTANTIATE_TEST_SUITE_P(Consult, DamagedLinks, ::testing::ValuesIn(kLinks), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace consult_test

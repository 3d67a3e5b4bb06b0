// Record links through every path that moves records: the reorganisation (its rewrite, and
// its pack alone on a full disk), "Kopieren" and "Anhängen" give the same link the same new
// value, and a branch whose link became 0 is switched off. A base with a deleted record in
// the middle of its tree keeps that tree through "Kopieren".
#include <functional>
#include <map>

#include "frame/kblinks.h"
#include "frame/tind.h"
#include "knowledge/kbfiles.h"
#include "knowledge/kbtable.h"
#include "tests/knowledge/kbfiles_fixture.h"

namespace kbfiles_test {
namespace {

// One value in every link field of record 1 of a base of five records whose record 3 is
// marked deleted, and what it becomes in that base once its records moved.
struct LinkCase {
    const char* name;
    const char* link;    // as another dBASE tool may have written it
    const char* ausskb;  // blank: the jump traces AUSSJA/AUSSNEIN are links of this base
    double moved;        // the new value (of the traces too while AUSSKB is blank)
};

const LinkCase kCases[] = {
    {"no link", "0", "", 0},
    {"a live record before the deleted one", "2", "", 2},
    {"a live record after the deleted one", "4", "", 3},
    {"the last record", "5", "", 4},
    {"the deleted record", "3", "", 0},
    {"past the last record", "999", "", 0},
    {"below zero", "-3", "", 0},
    {"not whole", "2.5", "", 0},
    {"traces of a jump from another base", "4", "STROM", 3},
};

// A path that moves the records of the base FALL; it returns the record that FALL's record 1
// became, in the base area 1 holds afterwards, and how many records lie before FALL's there.
struct MovePath {
    const char* name;
    std::function<long(InData&, frame::Program&, Runtime&)> run;
};

class LinksMoved : public InData,
                   public ::testing::WithParamInterface<std::tuple<MovePath, LinkCase>> {
  protected:
    // FALL: record 1 holds the case's value in every link field, both branches on and the
    // yes branch settled; records 2 to 5 are plain questions; record 3 is marked deleted.
    void makeFall(const LinkCase& c) {
        int keep = select(*rt);
        dbcreate(*rt, "FALL", knowledge::kbFields());
        dbselectarea(*rt, 9);
        dbusearea(*rt, false, "FALL");
        for (int r = 1; r <= 5; ++r) {
            dbappend(*rt);
            fieldput(*rt, "FRAGE", Value("Frage " + std::to_string(r)));
        }
        dbgoto(*rt, 1);
        fieldput(*rt, "AUSSKB", Value(c.ausskb));
        for (const char* f : {"VERZJA", "VERZNEIN", "JAOK"}) fieldput(*rt, f, Value(true));
        dbgoto(*rt, 3);
        dbdelete(*rt);
        dbclosearea(*rt);
        dbf::Table t(rt->files, "fall.dbf");
        std::vector<char> record(t.recordLength());
        t.readRecord(1, record.data());
        for (const char* name : frame::recordLinkFields()) {
            const dbf::Field& f = t.fields()[size_t(t.fieldIndex(name))];
            std::string bytes = std::string(size_t(f.len), ' ') + c.link;
            bytes.copy(record.data() + f.offset, size_t(f.len), bytes.size() - size_t(f.len));
        }
        t.writeRecord(1, record.data());
        t.flush();
        msave(*rt, "FALL", "d1*");
        dbselectarea(*rt, keep);
    }
};

long reorganise(frame::Program& p) {
    p.v.mfdatei.set(Value("FALL"));
    frame::tind(p);
    return 1;
}

const MovePath kPaths[] = {
    {"reorganisation", [](InData&, frame::Program& p, Runtime&) { return reorganise(p); }},
    {"pack on a full disk",
     [](InData& t, frame::Program& p, Runtime& rt) {
         rt.files.setFreeSpace(0);
         t.keys({key::Esc});  // the full disk's message
         return reorganise(p);
     }},
    {"Kopieren",
     [](InData& t, frame::Program& p, Runtime&) {
         knowledge::switchBase(p, "FALL");
         t.text("kopie");
         t.keys({key::Enter});
         knowledge::dbf_ne(p, false);
         return 1L;
     }},
    {"Anhaengen",
     [](InData& t, frame::Program& p, Runtime& rt) {
         long held = lastrec(rt);
         t.text("fall");
         t.keys({key::Enter});
         knowledge::ldbf(p);
         return held + 1;
     }},
};

TEST_P(LinksMoved, FollowOneRule) {
    const auto& [path, c] = GetParam();
    makeFall(c);
    long first = path.run(*this, p, *rt);
    long held = first - 1;
    dbselectarea(*rt, 1);
    ASSERT_EQ(lastrec(*rt), held + 4) << alias(*rt);
    dbgoto(*rt, first);
    for (const char* f : frame::recordLinkFields()) {
        bool elsewhere = std::string(f).starts_with("AUSS") && c.ausskb[0] != '\0';
        double want = elsewhere ? std::stod(c.link) : c.moved == 0 ? 0 : held + c.moved;
        EXPECT_EQ(fieldget(*rt, f).number(), want) << f;
    }
    bool off = std::stod(c.link) != 0 && c.moved == 0;
    EXPECT_EQ(fieldget(*rt, "VERZJA").logical(), !off);
    EXPECT_EQ(fieldget(*rt, "VERZNEIN").logical(), !off);
    EXPECT_TRUE(fieldget(*rt, "JAOK").logical());
    EXPECT_EQ(fieldget(*rt, "NEINOK").logical(), off);
    EXPECT_EQ(term().pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Links, LinksMoved,
                         ::testing::Combine(::testing::ValuesIn(kPaths),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param).name) + "_" +
                                             std::get<1>(info.param).name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The tree a base holds, whatever its numbers: per live question its text and the texts of
// the questions its links name ("-" for none, or for a record marked deleted).
std::vector<std::string> tree(Runtime& rt) {
    std::map<long, std::string> texts;
    for (long r = 1; r <= lastrec(rt); ++r) {
        dbgoto(rt, r);
        if (!deleted(rt)) texts[r] = fieldget(rt, "FRAGE").str();
    }
    std::vector<std::string> out;
    for (const auto& [r, text] : texts) {
        dbgoto(rt, r);
        out.push_back(text);
        for (const char* f : frame::recordLinkFields()) {
            auto to = texts.find(long(fieldget(rt, f).number()));
            out.back() += std::string(" ") + f + ":" + (to == texts.end() ? "-" : to->second);
        }
    }
    return out;
}

// TERV with record 12 marked deleted (as another dBASE tool would): its copy leaves the
// record out and renumbers the links, so it holds the same tree.
TEST_F(InData, KopierenKeepsTheTreeOfABaseWithADeletedRecord) {
    dbgoto(*rt, 12);
    dbdelete(*rt);
    dbcommit(*rt);
    std::vector<std::string> expected = tree(*rt);
    text("kopie");
    keys({key::Enter});
    knowledge::dbf_ne(p, false);
    ASSERT_EQ(alias(*rt), "KOPIE");
    EXPECT_EQ(lastrec(*rt), 14);
    EXPECT_EQ(tree(*rt), expected);
}

}  // namespace
}  // namespace kbfiles_test

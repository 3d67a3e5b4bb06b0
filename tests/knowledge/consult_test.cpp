// Scenario tests of the consultation: every way of moving on, with the protocol it leaves,
// the failed jumps with their messages, the jumps into other bases and back.
#include "knowledge/consult.h"

#include "knowledge/protocheck.h"
#include "tests/knowledge/consult_fixture.h"

namespace consult_test {
namespace {

constexpr int J = 'J', N = 'N', Esc = key::Esc, Enter = key::Enter;
const char* const kEnd = "Das Ende des Kontextbaumes ist erreicht worden.";

class ConsultScenario : public Consultation {
  protected:
    void TearDown() override {
        EXPECT_TRUE(term().faults.empty()) << term().faults.front();
        EXPECT_EQ(term().pending(), 0u) << "keys left unread";
        Consultation::TearDown();
    }
};

TEST_F(ConsultScenario, OneQuestionWithoutBranchEndsTheTree) {
    makeBase(rt, "TERV", {{}});
    keys({J, Enter, Esc});
    consult();
    EXPECT_TRUE(shown(kEnd));
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, true, false}}));
    EXPECT_EQ(fieldOf("TERV", 1, "AJA"), Value(true));
    EXPECT_EQ(p.v.mhelp.get(), Value(false));
    EXPECT_EQ(p.v.mt_help.get(), Value(false));
}

TEST_F(ConsultScenario, EscAtTheFirstQuestionEndsWithoutAnAnswer) {
    makeBase(rt, "TERV", {{{"VERZJA", true}, {"NVJA", 2}}, {}});
    keys({Esc});
    consult();
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, false, false}}));
    ASSERT_EQ(term().stops.size(), 1u);
    EXPECT_NE(term().stops[0].rows[6].find("[FRAGE 1]"), std::string::npos);
    EXPECT_NE(term().stops[0].rows[7].find("Frage 1"), std::string::npos);
}

// Each protocol record keeps the check value of the texts its question had when it was shown,
// so that the report can tell a question since replaced or edited under the same number.
TEST_F(ConsultScenario, EachProtocolRecordKeepsTheCheckValueOfItsQuestion) {
    makeBase(rt, "TERV", {{{"VERZJA", true}, {"NVJA", 2}, {"HILFEF", "Hilfe"}}, {}});
    keys({J, Enter, J, Enter, Esc});
    consult();
    ASSERT_EQ(protocol.size(), 2u);
    std::vector<std::string> kept, now;
    dbselectarea(rt, 2);
    dbusearea(rt, false, "tproto.omb", "tproto");
    dbselectarea(rt, 9);
    dbusearea(rt, false, "TERV");
    for (long r = 1; r <= 2; ++r) {
        dbselectarea(rt, 2);
        dbgoto(rt, r);
        kept.push_back(knowledge::protocolCheck(p));
        dbselectarea(rt, 9);
        dbgoto(rt, r);
        now.push_back(knowledge::questionCheck(p));
    }
    dbcloseall(rt);
    EXPECT_EQ(kept, now);
    EXPECT_EQ(kept[0].size(), 8u);
    EXPECT_NE(kept[0], kept[1]);
}

// A protocol table of an older version, without the field of the check value: the
// consultation logs its questions as before.
TEST_F(ConsultScenario, AProtocolWithoutTheCheckFieldIsWrittenAsBefore) {
    auto fields = support::deliveredFields("tproto");
    std::erase_if(fields, [](const auto& f) { return f.name == "LPRUEF"; });
    dbcreate(rt, "TPROTO.OMB", fields);
    makeBase(rt, "TERV", {{}});
    keys({J, Enter, Esc});
    consult();
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, true, false}}));
}

// Branches and jumps inside one base: {name, records, keys, protocol, field checks}.
struct MoveCase {
    const char* name;
    std::vector<Fields> base;
    std::vector<int> keys;
    std::vector<Entry> protocol;
    std::vector<std::tuple<long, const char*, Value>> after;  // record, field, value
    const char* message = nullptr;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

const std::vector<MoveCase> kMoves = {
    {"yes branch",
     {{{"VERZJA", true}, {"NVJA", 2}, {"VERZNEIN", true}, {"NVNEIN", 3}}, {}, {}},
     {J, Enter, J, Enter, Esc},
     {{"TERV", 1, 1, true, false}, {"TERV", 1, 2, true, false}},
     {{2, "AJA", true}}},
    {"no branch",
     {{{"VERZJA", true}, {"NVJA", 2}, {"VERZNEIN", true}, {"NVNEIN", 3}}, {}, {}},
     {N, Enter, N, Enter, Esc},
     {{"TERV", 1, 1, false, true}, {"TERV", 1, 3, false, true}},
     {{1, "ANEIN", true}, {1, "AJA", false}}},
    {"record jump wins over base and mark",
     {{{"NSJA", 3}, {"SPJA", true}, {"KB_JA", "NIRGEND"}, {"MA_JA", "M"}}, {}, {}},
     {J, Enter, J, Enter, Esc},
     {{"TERV", 1, 1, true, false}, {"TERV", 1, 3, true, false}},
     {{3, "AUSSJA", 1}}},
    {"record jump of the no answer",
     {{{"NSNEIN", 2}}, {}},
     {N, Enter, N, Enter, Esc},
     {{"TERV", 1, 1, false, true}, {"TERV", 1, 2, false, true}},
     {{2, "AUSSNEIN", 1}, {2, "AUSSJA", 0}}},
    {"mark in the same base",
     {{{"SPJA", true}, {"MA_JA", "ZIEL"}}, {}, {{"MARK", "ZIEL"}}},
     {J, Enter, N, Enter, Esc},
     {{"TERV", 1, 1, true, false}, {"TERV", 1, 3, false, true}},
     {{3, "AUSSJA", 1}}},
    {"mark missing in the same base",
     {{{"SPNEIN", true}, {"MA_NEIN", "FEHLT"}}, {{"MARK", "ANDERS"}}},
     {N, Enter, Esc, Esc},
     {{"TERV", 1, 1, false, true}, {"TERV", 1, 1, false, false}},
     {},
     "Sprungmarke nicht gefunden!"},
    {"jump flag without a target asks again",
     {{{"SPJA", true}}},
     {J, Enter, J, Enter, Esc},
     {{"TERV", 1, 1, true, false}, {"TERV", 1, 1, true, false}, {"TERV", 1, 1, false, false}},
     {}},
    {"missing jump file: asked again, both flags stay",
     {{{"SPJA", true}, {"KB_JA", "FEHLT"}}},
     {J, Enter, Esc, N, Enter, Esc},
     {{"TERV", 1, 1, true, false}, {"TERV", 1, 1, false, true}},
     {{1, "AJA", true}, {1, "ANEIN", true}},
     "Sprungdatei nicht gefunden!"},
    {"yes branch switched on without a link ends the tree",
     {{{"VERZJA", true}, {"JAOK", true}, {"VERZNEIN", true}, {"NVNEIN", 2}}, {}},
     {J, Enter, Esc},
     {{"TERV", 1, 1, true, false}},
     {},
     kEnd},
    {"no branch switched on without a link ends the tree",
     {{{"VERZNEIN", true}, {"NEINOK", true}}, {}},
     {N, Enter, Esc},
     {{"TERV", 1, 1, false, true}},
     {},
     kEnd},
};

class Moves : public ConsultScenario, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, LeaveTheProtocolAndTraces) {
    const MoveCase& c = GetParam();
    makeBase(rt, "TERV", c.base);
    term().pushKeys(c.keys);
    consult();
    EXPECT_EQ(protocol, c.protocol);
    for (const auto& [rec, f, v] : c.after) EXPECT_EQ(fieldOf("TERV", rec, f), v) << rec << f;
    if (c.message) {
        EXPECT_TRUE(shown(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(Consult, Moves, ::testing::ValuesIn(kMoves), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ConsultScenario, JumpIntoABaseAtItsMarkAndBackUp) {
    makeBase(rt, "TERV", {{{"SPJA", true}, {"KB_JA", "  ZWEI  "}, {"MA_JA", "HIER"}}});
    makeBase(rt, "ZWEI", {{{"AJA", true}}, {{"MARK", "HIER"}, {"FBEMERK", "alt"}}});
    keys({J, Enter, J, Enter, Esc, Esc});
    consult();
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, true, false},
                                            {"ZWEI", 2, 2, true, false},
                                            {"TERV", 1, 1, false, false}}));
    ASSERT_EQ(term().stops.size(), 3u);
    EXPECT_NE(term().stops[1].rows[3].find("│ TERV->ZWEI │"), std::string::npos);
    EXPECT_EQ(term().stops[2].rows[3].find("ZWEI"), std::string::npos);
    EXPECT_EQ(fieldOf("ZWEI", 2, "AUSSJA"), Value(1));
    EXPECT_EQ(alltrim(fieldOf("ZWEI", 2, "AUSSKB").str()), "TERV");
    EXPECT_EQ(fieldOf("ZWEI", 1, "AJA"), Value(false));  // reset on entry
    EXPECT_EQ(fieldOf("ZWEI", 2, "FBEMERK"), Value(""));
    EXPECT_EQ(fieldOf("TERV", 1, "AJA"), Value(true));  // kept on the return
    EXPECT_EQ(p.mt_dbf[0], "TERV");
    EXPECT_EQ(p.mt_rec[0], 1);
}

TEST_F(ConsultScenario, JumpIntoABaseAtItsFirstRecord) {
    makeBase(rt, "TERV", {{{"SPNEIN", true}, {"KB_NEIN", "ZWEI"}}});
    makeBase(rt, "ZWEI", {{}, {}});
    keys({N, Enter, Esc, Esc});
    consult();
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, false, true},
                                            {"ZWEI", 2, 1, false, false},
                                            {"TERV", 1, 1, false, false}}));
    EXPECT_EQ(fieldOf("ZWEI", 1, "AUSSNEIN"), Value(1));
    EXPECT_EQ(p.v.mverzja.get(), Value(false));
}

TEST_F(ConsultScenario, MarkMissingInTheEnteredBaseReturnsAndAsksAgain) {
    makeBase(rt, "TERV", {{{"SPJA", true}, {"KB_JA", "ZWEI"}, {"MA_JA", "FEHLT"}}});
    makeBase(rt, "ZWEI", {{}});
    keys({J, Enter, Esc, Esc});
    consult();
    EXPECT_TRUE(shown("Sprungmarke nicht gefunden!"));
    EXPECT_EQ(protocol,
              (std::vector<Entry>{{"TERV", 1, 1, true, false}, {"TERV", 1, 1, false, false}}));
}

// A jump to a base in another directory or to a file of the program's own is refused like a
// jump to a missing base, even when such a table is there.
struct OutsideCase {
    const char* name;
    const char* table;  // the table that is there
    const char* jump;   // the jump field's base name
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.jump; }

class JumpsOutsideTheBases : public ConsultScenario,
                             public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(JumpsOutsideTheBases, AreNotFound) {
    const OutsideCase& c = GetParam();
    std::filesystem::create_directory("sub");
    makeBase(rt, c.table, {{}});
    makeBase(rt, "TERV", {{{"SPJA", true}, {"KB_JA", c.jump}}});
    keys({J, Enter, Esc, Esc});
    consult();
    EXPECT_TRUE(shown("Sprungdatei nicht gefunden!"));
    EXPECT_EQ(protocol,
              (std::vector<Entry>{{"TERV", 1, 1, true, false}, {"TERV", 1, 1, false, false}}));
}

INSTANTIATE_TEST_SUITE_P(Consult, JumpsOutsideTheBases,
                         ::testing::Values(OutsideCase{"WithAPath", "sub/ZWEI", "sub/ZWEI"},
                                           OutsideCase{"ProgramsOwnName", "TEMP", "temp"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty base (no records, or only records marked deleted) is never entered, by F7 or by a
// jump: "Datei ist leer!" and the user stays on the question he was at; no protocol record
// names a question of the empty base.
TEST_F(ConsultScenario, AnEmptyBaseIsNotEntered) {
    struct Case {
        const char* name;
        bool deletedRecord;  // LEER holds one record, marked deleted
        bool byJump;
        std::vector<Entry> protocol;
    } cases[] = {
        {"F7, no records", false, false, {{"TERV", 1, 1, false, false}}},
        {"F7, a deleted record", true, false, {{"TERV", 1, 1, false, false}}},
        {"jump, no records",
         false,
         true,
         {{"TERV", 1, 1, true, false}, {"TERV", 1, 1, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbcloseall(rt);
        makeBase(rt, "LEER", c.deletedRecord ? std::vector<Fields>{{}} : std::vector<Fields>{});
        if (c.deletedRecord) {
            dbselectarea(rt, 9);
            dbusearea(rt, false, "LEER");
            dbdelete(rt);
            dbclosearea(rt);
        }
        makeBase(rt, "TERV", {{{"SPJA", c.byJump}, {"KB_JA", "LEER"}}});
        term().shots.clear();
        if (c.byJump) {
            keys({J, Enter, Esc, Esc});  // the message, then the question asked again
        } else {
            keys({key::F7});
            text("leer");
            keys({key::Enter, Esc, Esc, Esc});  // the message, the name entry, the question
        }
        consult();
        EXPECT_TRUE(shown("Datei ist leer! Weiter mit <ESC>."));
        EXPECT_EQ(protocol, c.protocol);
        EXPECT_EQ(p.v.mt_nr.get(), Value(1));
    }
}

TEST_F(ConsultScenario, AnswerTextsAreShownInTheirWindow) {
    makeBase(rt, "TERV", {{{"ANTWJA", "Gut so."}, {"ANTWNEIN", "Schade."}}});
    keys({J, Enter, Esc, Esc});
    consult();
    EXPECT_TRUE(seen("[ANTWORT_JA]"));
    EXPECT_TRUE(seen("Gut so."));
    EXPECT_FALSE(seen("Schade."));
    EXPECT_TRUE(shown(kEnd));
    // the screen under the window is back before the end message
    EXPECT_FALSE(term().shots.back().rows[15].find("Gut so.") != std::string::npos);
}

// The 100-level limit: a base that jumps into itself on every yes answer.
TEST_F(ConsultScenario, JumpsStopAtTheHundredthLevel) {
    makeBase(rt, "TERV", {{{"SPJA", true}, {"KB_JA", "TERV"}}});
    std::vector<int> k;
    for (int depth = 1; depth <= 100; ++depth) k.insert(k.end(), {J, Enter});  // 1 -> 100, refused
    k.push_back(Esc);                                                          // the message
    k.insert(k.end(), 100, Esc);  // Esc at each level, 100 down to 1
    term().pushKeys(k);
    consult();
    EXPECT_TRUE(shown("Maximale Tiefe erreicht."));
    ASSERT_EQ(protocol.size(), 100u + 1u + 99u);
    EXPECT_EQ(protocol[99], (Entry{"TERV", 100, 1, true, false}));
    EXPECT_EQ(protocol[100], (Entry{"TERV", 100, 1, false, false}));
    EXPECT_EQ(protocol[101], (Entry{"TERV", 99, 1, false, false}));
    EXPECT_EQ(p.mt_dbf[98], "TERV");
    EXPECT_EQ(p.mt_dbf[99], "");  // entry 100 is never written
}

}  // namespace
}  // namespace consult_test

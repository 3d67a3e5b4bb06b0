// Scenario tests of the answer entry's keys: help, remark, previous question, entering a
// tree with F7 (with the picker), the depth limit, and scrambled texts shown in plain text.
#include "knowledge/consult_keys.h"

#include "frame/scramble.h"
#include "knowledge/dbf_list.h"
#include "knowledge/stack.h"
#include "tests/knowledge/consult_fixture.h"

namespace consult_test {
namespace {

// Short names for the keys the scenarios type; J and N are the character codes of the answer
// letters.
constexpr int J = 'J', N = 'N', Esc = key::Esc, Enter = key::Enter;

class Keys : public Consultation {
  protected:
    // Each test of this fixture must end with no terminal faults and with every queued key read.
    // The streamed message is built only when the check fails, so front() is reached only with a
    // non-empty fault list.
    void TearDown() override {
        EXPECT_TRUE(term().faults.empty()) << term().faults.front();
        EXPECT_EQ(term().pending(), 0u) << "keys left unread";
        Consultation::TearDown();
    }
    // The two answer entries `a` and `b` show the same screen and the same protocol.
    void expectSameStop(size_t a, size_t b) {
        // Guards the indexing below: for a=1 and b=2 at least three stops must have been recorded,
        // and the ASSERT returns from this helper otherwise.
        ASSERT_GT(term().stops.size(), std::max(a, b));
        const Stop &x = term().stops[a], &y = term().stops[b];
        // Compares row by row so that a failure names the row r that differs.
        for (int r = 0; r < Screen::Rows; ++r) EXPECT_EQ(x.rows[size_t(r)], y.rows[size_t(r)]) << r;
        EXPECT_EQ(x.attrs, y.attrs);
        EXPECT_EQ(x.protocol, y.protocol);
    }
};

// Each key shows its window and then the same question again, unchanged.
struct KeyCase {
    const char* name;
    std::vector<int> keys;  // the key and what closes its window
    const char* visible;    // a text the key's window shows
};

// Makes gtest print a case by its name alone, not by its key vector.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<KeyCase> kKeyCases = {
    {"F1", {key::F1, Esc}, "[HILFETEXT]"},          {"AltF1", {key::AltF1, Esc}, "[HILFETEXT]"},
    {"F2", {key::F2, Esc}, "[BEMERKUNG]"},          {"AltF2", {key::AltF2, Esc}, "[BEMERKUNG]"},
    {"F3", {key::F3, Esc}, "Startpunkt erreicht."}, {"F7", {key::F7, Esc}, "Kontextbaumname:"},
};

class EachKey : public Keys, public ::testing::WithParamInterface<KeyCase> {};

// Three answer entries are recorded: before the parameter's key, after its window is closed, and
// after the F1 window. Comparing 0 with 1 and 1 with 2 shows that each key leaves the question
// unchanged. One protocol record remains because the question is only left with Esc.
TEST_P(EachKey, ShowsItsWindowAndLeavesScreenAndProtocolUnchanged) {
    makeBase(rt, "TERV", {{{"HILFEF", "Hilfe zur Frage"}}});
    term().pushKeys(GetParam().keys);
    keys({key::F1, Esc});  // the keys work again at the next entry
    keys({Esc});
    consult();
    EXPECT_TRUE(seen(GetParam().visible));
    ASSERT_EQ(term().stops.size(), 3u);
    expectSameStop(0, 1);
    expectSameStop(1, 2);
    EXPECT_EQ(protocol.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Consult, EachKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keys, HelpTextIsShownInTheLowerOrTheEnlargedWindow) {
    makeBase(rt, "TERV", {{{"HILFEF", "Hilfe zur Frage"}}});
    keys({key::F1, Esc, key::AltF1, Esc, Esc});
    consult();
    auto& s = term().shots;
    ASSERT_EQ(s.size(), 5u);  // entry, F1 window, entry, Alt+F1 window, entry
    EXPECT_NE(s[1].rows[15].find("Hilfe zur Frage"), std::string::npos);  // lower window 14-19
    EXPECT_NE(s[1].rows[7].find("Frage 1"), std::string::npos);           // the question stays
    EXPECT_NE(s[3].rows[7].find("Hilfe zur Frage"), std::string::npos);   // enlarged window 6-19
    EXPECT_EQ(s[3].rows[7].find("Frage 1"), std::string::npos);           // rows 5-20 cleared
    EXPECT_EQ(s[3].rows[16].find("Antwort"), std::string::npos);
}

TEST_F(Keys, RemarkIsStoredInPlainTextOrAbandoned) {
    // Record 1's question is stored scrambled with key field PSF 5, and a second record follows.
    makeBase(rt, "TERV",
             {{{"CRYPTED", true}, {"PSF", 5}, {"FRAGE", frame::encrypt("Frage", 5)}}, {}});
    keys({key::F2});
    text("Meine Bemerkung");
    keys({key::F10});  // keeps the text
    keys({key::AltF2});
    text("weg");
    keys({Esc, 'J'});  // leave without keeping
    keys({Esc});
    consult();
    // Only the F2 text kept with F10 reaches FBEMERK of record 1; the Alt+F2 text "weg" abandoned
    // with Esc and J is not stored.
    EXPECT_EQ(fieldOf("TERV", 1, "FBEMERK"), Value("Meine Bemerkung"));
    EXPECT_EQ(protocol.size(), 1u);
    expectSameStop(0, 2);
}

TEST_F(Keys, PreviousQuestionNamesTheBranchThatLedOn) {
    // J on record 1 leads to record 2 through NVJA, and N on record 2 leads to record 3 through
    // NVNEIN.
    makeBase(rt, "TERV",
             {{{"VERZJA", true}, {"NVJA", 2}}, {{"VERZNEIN", true}, {"NVNEIN", 3}}, {}});
    // Trace: J leads to question 2, where F3 names question 1's yes branch. N leads to question 3,
    // where F3 names question 2's no branch. The last Esc leaves, giving three protocol records
    // and the stop pairs 1/2 and 3/4.
    keys({J, Enter, key::F3, Esc, N, Enter, key::F3, Esc, Esc});
    consult();
    EXPECT_TRUE(shown("Vorherige Frage zum JA-Zweig."));
    EXPECT_TRUE(shown("Vorherige Frage zum NEIN-Zweig."));
    EXPECT_TRUE(seen("[VORHERIGE FRAGE 1]"));
    EXPECT_TRUE(seen("[VORHERIGE FRAGE 2 / NEIN-Zweig]"));
    expectSameStop(1, 2);
    expectSameStop(3, 4);
    EXPECT_EQ(protocol.size(), 3u);
}

TEST_F(Keys, PreviousQuestionFromAnotherBaseIsShownDescrambled) {
    makeBase(rt, "TERV",
             {{{"SPJA", true},
               {"KB_JA", "ZWEI"},
               {"CRYPTED", true},
               {"PSF", 13},
               {"FRAGE", frame::encrypt("Geheime Frage", 13)}}});
    makeBase(rt, "ZWEI", {{}});
    // J enters ZWEI, F3 there shows TERV's scrambled question, and the next Esc keys close the
    // window, leave ZWEI and leave TERV.
    keys({J, Enter, key::F3, Esc, Esc, Esc});
    consult();
    EXPECT_TRUE(shown("Vorherige Frage zum JA-Zweig aus TERV."));
    EXPECT_TRUE(seen("Geheime Frage"));
    EXPECT_EQ(select(rt, "TERV"), 1);  // area 3 was closed again
    expectSameStop(1, 2);
}

TEST_F(Keys, ScrambledTextsAreShownInPlainText) {
    // Each text has its own key field: PSF for the question, PSH for the help and PSJ for the yes
    // answer. Two different key values show that each text uses its own key.
    makeBase(rt, "TERV",
             {{{"CRYPTED", true},
               {"PSF", 14},
               {"FRAGE", frame::encrypt("Klartext Frage", 14)},
               {"PSH", 14},
               {"HILFEF", frame::encrypt("Klartext Hilfe", 14)},
               {"PSJ", 11},
               {"ANTWJA", frame::encrypt("Klartext Ja", 11)}}});
    keys({key::F1, Esc, J, Enter, Esc, Esc});
    consult();
    EXPECT_TRUE(seen("Klartext Frage"));
    EXPECT_TRUE(seen("Klartext Hilfe"));
    EXPECT_TRUE(seen("Klartext Ja"));
}

TEST_F(Keys, F7EntersATreeByNameAndEscReturns) {
    makeBase(rt, "TERV", {{}, {}});
    makeBase(rt, "ZWEI", {{{"AJA", true}}});
    keys({key::F7});
    text("zwei");
    keys({Enter});
    keys({Esc, Esc});  // leaves ZWEI (no Ctrl+W answers its question), then TERV
    consult();
    // An Entry holds base, depth, record, yes and no. The typed "zwei" is logged upper-cased at
    // depth 2, and the return gives a third TERV record at depth 1.
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, false, false},
                                            {"ZWEI", 2, 1, false, false},
                                            {"TERV", 1, 1, false, false}}));
    ASSERT_EQ(term().stops.size(), 3u);
    EXPECT_NE(term().stops[1].rows[3].find("│ TERV->ZWEI │"), std::string::npos);
    EXPECT_EQ(fieldOf("ZWEI", 1, "AJA"), Value(false));  // reset on entry
}

TEST_F(Keys, F7WithTheOpenBaseEntersItAgainAndReturnsToTheSameRecord) {
    makeBase(rt, "TERV", {{{"VERZJA", true}, {"NVJA", 2}}, {}});
    keys({J, Enter, key::F7});  // F7 at question 2
    text("terv");
    keys({Enter, Esc, Esc});  // leaves the second TERV, then question 2 of the first
    consult();
    // The re-entered TERV starts at record 1 on depth 2, and Esc returns to record 2 on depth 1,
    // not to the start.
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, true, false},
                                            {"TERV", 1, 2, false, false},
                                            {"TERV", 2, 1, false, false},
                                            {"TERV", 1, 2, false, false}}));
    ASSERT_EQ(term().stops.size(), 4u);
    EXPECT_NE(term().stops[2].rows[3].find("│ TERV->TERV │"), std::string::npos);
    EXPECT_EQ(fieldOf("TERV", 1, "AJA"), Value(false));  // reset on entry
}

// sub/ZW exists as a table, yet a name with a path is refused like the unknown "nix"; both
// messages show the name upper-cased.
TEST_F(Keys, F7RefusesUnknownNamesAndNamesWithAPath) {
    std::filesystem::create_directory("sub");
    makeBase(rt, "sub/ZW", {{}});
    makeBase(rt, "TERV", {{}});
    keys({key::F7});
    text("nix");
    keys({Enter, Esc});
    text("sub/zw");
    keys({Enter, Esc, Esc});  // the message, then Esc in the name entry
    keys({Esc});
    consult();
    EXPECT_TRUE(shown("NIX ist nicht vorhanden!"));
    EXPECT_TRUE(shown("SUB/ZW ist nicht vorhanden!"));
    EXPECT_EQ(protocol.size(), 1u);
    expectSameStop(0, 1);
}

TEST_F(Keys, F7PickerPutsTheChosenNameIntoTheEntry) {
    makeBase(rt, "TERV", {{}});
    makeBase(rt, "ZWEI", {{}});
    // The second F7 opens the picker over the .dbf files, and Down moves from terv.dbf to
    // zwei.dbf.
    keys({key::F7, key::F7, key::Down, Enter, Enter});  // picks zwei.dbf, confirms it
    keys({Esc, Esc});
    consult();
    EXPECT_TRUE(seen("terv.dbf"));
    EXPECT_EQ(protocol, (std::vector<Entry>{{"TERV", 1, 1, false, false},
                                            {"ZWEI", 2, 1, false, false},
                                            {"TERV", 1, 1, false, false}}));
}

// The ".dbf" ending is dropped and the rest is cut or blank-padded to seven characters. For
// example, "terv" gets three blanks, while "ohnepunktlang", which has no dot, is only cut.
TEST(DbfList, BaseNameOfAFileName) {
    EXPECT_EQ(knowledge::baseNameOf("terv.dbf"), "terv   ");
    EXPECT_EQ(knowledge::baseNameOf("sehrlangername.dbf"), "sehrlan");
    EXPECT_EQ(knowledge::baseNameOf("a.b.dbf"), "a.b    ");
    EXPECT_EQ(knowledge::baseNameOf("ohnepunktlang"), "ohnepun");
}

TEST_F(Keys, F7AtTheFullDepthIsRefused) {
    makeBase(rt, "TERV", {{{"SPJA", true}, {"KB_JA", "TERV"}}});
    std::vector<int> k;
    // Each J, Enter pair goes one level deeper, so 99 pairs lead from depth 1 to depth 100.
    for (int depth = 1; depth < 100; ++depth) k.insert(k.end(), {J, Enter});  // depth 100
    k.insert(k.end(), {key::F7, Esc});  // refused: the message, no name entry
    k.insert(k.end(), 100, Esc);
    term().pushKeys(k);
    consult();
    EXPECT_TRUE(shown("Maximale Tiefe erreicht."));
    // 99 yes answers on depths 1–99, one Esc record on depth 100, and 99 records as each lower
    // level is asked again and left give 199 records.
    EXPECT_EQ(protocol.size(), 100u + 99u);
}

}  // namespace
}  // namespace consult_test

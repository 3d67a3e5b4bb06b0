// Tests of the question-tree editor: the links and invariants of f_neu and f_bearb, the
// form's steps with the page keys, the branch questions with the jump entry (F9) and the
// parent look-back (F3), abandoning and keeping a text, and the walk of bearbeiten.
#include "knowledge/editor.h"

#include <tuple>
#include <variant>

#include "frame/memo.h"
#include "frame/scramble.h"
#include "knowledge/editor_keys.h"
#include "tests/knowledge/consult_fixture.h"

namespace editor_test {
namespace {

using namespace platform;
using consult_test::Fields;
using consult_test::makeBase;

constexpr int F3 = key::F3, F9 = key::F9, F10 = key::F10, PgUp = key::CtrlF10, PgDn = key::AltF10,
              Esc = key::Esc, Enter = key::Enter;

// What the screen, the colour, the cursor and area 1 showed at one key read.
using Shot = support::Shot;

// A key script: key codes and texts, in order.
struct Keys {
    std::vector<int> codes;
    Keys(std::initializer_list<std::variant<int, const char*>> parts) {
        for (const auto& part : parts) {
            if (std::holds_alternative<int>(part))
                codes.push_back(std::get<int>(part));
            else
                for (const char* c = std::get<const char*>(part); *c; ++c) codes.push_back(*c);
        }
    }
};

// The keys that run the form through all six steps with F10, the yes branch `yes` and the
// no branch `no` ('J' or 'N').
Keys throughForm(char yes, char no) { return {F10, F10, F10, int(yes), F10, F10, int(no), F10}; }

class Editor : public support::InWorkDir, public support::TestProgram {
  protected:
    // The runtime by the name these tests use.
    Runtime& rt = *TestProgram::rt;

    void SetUp() override {
        rt.set.deletedHidden = true;
        p.v.mfdatei.set(Value("TERV"));
    }
    void TearDown() override { EXPECT_EQ(term().pending(), 0u) << "keys left unread"; }

    // The base TERV with `records`, open in area 1.
    void open(const std::vector<Fields>& records) {
        makeBase(rt, "TERV", records);
        dbselectarea(rt, 1);
        dbusearea(rt, false, "TERV");
    }
    void keys(const Keys& k) { term().pushKeys(k.codes); }
    // The parent and branch for f_neu / f_bearb.
    void parent(long rec, bool yes, double level) {
        p.v.mrecno.set(Value(rec));
        p.v.mverzja.set(Value(yes));
        p.v.mebene.set(Value(level));
        if (rec > 0) dbgoto(rt, rec);
    }
    // A field of record `rec` (the pointer is restored).
    Value at(long rec, const char* f) {
        long keep = recno(rt);
        dbgoto(rt, rec);
        Value v = fieldget(rt, f);
        dbgoto(rt, keep);
        return v;
    }
    long n(long rec, const char* f) { return long(at(rec, f).number()); }
    bool b(long rec, const char* f) { return at(rec, f).logical(); }
    std::string s(long rec, const char* f) { return at(rec, f).str(); }
    // The index of the first / last shot with `text` on `row`; -1 when none.
    long firstShot(int row, const std::string& text) {
        for (size_t i = 0; i < term().shots.size(); ++i)
            if (term().shots[i].rows[size_t(row)].find(text) != std::string::npos) return long(i);
        return -1;
    }
    long lastShot(int row, const std::string& text) {
        for (size_t i = term().shots.size(); i-- > 0;)
            if (term().shots[i].rows[size_t(row)].find(text) != std::string::npos) return long(i);
        return -1;
    }
    std::string screenRow(int row) { return tervan_test::rowText(rt.screen, row); }
};

// --- f_neu and f_bearb: links and invariants --------------------------------------------

TEST_F(Editor, NewRootOnAnEmptyTableHasNoParentAndBothBranchesSettled) {
    open({});
    p.v.mnrecno.set(Value(99));
    parent(0, true, 3);
    keys(throughForm('N', 'N'));
    knowledge::f_neu(p);
    ASSERT_EQ(reccount(rt), 1);
    EXPECT_EQ(n(1, "AUSVJA"), 0);
    EXPECT_EQ(n(1, "AUSVNEIN"), 0);
    EXPECT_EQ(n(1, "EBENE"), 4);
    EXPECT_EQ(p.v.mebene.get().number(), 4);
    EXPECT_EQ(p.v.mnrecno.get().number(), 99);  // no parent linked
    EXPECT_TRUE(b(1, "JAOK"));
    EXPECT_TRUE(b(1, "NEINOK"));
}

TEST_F(Editor, NewRecordDrawsFourSeparateScrambleCounts) {
    open({});
    parent(0, true, 0);
    keys({PgDn});
    knowledge::f_neu(p);
    // The same clock gives the same sequence: the counts are four draws in order.
    Runtime other{std::make_unique<FixedClock>(), std::make_unique<HeadlessTerminal>()};
    frame::Program q{other};
    for (const char* f : {"PSF", "PSH", "PSJ", "PSN"}) {
        long count = n(1, f);
        EXPECT_EQ(count, frame::zufall(q, 1, 99999)) << f;
        EXPECT_GE(count, 1) << f;
        EXPECT_LE(count, 99999) << f;
    }
    EXPECT_NE(n(1, "PSF"), n(1, "PSH"));
}

TEST_F(Editor, EscInTheFormStillSettlesANewLeaf) {
    open({});
    parent(0, true, 0);
    keys({"Q", F10, Esc});  // the question is stored, its help text abandoned
    knowledge::f_neu(p);
    EXPECT_EQ(p.v.ret_val.get().number(), 27);
    ASSERT_EQ(reccount(rt), 1);
    EXPECT_EQ(s(1, "FRAGE"), "Q");
    EXPECT_TRUE(b(1, "JAOK"));
    EXPECT_TRUE(b(1, "NEINOK"));
}

// A new root left with Esc before it had a text goes again: the base is empty as before, and
// a consultation finds nothing to ask rather than an empty question.
TEST_F(Editor, EscInTheFormOfANewRootLeavesTheBaseEmpty) {
    open({});
    parent(0, true, 0);
    keys({Esc});
    knowledge::f_neu(p);
    EXPECT_EQ(lastrec(rt), 0);
}

// f_neu on a parent that has children on both branches: the new question takes the branch.
class NewChild : public Editor, public ::testing::WithParamInterface<bool> {};

TEST_P(NewChild, IsAppendedAndLinkedOnItsBranchWhileTheOldChildKeepsItsBackLink) {
    bool yes = GetParam();
    open({{{"VERZJA", true}, {"VERZNEIN", true}, {"NVJA", 2}, {"NVNEIN", 3}, {"EBENE", 1}},
          {{"AUSVJA", 1}, {"EBENE", 2}},
          {{"AUSVNEIN", 1}, {"EBENE", 2}}});
    parent(1, yes, 1);
    keys({"neu", PgDn});
    knowledge::f_neu(p);
    ASSERT_EQ(reccount(rt), 4);
    EXPECT_EQ(s(4, "FRAGE"), "neu");
    EXPECT_EQ(n(4, "AUSVJA"), yes ? 1 : 0);
    EXPECT_EQ(n(4, "AUSVNEIN"), yes ? 0 : 1);
    EXPECT_EQ(n(4, "EBENE"), 2);
    for (const char* f : {"NVJA", "NVNEIN"}) EXPECT_EQ(n(4, f), 0) << f;
    for (const char* f : {"VERZJA", "VERZNEIN", "SPJA", "SPNEIN", "CRYPTED"})
        EXPECT_FALSE(b(4, f)) << f;
    EXPECT_TRUE(b(4, "JAOK"));  // both branches off after the form
    EXPECT_TRUE(b(4, "NEINOK"));
    EXPECT_EQ(n(1, "NVJA"), yes ? 4 : 2);
    EXPECT_EQ(n(1, "NVNEIN"), yes ? 3 : 4);
    EXPECT_EQ(b(1, "JAOK"), yes);
    EXPECT_EQ(b(1, "NEINOK"), !yes);
    EXPECT_EQ(n(2, "AUSVJA"), 1);
    EXPECT_EQ(n(3, "AUSVNEIN"), 1);
    EXPECT_EQ(p.v.mnrecno.get().number(), 4);
    EXPECT_EQ(p.v.mebene.get().number(), 2);
}

INSTANTIATE_TEST_SUITE_P(Editor, NewChild, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

TEST_F(Editor, BearbOnAnExistingChildEditsItAndWritesItsLinksAgain) {
    open({{{"VERZJA", true}, {"NVJA", 2}, {"EBENE", 1}},
          {{"AUSVJA", 1}, {"AUSVNEIN", 7}, {"EBENE", 2}, {"FRAGE", ""}}});
    parent(1, true, 1);
    keys({"c", PgDn});
    knowledge::f_bearb(p);
    ASSERT_EQ(reccount(rt), 2);
    EXPECT_EQ(s(2, "FRAGE"), "c");
    EXPECT_EQ(n(2, "AUSVJA"), 1);
    EXPECT_EQ(n(2, "AUSVNEIN"), 0);
    EXPECT_EQ(n(1, "NVJA"), 2);
    EXPECT_TRUE(b(1, "JAOK"));
    EXPECT_EQ(p.v.mebene.get().number(), 1);
    EXPECT_EQ(p.v.mnrecno.get().number(), 2);
}

// f_bearb where the branch has no child: none yet, or a link outside the table.
struct MissingChild {
    const char* name;
    Fields parentFields;
    bool yes;
};
void PrintTo(const MissingChild& c, std::ostream* os) { *os << c.name; }

class BearbMissing : public Editor, public ::testing::WithParamInterface<MissingChild> {};

TEST_P(BearbMissing, AppendsAndLinksANewChild) {
    const MissingChild& c = GetParam();
    open({c.parentFields});
    parent(1, c.yes, 1);
    keys({PgDn});
    knowledge::f_bearb(p);
    ASSERT_EQ(reccount(rt), 2);
    EXPECT_EQ(n(2, c.yes ? "AUSVJA" : "AUSVNEIN"), 1);
    EXPECT_EQ(n(2, c.yes ? "AUSVNEIN" : "AUSVJA"), 0);
    EXPECT_EQ(n(2, "EBENE"), 2);
    EXPECT_EQ(n(1, c.yes ? "NVJA" : "NVNEIN"), 2);
    EXPECT_TRUE(b(1, c.yes ? "JAOK" : "NEINOK"));
    EXPECT_EQ(p.v.mebene.get().number(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, BearbMissing,
    ::testing::Values(MissingChild{"NoBranchYet", {{"VERZNEIN", true}}, false},
                      MissingChild{"LinkOutsideTable", {{"VERZJA", true}, {"NVJA", 99}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, BearbSwitchingABranchOffUnlinksItsChild) {
    open({{{"VERZJA", true}, {"VERZNEIN", true}, {"NVJA", 2}, {"NVNEIN", 3}},
          {{"AUSVJA", 1}},
          {{"AUSVNEIN", 1}}});
    parent(0, true, 0);
    dbgoto(rt, 1);
    keys({F10, F10, F10, 'N', Enter, PgDn});
    knowledge::f_bearb(p);
    ASSERT_EQ(reccount(rt), 3);
    EXPECT_FALSE(b(1, "VERZJA"));
    EXPECT_EQ(n(1, "NVJA"), 0);
    EXPECT_EQ(n(1, "NVNEIN"), 3);
    EXPECT_FALSE(b(1, "JAOK"));  // one branch still goes on
    EXPECT_EQ(n(2, "AUSVJA"), 1);
}

// --- the form's steps and page keys ------------------------------------------------------

// The form on a question with empty texts, VERZJA on and VERZNEIN off.
struct FormCase {
    const char* name;
    Keys keys;
    const char *frage, *hilfef, *antwja, *antwnein;
    bool verzja, verznein;
    bool abandoned;  // ret_val 27 at the end
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// Typed text overwrites (the insert mode is off), so a letter typed on returning to a step
// replaces the first letter of the stored text.
// clang-format off
const std::vector<FormCase> kFormCases = {
    {"F10ThroughAllSteps", {"q", F10, "h", F10, "a", F10, 'N', Enter, "n", F10, 'J', Enter},
     "q", "h", "a", "n", false, true, false},
    {"PgUpOnQuestionDoesNothing", {"q", PgUp, F10, PgDn}, "q", "", "", "", true, false, false},
    {"PgUpOnHelpStoresAndReturns", {"q", F10, "h", PgUp, "Z", PgDn},
     "Z", "h", "", "", true, false, false},
    {"PgDnOnQuestion", {"q", PgDn}, "q", "", "", "", true, false, false},
    {"PgDnOnHelp", {"q", F10, "h", PgDn}, "q", "h", "", "", true, false, false},
    {"PgUpOnYesAnswer", {F10, "h", F10, "a", PgUp, "Z", PgDn},
     "", "Z", "a", "", true, false, false},
    {"PgDnOnYesAnswer", {F10, F10, "a", PgDn}, "", "", "a", "", true, false, false},
    {"PgUpOnYesBranch", {F10, F10, "a", F10, PgUp, "Z", PgDn},
     "", "", "Z", "", true, false, false},
    {"PgDnOnYesBranch", {F10, F10, F10, PgDn}, "", "", "", "", true, false, false},
    {"PgUpOnNoAnswerAsksYesBranchAgain", {F10, F10, F10, 'J', Enter, "n", PgUp, 'N', Enter, PgDn},
     "", "", "", "n", false, false, false},
    {"PgDnOnNoAnswer", {F10, F10, F10, F10, "n", PgDn}, "", "", "", "n", true, false, false},
    {"PgUpOnNoBranch", {F10, F10, F10, F10, "n", F10, PgUp, "Z", PgDn},
     "", "", "", "Z", true, false, false},
    {"F10OnNoBranchEndsTheForm", {F10, F10, F10, F10, F10, F10}, "", "", "", "", true, false, false},
    {"EscAtYesBranchKeepsTheFlag", {"q", F10, F10, F10, Esc}, "q", "", "", "", true, false, true},
    {"EscOnUnchangedText", {Esc}, "", "", "", "", true, false, true},
    {"LeaveQuestionJAbandons", {"q", Esc, "x", "J"}, "", "", "", "", true, false, true},
    {"LeaveQuestionSKeepsAndEnds", {"q", Esc, "s"}, "q", "", "", "", true, false, false},
    {"LeaveQuestionNGoesOn", {"q", Esc, "n", F10, PgDn}, "q", "", "", "", true, false, false},
};
// clang-format on

class Form : public Editor, public ::testing::WithParamInterface<FormCase> {};

TEST_P(Form, StoresEachStepAndFollowsThePageKeys) {
    const FormCase& c = GetParam();
    open({{{"FRAGE", ""}, {"VERZJA", true}}});
    dbgoto(rt, 1);
    keys(c.keys);
    EXPECT_FALSE(knowledge::f_maske(p));
    EXPECT_EQ(s(1, "FRAGE"), c.frage);
    EXPECT_EQ(s(1, "HILFEF"), c.hilfef);
    EXPECT_EQ(s(1, "ANTWJA"), c.antwja);
    EXPECT_EQ(s(1, "ANTWNEIN"), c.antwnein);
    EXPECT_EQ(b(1, "VERZJA"), c.verzja);
    EXPECT_EQ(b(1, "VERZNEIN"), c.verznein);
    EXPECT_EQ(p.v.ret_val.get().number() == 27, c.abandoned);
    EXPECT_EQ(setkey(rt, PgUp), nullptr);  // the form's keys are unbound when it ends
    EXPECT_EQ(setkey(rt, F3), nullptr);
    EXPECT_EQ(setkey(rt, F9), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editor, Form, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, PgUpDrawsTheEarlierPageAgain) {
    open({{{"FRAGE", "Frage"}, {"HILFEF", "Hilfe"}, {"ANTWJA", "Ja-Text"}}});
    dbgoto(rt, 1);
    keys({F10, F10, PgUp, PgDn});  // from the yes answer back to the help text
    knowledge::f_maske(p);
    EXPECT_EQ(tervan_test::rowText(rt.screen, 4, 69, 7), "< 1/3 >");
    EXPECT_NE(screenRow(7).find("Frage"), std::string::npos);
    EXPECT_NE(screenRow(15).find("Hilfe"), std::string::npos);
    EXPECT_EQ(screenRow(16).find("Verzweigung"), std::string::npos);
}

TEST_F(Editor, BranchPageShowsItsBoxAndTheStoredFlag) {
    open({{{"VERZJA", true}}});
    dbgoto(rt, 1);
    keys({F10, F10, F10, PgDn});
    knowledge::f_maske(p);
    long at = firstShot(21, "<F9>=Sprung");
    ASSERT_GE(at, 0);
    const Shot& shot = term().shots[size_t(at)];
    // rows are UTF-8, so the box lines before the texts take more than one byte each
    EXPECT_NE(shot.rows[4].find("< 2/3 >"), std::string::npos);
    EXPECT_NE(shot.rows[16].find("Verzweigung_JA <J/N> ?  J"), std::string::npos);
    EXPECT_EQ(shot.row, 16);
    EXPECT_EQ(shot.col, 51);
    EXPECT_NE(screenRow(21).find("<F3>=Vorher"), std::string::npos);  // ueditieren3 after it
}

TEST_F(Editor, FormTextsOfAScrambledRecordAreStoredAsTyped) {
    std::string scrambled = frame::encrypt("Geheim", 6);
    open({{{"CRYPTED", true}, {"PSF", 6}, {"FRAGE", scrambled}}});
    dbgoto(rt, 1);
    keys({PgDn});
    knowledge::f_maske(p);
    EXPECT_EQ(s(1, "FRAGE"), scrambled);
    EXPECT_TRUE(b(1, "CRYPTED"));
}

// --- F9: the jump target of a branch question -------------------------------------------

struct JumpCase {
    const char* name;
    Keys toBranch;  // from the form's start to the branch question
    const char* prompt;
    const char* field;
    int col;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

// The branch pages: yes and no.
const JumpCase kPages[] = {
    {"YesPage", {F9, F10, F10, F10}, "Bei Antwort <JA> Sprung nach: ", "NSJA", 31},
    {"NoPage", {F10, F10, F10, 'N', Enter, F10}, "Bei Antwort <NEIN> Sprung nach: ", "NSNEIN", 33}};

class TenQuestions : public Editor {
  protected:
    // Ten questions; the first is edited.
    void openTen() {
        std::vector<Fields> records(10);
        records[0] = {{"NSJA", 5}, {"NSNEIN", 5}};
        open(records);
        dbgoto(rt, 1);
    }
};

class Jump : public TenQuestions, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jump, AcceptsRecordNumbersUpToTheCountAndAsksTheBranchAgain) {
    const JumpCase& c = GetParam();
    openTen();
    keys(c.toBranch);
    keys({F9, "11", Enter, Esc, "10", Enter, PgDn});
    knowledge::f_maske(p);
    EXPECT_EQ(n(1, c.field), 10);
    EXPECT_EQ(s(1, "FRAGE"), "Frage 1");  // still on the edited question
    long prompt = firstShot(0, c.prompt);
    ASSERT_GE(prompt, 0);
    EXPECT_EQ(term().shots[size_t(prompt)].rows[0].find(c.prompt), 0u);
    EXPECT_EQ(term().shots[size_t(prompt)].row, 0);
    EXPECT_GE(term().shots[size_t(prompt)].col, c.col);
    long refused = firstShot(23, "Diese Frage wurde noch nicht erstellt.");
    ASSERT_GT(refused, prompt);
    long after = lastShot(0, c.prompt) + 1;
    ASSERT_LT(size_t(after), term().shots.size());
    const Shot& again = term().shots[size_t(after)];  // the branch question asked again
    EXPECT_EQ(again.rows[0].find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(again.row, 16);
}

INSTANTIATE_TEST_SUITE_P(Editor, Jump, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// One way of ending the jump entry, on either branch page.
struct EntryCase {
    const char* name;
    Keys entry;            // from F9 to the end of the form
    long stored;           // the jump target afterwards
    const char* notShown;  // a text row 23 never shows meanwhile (nullptr: not checked)
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class JumpEntry : public TenQuestions,
                  public ::testing::WithParamInterface<std::tuple<JumpCase, EntryCase>> {};

TEST_P(JumpEntry, LeavesTheTargetAsItsEndingSays) {
    const auto& [c, e] = GetParam();
    openTen();
    keys(c.toBranch);
    keys(e.entry);
    knowledge::f_maske(p);
    EXPECT_EQ(n(1, c.field), e.stored);
    if (e.notShown) {
        EXPECT_EQ(firstShot(23, e.notShown), -1);
    }
}

// Esc keeps the stored target, 0 clears the jump, and the form's keys rest while the entry
// is shown.
const EntryCase kEntries[] = {
    {"EscKeepsTheStoredTarget", {F9, "7", Esc, PgDn}, 5, "Diese Frage"},
    {"ZeroClearsTheJump", {F9, "0", Enter, PgDn}, 0, nullptr},
    {"FormKeysRestWhileTheEntryIsShown", {F9, F3, PgUp, PgDn, "3", Enter, PgDn}, 3, "Startpunkt"},
};

INSTANTIATE_TEST_SUITE_P(Editor, JumpEntry,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kEntries)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// --- F3: the parent question --------------------------------------------------------------

TEST_F(Editor, LookBackOnTheRootSaysStartpunkt) {
    open({{{"FRAGE", ""}}});
    dbgoto(rt, 1);
    keys({"x", F3, Esc, "y", PgDn});
    knowledge::f_maske(p);
    EXPECT_GE(firstShot(23, "Startpunkt erreicht."), 0);
    EXPECT_EQ(s(1, "FRAGE"), "xy");
}

struct LookBackCase {
    const char* name;
    bool mverzja;
    Fields child;  // record 2
    const char* message;
};
void PrintTo(const LookBackCase& c, std::ostream* os) { *os << c.name; }

class LookBack : public Editor, public ::testing::WithParamInterface<LookBackCase> {};

TEST_P(LookBack, ShowsTheParentAndReturnsToTheEditAsItWas) {
    const LookBackCase& c = GetParam();
    std::string parentText = "Elternfrage";
    Fields child = c.child;
    child.push_back({"FRAGE", ""});
    open({{{"CRYPTED", true},
           {"PSF", 11},
           {"FRAGE", frame::encrypt(parentText, 11)},
           {"NVJA", 2},
           {"NVNEIN", 2}},
          child});
    p.v.mverzja.set(Value(c.mverzja));
    dbgoto(rt, 2);
    keys({"x", F3, Esc, "y", PgDn});
    knowledge::f_maske(p);
    EXPECT_EQ(s(2, "FRAGE"), "xy");
    EXPECT_EQ(s(1, "FRAGE"), frame::encrypt(parentText, 11));
    long first = firstShot(23, c.message), last = lastShot(23, c.message);
    ASSERT_GT(first, 0);
    const Shot& shown = term().shots[size_t(first)];
    EXPECT_NE(shown.rows[7].find(parentText), std::string::npos);
    EXPECT_NE(shown.rows[6].find("[VORHERIGE FRAGE 1]"), std::string::npos);
    ASSERT_LT(size_t(last + 1), term().shots.size());
    const Shot &before = term().shots[size_t(first - 1)], &after = term().shots[size_t(last + 1)];
    EXPECT_EQ(before.rows, after.rows);
    EXPECT_EQ(before.color, after.color);
    EXPECT_EQ(before.row, after.row);
    EXPECT_EQ(before.col, after.col);
    EXPECT_EQ(after.rec, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, LookBack,
    ::testing::Values(
        LookBackCase{"YesBranch", true, {{"AUSVJA", 1}}, "Vorherige Frage zum JA-Zweig."},
        LookBackCase{"NoBranch", false, {{"AUSVNEIN", 1}}, "Vorherige Frage zum NEIN-Zweig."},
        // The question hangs on the no branch while mverzja names the yes branch.
        LookBackCase{"OtherBranch", true, {{"AUSVNEIN", 1}}, "Vorherige Frage zum JA-Zweig."}),
    [](const auto& info) { return std::string(info.param.name); });

// --- bearbeiten -----------------------------------------------------------------------------

TEST_F(Editor, BearbeitenOnAnEmptyBaseCreatesTheRoot) {
    open({});
    setpos(rt, 10, 10);
    devout(rt, Value("Menue"));
    std::vector<std::string> before;
    for (int r = 0; r < Screen::Rows; ++r) before.push_back(screenRow(r));
    keys({"Wurzel", F10, F10, F10, 'N', Enter, F10, 'N', Enter});
    knowledge::bearbeiten(p);
    ASSERT_EQ(reccount(rt), 1);
    EXPECT_EQ(s(1, "FRAGE"), "Wurzel");
    EXPECT_EQ(n(1, "EBENE"), 1);
    EXPECT_TRUE(b(1, "JAOK"));
    EXPECT_TRUE(b(1, "NEINOK"));
    EXPECT_EQ(firstShot(23, "-Zweig bearbeiten"), -1);
    for (int r = 0; r < Screen::Rows; ++r) EXPECT_EQ(screenRow(r), before[size_t(r)]) << r;
}

// A root whose yes branch has a child and whose no branch goes on without one yet.
const std::vector<Fields> kTwoBranches = {
    {{"VERZJA", true}, {"VERZNEIN", true}, {"NVJA", 2}, {"EBENE", 1}},
    {{"AUSVJA", 1}, {"EBENE", 2}, {"FRAGE", ""}}};

TEST_F(Editor, BearbeitenWalksDownTheBranchesTheUserChooses) {
    open(kTwoBranches);
    keys({PgDn, 'J', Enter, "k", PgDn, 'J', Enter, "neu", PgDn});
    knowledge::bearbeiten(p);
    ASSERT_EQ(reccount(rt), 3);
    EXPECT_EQ(s(2, "FRAGE"), "k");
    EXPECT_EQ(s(3, "FRAGE"), "neu");
    EXPECT_EQ(n(3, "AUSVNEIN"), 1);
    EXPECT_EQ(n(3, "EBENE"), 2);
    EXPECT_EQ(n(1, "NVNEIN"), 3);
    EXPECT_TRUE(b(1, "NEINOK"));
    EXPECT_GE(firstShot(23, "JA-Zweig bearbeiten <J/N> ?"), 0);
    EXPECT_GE(firstShot(23, "NEIN-Zweig bearbeiten <J/N> ?"), 0);
}

TEST_F(Editor, BearbeitenStaysOnTheRootWhenTheUserSaysNo) {
    open(kTwoBranches);
    keys({"W", PgDn, 'N', Enter, 'N', Enter});
    knowledge::bearbeiten(p);
    ASSERT_EQ(reccount(rt), 2);
    EXPECT_EQ(s(1, "FRAGE").substr(0, 1), "W");
    EXPECT_EQ(s(2, "FRAGE"), "");
}

TEST_F(Editor, BearbeitenEndsWhenAFormIsLeftWithEsc) {
    open(kTwoBranches);
    keys({Esc});
    knowledge::bearbeiten(p);
    EXPECT_EQ(reccount(rt), 2);
    EXPECT_EQ(firstShot(23, "-Zweig bearbeiten"), -1);
}

// A question created for the walk and left with Esc before it had a text is taken out again:
// the parent's branch is switched off with link 0 and the record is removed, so the table is
// as before the branch was switched on. A question that existed before keeps its place however
// it is left.
struct AbandonCase {
    const char* name;
    Keys keys;
    long records;       // in the table afterwards
    bool yesOn, noOn;   // VERZJA, VERZNEIN of the root
    long nvja, nvnein;  // links of the root
    bool neinok;
};

TEST_F(Editor, EscInANewQuestionsFormUnlinksItAgain) {
    const AbandonCase cases[] = {
        {"new child on the no branch, Esc at once",
         {PgDn, 'N', Enter, 'J', Enter, Esc},
         2,
         true,
         false,
         2,
         0,
         false},
        {"new child, Esc at its help text after an empty question",
         {PgDn, 'N', Enter, 'J', Enter, F10, Esc},
         2,
         true,
         false,
         2,
         0,
         false},
        {"new child with a question, Esc later: kept",
         {PgDn, 'N', Enter, 'J', Enter, "neu", F10, Esc},
         3,
         true,
         true,
         2,
         3,
         true},
        {"existing empty child, Esc: kept as it was",
         {PgDn, 'J', Enter, Esc},
         2,
         true,
         true,
         2,
         0,
         false},
    };
    for (const AbandonCase& c : cases) {
        SCOPED_TRACE(c.name);
        dbcloseall(rt);
        open(kTwoBranches);
        keys(c.keys);
        knowledge::bearbeiten(p);
        ASSERT_EQ(lastrec(rt), c.records);
        EXPECT_EQ(b(1, "VERZJA"), c.yesOn);
        EXPECT_EQ(b(1, "VERZNEIN"), c.noOn);
        EXPECT_EQ(n(1, "NVJA"), c.nvja);
        EXPECT_EQ(n(1, "NVNEIN"), c.nvnein);
        EXPECT_EQ(b(1, "NEINOK"), c.neinok);
        EXPECT_EQ(n(2, "AUSVJA"), 1);
        for (long r = 1; r <= lastrec(rt); ++r) {
            dbgoto(rt, r);
            EXPECT_FALSE(deleted(rt)) << r;
        }
    }
}

// A new yes child abandoned with Esc: the walk goes on as after a finished question and
// offers the no branch.
TEST_F(Editor, AfterAnAbandonedNewQuestionTheWalkGoesOn) {
    open({{{"VERZJA", true}, {"VERZNEIN", true}, {"EBENE", 1}, {"FRAGE", "W"}}});
    keys({PgDn, 'J', Enter, Esc, 'N', Enter});
    knowledge::bearbeiten(p);
    EXPECT_EQ(lastrec(rt), 1);
    EXPECT_FALSE(b(1, "VERZJA"));
    EXPECT_EQ(n(1, "NVJA"), 0);
    EXPECT_TRUE(b(1, "VERZNEIN"));
    EXPECT_GE(firstShot(23, "NEIN-Zweig bearbeiten <J/N> ?"), 0);
}

// f_neu on a parent: the new question left empty with Esc is unlinked from the parent and
// removed.
TEST_F(Editor, EscInTheFormOfANewChildUnlinksIt) {
    open({{{"VERZJA", true}, {"EBENE", 1}}});
    parent(1, true, 1);
    keys({Esc});
    knowledge::f_neu(p);
    ASSERT_EQ(lastrec(rt), 1);
    EXPECT_EQ(p.v.mnrecno.get(), Value(0));
    EXPECT_EQ(n(1, "NVJA"), 0);
    EXPECT_FALSE(b(1, "VERZJA"));
    EXPECT_TRUE(b(1, "JAOK"));  // no branch goes on: both settled
    EXPECT_TRUE(b(1, "NEINOK"));
}

// --- texts that cannot be stored ----------------------------------------------------------

// A text whose store fails (the error handler's "Ignorieren" skips the write) is not thrown
// away: the user is told and the editor goes on with the text as typed.
TEST_F(Editor, AFailedStoreKeepsTheTextInTheEditor) {
    open({{{"FRAGE", ""}}});
    dbgoto(rt, 1);
    int errors = 0;
    rt.err.errorblock([&errors](ErrorInfo&) {
        ++errors;
        return Value(false);  // skip the failed write
    });
    rt.files.failAfter(0);
    keys({"neu", F10, Esc, Esc, "J"});  // type, save, answer the message, leave, abandon
    EXPECT_FALSE(knowledge::f_maske(p));
    rt.files.failAfter(-1);
    EXPECT_GE(errors, 1);
    long told = firstShot(23, "Der Text konnte nicht gespeichert werden! Weiter mit <ESC>.");
    ASSERT_GE(told, 0);
    ASSERT_LT(size_t(told + 1), term().shots.size());
    const Shot& after = term().shots[size_t(told + 1)];
    EXPECT_NE(after.rows[7].find("neu"), std::string::npos) << "the editor holds the text";
    EXPECT_EQ(after.rows[23].find("Der Text"), std::string::npos);
    EXPECT_EQ(p.v.ret_val.get().number(), 27) << "abandoned by the user at last";
}

// While the walk asks whether to edit a branch, row 21 shows the keys that work there.
TEST_F(Editor, TheWalksQuestionShowsItsOwnKeys) {
    open(kTwoBranches);
    keys({PgDn, 'N', Enter, 'N', Enter});
    knowledge::bearbeiten(p);
    long at = firstShot(23, "JA-Zweig bearbeiten <J/N> ?");
    ASSERT_GE(at, 0);
    const std::string& bar = term().shots[size_t(at)].rows[21];
    EXPECT_NE(bar.find("<F10>=Aktion"), std::string::npos) << bar;
    EXPECT_NE(bar.find("<ESC>=Abbruch"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("<F1>"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("<F3>"), std::string::npos) << bar;
}

}  // namespace
}  // namespace editor_test

// Tests of the key tools, the menu callback inside a real choice list, and the four J/N
// dialogs (frame dialogs) with the exit dialog's end state.
#include "frame/keys.h"

#include <gtest/gtest.h>

#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/windows.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/tabletest.h"

using frame_test::blanks;
using frame_test::Prog;
namespace key = platform::key;

namespace {

// The cases sit on both sides of each edge where the answer flips (31/32, 58/59/60, 218/219/220,
// 248/249) and add control codes, negatives and 300, which lie outside the byte range. isdata and
// istdata must give the same answer for every code.
TEST(Isdata, DataCharacterCodes) {
    struct Case {
        int k;
        bool data;
    };
    const Case cases[] = {{31, false},  {32, true},   {58, true},   {59, false}, {60, true},
                          {65, true},   {218, true},  {219, false}, {220, true}, {248, true},
                          {249, false}, {255, false}, {0, false},   {13, false}, {27, false},
                          {-1, false},  {-9, false},  {300, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(frame::isdata(c.k), c.data) << c.k;
        EXPECT_EQ(frame::istdata(c.k), c.data) << c.k;
    }
}

// key_ready reports the waiting F2 and stores it in mtaste. The following read_key then returns
// 'a', not F2, so the key key_ready saw is not handed out a second time, and mtaste follows each
// key taken.
TEST(KeyTools, ReadKeyLeavesTheCodeInMtaste) {
    Prog t;
    t.term().pushKeys({key::F2, 'a'});
    EXPECT_TRUE(frame::key_ready(t.p));
    EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(key::F2));
    EXPECT_EQ(frame::read_key(t.p), 'a');
    EXPECT_EQ(t.p.v.mtaste.get(), platform::Value('a'));
}

// One call to beep must reach the terminal as exactly one tone.
TEST(KeyTools, BeepIsOneTone) {
    Prog t;
    frame::beep(t.p);
    EXPECT_EQ(t.term().beeps(), 1);
}

// The main menu's items in the main menu's window, with the program's callback.
struct MenuCase {
    // keys is pushed onto the terminal script. result is the 1-based item achoice returns, or 0 on
    // an abort. mtaste is the key expected in mtaste afterwards.
    const char* name;
    std::vector<int> keys;
    int result;
    int mtaste;
};

// Item initials are A, G, D, D, I, so two items share 'd'. The letter cases use this: 'd' finds
// item 3, a second 'd' or 'D' finds item 4, and a third wraps back to 3.
const std::vector<std::string> kItems = {"Abfragen", "Gutachten", "Dateien", "Druckmanager",
                                         "Installation"};

TEST(MuFunc, InsideAChoiceList) {
    const MenuCase cases[] = {
        {"Enter selects", {key::Enter}, 1, key::Enter},
        {"Esc aborts", {key::Esc}, 0, key::Esc},
        {"F4 aborts", {key::F4}, 0, key::F4},
        {"F7 aborts", {key::Down, key::F7}, 0, key::F7},
        {"F8 aborts", {key::F8}, 0, key::F8},
        {"End goes to the last item", {key::End, key::Enter}, 5, key::Enter},
        {"Home goes to the first item",
         {key::Down, key::Down, key::Home, key::Enter},
         1,
         key::Enter},
        {"letter jumps", {'d', key::Enter}, 3, key::Enter},
        {"same letter goes on", {'d', 'D', key::Enter}, 4, key::Enter},
        {"search wraps to the first item", {'d', 'd', 'd', key::Enter}, 3, key::Enter},
        {"letter no item starts with", {key::Down, 'x', key::Enter}, 2, key::Enter},
        {"Left and Right do nothing", {key::Left, key::Right, key::Enter}, 1, key::Enter},
        {"function key ignored", {key::F2, key::Enter}, 1, key::Enter},
        {"Up at the top stays", {key::Up, key::Enter}, 1, key::Enter},
    };
    // Each case gets a fresh Prog. A pending count of 0 proves the callback consumed every
    // scripted key and none was left behind.
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prog t;
        t.term().pushKeys(c.keys);
        frame::syscolor(t.p, 4);
        // Rows 10 to 14 give five lines, so all five items are visible and no case needs to
        // scroll.
        int r = platform::achoice(*t.rt, 10, 10, 14, 36, kItems, true, frame::muFuncCallback(t.p));
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(c.mtaste));
        EXPECT_EQ(t.term().pending(), 0u);
    }
}

// Home and End reach items outside the visible window.
TEST(MuFunc, HomeAndEndBeyondTheWindow) {
    // Rows 10 to 12 show only three of the twenty items, so End must scroll to item 20 and Home
    // back to item 1.
    Prog t;
    std::vector<std::string> items;
    for (int i = 1; i <= 20; ++i) items.push_back("Punkt " + std::to_string(i));
    t.term().pushKeys({key::End, key::Enter});
    EXPECT_EQ(platform::achoice(*t.rt, 10, 10, 12, 36, items, true, frame::muFuncCallback(t.p)),
              20);
    t.term().pushKeys({key::End, key::Home, key::Enter});
    EXPECT_EQ(platform::achoice(*t.rt, 10, 10, 12, 36, items, true, frame::muFuncCallback(t.p)), 1);
}

TEST(MuFunc, NoSelectableItemWaitsForAKeyAndAborts) {
    Prog t;
    t.term().pushKeys({'q'});
    // false leaves no item selectable, so achoice only waits for one key, returns 0 and leaves
    // that key in mtaste.
    int r = platform::achoice(*t.rt, 10, 10, 14, 36, kItems, false, frame::muFuncCallback(t.p));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(t.p.v.mtaste.get(), platform::Value('q'));
}

// Called directly in mode 3, Home and End make mu_func return 2 and replace the typed-ahead "abc"
// with a single CtrlPgUp or CtrlPgDn. The following inkey returns 0. In modes 0 to 2, Esc gives 2
// and is stored in mtaste.
TEST(MuFunc, ModesAndCodes) {
    Prog t;
    platform::keyboard(*t.rt, "abc");
    t.rt->kbd.setLastkey(key::Home);
    EXPECT_EQ(frame::mu_func(t.p, 3, 1, 0), 2);
    EXPECT_EQ(platform::inkey(*t.rt), key::CtrlPgUp);  // typed-ahead keys replaced
    EXPECT_EQ(platform::inkey(*t.rt), 0);
    t.rt->kbd.setLastkey(key::End);
    EXPECT_EQ(frame::mu_func(t.p, 3, 1, 0), 2);
    EXPECT_EQ(platform::inkey(*t.rt), key::CtrlPgDn);
    for (int mode : {0, 1, 2}) {
        t.rt->kbd.setLastkey(key::Esc);
        EXPECT_EQ(frame::mu_func(t.p, mode, 1, 0), 2) << mode;
        EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(key::Esc));
    }
}

// mfrage is the answer text the dialog leaves behind. It is upper-cased ('x' gives "X") and set
// back to "N" whenever the answer is no.
struct DialogCase {
    const char* name;
    bool (*dialog)(frame::Program&);
    std::vector<int> keys;
    bool yes;
    const char* mfrage;
};

// The wrappers give each dialog the plain function-pointer type the case tables need.
bool neuD(frame::Program& p) { return frame::neu(p); }
bool mehrneuD(frame::Program& p) { return frame::mehrneu(p); }

TEST(Dialogs, Answers) {
    const DialogCase cases[] = {
        {"neu j Enter", neuD, {'j', key::Enter}, true, "J"},
        {"neu J F10", neuD, {'J', key::F10}, true, "J"},
        {"neu Enter", neuD, {key::Enter}, false, "N"},
        {"neu Esc", neuD, {key::Esc}, false, "N"},
        {"neu j Esc", neuD, {'j', key::Esc}, false, "N"},
        {"neu other letter", neuD, {'x', key::Enter}, false, "X"},
        {"neu F10", neuD, {key::F10}, false, "N"},
        {"mehrneu j Enter", mehrneuD, {'j', key::Enter}, true, "J"},
        {"mehrneu Esc", mehrneuD, {key::Esc}, false, "N"},
        {"mehrneu Enter", mehrneuD, {key::Enter}, false, "N"},
    };
    // Besides the answer, every dialog must clear row 23 from column 1 to 78, hide the cursor and
    // restore the colour to colour 1.
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prog t;
        t.term().pushKeys(c.keys);
        EXPECT_EQ(c.dialog(t.p), c.yes);
        EXPECT_EQ(t.mfrage(), c.mfrage);
        EXPECT_EQ(t.term().pending(), 0u);
        EXPECT_EQ(t.row(23, 1, 78), blanks(78));
        EXPECT_EQ(t.rt->screen.cursor(), 0);
        EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
    }
}

// The one-character answer does not end the dialog: it waits for Enter, F10 or Esc, a letter
// typed past it beeps and is not taken, and the Enter is the dialog's, not the next screen's.
TEST(Dialogs, AnAnswerWaitsForEnter) {
    // With only 'j' scripted, neu keeps waiting for Enter, F10 or Esc, and the script runs dry.
    // For u, the 'n' beeps and is not taken. The Enter ends the dialog with "J", and 'z' stays
    // pending for the next screen.
    Prog t;
    t.term().pushKeys({'j'});
    EXPECT_THROW(frame::neu(t.p), platform::ScriptExhausted);
    Prog u;
    u.term().pushKeys({'j', 'n', key::Enter, 'z'});
    EXPECT_TRUE(frame::mehrneu(u.p));
    EXPECT_EQ(u.mfrage(), "J");
    EXPECT_EQ(u.term().beeps(), 1);
    EXPECT_EQ(u.term().pending(), 1u);
}

// col is the column of the one-character answer field that follows the question.
struct QuestionCase {
    const char* name;
    bool (*dialog)(frame::Program&);
    const char* question;
    int col;
};

bool endeD(frame::Program& p) { return frame::ende(p); }
// loeschen's own result is not used here. The wrapper only fits loeschen into the table and always
// returns false.
bool loeschenD(frame::Program& p) {
    frame::loeschen(p);
    return false;
}

// What the dialog shows while it waits for the answer.
TEST(Dialogs, QuestionAndFieldOnRow23) {
    const QuestionCase cases[] = {
        {"neu", neuD, "Neueinfügung <J/N> ?", 24},
        {"mehrneu", mehrneuD, "Weitere Daten einfügen <J/N> ?", 35},
        {"ende", endeD, "E N D E <J/N> ?", 20},
        {"loeschen", loeschenD, "LÖSCHEN  <J/N> ?", 20},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prog t;
        // Filling row 23 with dots shows which cells the dialog rewrites. Column 1 must come back
        // blank.
        t.rt->screen.put(23, 0, std::string(80, '.'), 0x17);
        // No keys are scripted, so the dialog throws while waiting. The screen is then inspected
        // in that waiting state: the default "N" in the field and the cursor switched on.
        EXPECT_THROW(c.dialog(t.p), platform::ScriptExhausted);
        std::string q = c.question;
        EXPECT_EQ(t.row(23, 3, 77).substr(0, q.size()), q);
        EXPECT_EQ(t.row(23, c.col, 1), "N");
        EXPECT_EQ(t.color(23, 3), "G+/B");
        EXPECT_EQ(t.color(23, c.col), "N/W");  // the field in colour 3's enhanced part
        EXPECT_EQ(t.rt->screen.cursor(), 1);
        EXPECT_EQ(t.row(23, 1, 1), " ") << "no earlier message stays beside the question";
    }
}

TEST(Ende, NoReturnsToTheMenuWithOnlyRow23Changed) {
    // 'n' with Enter, a bare Enter and Esc all count as no.
    const std::vector<int> answers[] = {{'n', key::Enter}, {key::Enter}, {key::Esc}};
    for (const std::vector<int>& keys : answers) {
        Prog t;
        frame::mainw(t.p);
        frame::winmit(t.p, frame::WinmitName::ohaupt, 6, 46);
        platform::Screen before = t.rt->screen;
        t.term().pushKeys(keys);
        EXPECT_FALSE(frame::ende(t.p));
        // Every row except 23 must match the snapshot taken before the dialog. Row 23 itself ends
        // blank.
        for (int r = 0; r < 25; ++r) {
            if (r == 23) continue;
            EXPECT_EQ(t.row(r), tervan_test::rowText(before, r)) << r;
        }
        EXPECT_EQ(t.row(23, 1, 78), blanks(78));
    }
}

class EndeYes : public support::InWorkDir {};

TEST_F(EndeYes, ClosesEverythingAndLeavesTheReminder) {
    Prog t;
    platform::Runtime& rt = *t.rt;
    // The KB table is opened a second time in area 7 under another alias. This checks that a yes
    // closes every open area, not just the selected one.
    tabletest::makeKb(rt, 3);
    platform::dbselectarea(rt, 7);
    platform::dbusearea(rt, false, "KB", "OTHER");
    frame::mainw(t.p);
    t.term().pushKeys({'j', key::Enter});
    EXPECT_TRUE(frame::ende(t.p));
    for (int area : {1, 7}) {
        platform::dbselectarea(rt, area);
        EXPECT_FALSE(platform::used(rt)) << area;
    }
    const char* box[] = {
        "┌──────────────────────────────────┐", "│     Wie sieht es mit einer       │",
        "│      Datensicherung aus ?        │", "└──────────────────────────────────┘"};
    // After a yes only the reminder box remains, in rows 10 to 13 and columns 22 to 57. Every
    // other cell is blank, the colour setting is empty, and the cursor sits visible at row 22,
    // column 0.
    for (int r = 0; r < 25; ++r) {
        if (r >= 10 && r <= 13) {
            EXPECT_EQ(t.row(r, 22, 36), box[r - 10]) << r;
            EXPECT_EQ(t.row(r, 0, 22) + t.row(r, 58, 22), blanks(44)) << r;
        } else {
            EXPECT_EQ(t.row(r), blanks(80)) << r;
        }
    }
    EXPECT_EQ(t.color(10, 22), "N/W");
    EXPECT_EQ(t.color(11, 28), "W+/B");
    EXPECT_EQ(platform::setcolor(rt), "");
    EXPECT_EQ(rt.screen.row(), 22);
    EXPECT_EQ(rt.screen.col(), 0);
    EXPECT_EQ(rt.screen.cursor(), 1);
}

// The answer typed to the exit dialog reaches the terminal before the program clears the
// screen, so the screen a terminal keeps after the end shows it.
TEST_F(EndeYes, TheAnswerGivenReachesTheTerminal) {
    Prog t;
    std::vector<std::string> shown;  // row 23 at every flush
    // Row 23 is recorded at each flush, so the test sees what the terminal received, not only the
    // final screen buffer.
    t.term().onFlush = [&] { shown.push_back(t.row(23)); };
    t.keys({'j', key::Enter});
    EXPECT_TRUE(frame::ende(t.p));
    std::string last;
    for (const auto& r : shown)
        if (r.find("E N D E") != std::string::npos) last = r;
    // The last flushed question row must already carry the typed 'J' in the answer field at column
    // 20.
    EXPECT_EQ(last.substr(0, 21), "   E N D E <J/N> ?  J") << last;
}

class Loeschen : public support::InWorkDir {};

TEST_F(Loeschen, JMarksTheCurrentRecordOnly) {
    // For 'j', 'n' and Esc, record 2 stays current and only 'j' marks it deleted. The record count
    // stays 3, so the record is marked, not removed.
    for (int k : {int('j'), int('n'), int(key::Esc)}) {
        Prog t;
        platform::Runtime& rt = *t.rt;
        tabletest::makeKb(rt, 3);
        platform::dbgoto(rt, 2);
        t.term().pushKeys({k, key::Enter});
        frame::loeschen(t.p);
        EXPECT_EQ(platform::recno(rt), 2);
        EXPECT_EQ(platform::deleted(rt), k == 'j');
        EXPECT_EQ(platform::reccount(rt), 3);
        EXPECT_EQ(t.row(23, 1, 78), blanks(78));
        // Every table is closed so the next iteration's makeKb starts from scratch.
        platform::dbcloseall(rt);
    }
}

}  // namespace

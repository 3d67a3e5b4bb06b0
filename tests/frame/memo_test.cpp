// Tests of the memo window: the three modes, the window kinds' colours and titles, the
// start-up stages and key table of mfunc, the status row, the leave question, the key help,
// pgup/pgdn, and F7/F8 with the editor resumed where it stood.
#include "frame/memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/out.h"
#include "frame/state.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/memo_fixture.h"

namespace {

using memo_test::cp;
using memo_test::kShade;
using memo_test::MemoProg;
using memo_test::utf8;
using platform::MemoStatus;
using platform::Value;
namespace key = platform::key;
namespace kind = frame::window_kind;

// The window of the question area: text rows 7-10, columns 7-72, status row 12, so the
// flags stand at 47-49, "Zeile: " at 51 and "Spalte: " at 63.
constexpr int T = 6, L = 6, B = 11, R = 73;
// The same corners with the fifth field, the update flag, set to true, for the mfunc tests whose
// cases do not vary that flag.
const frame::MemoWindow kWin{T, L, B, R, true};

// Concatenates s n times; box glyphs such as "─" are several UTF-8 bytes, so std::string(n, c)
// cannot build these lines. n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Compares every cell's character and attribute, then the cursor position. The cursor setting
// returned by cursor() is not part of this and is checked on its own.
bool sameScreen(const platform::Screen& a, const platform::Screen& b) {
    for (int r = 0; r < platform::Screen::Rows; ++r)
        for (int c = 0; c < platform::Screen::Cols; ++c)
            if (a.at(r, c).ch != b.at(r, c).ch || a.at(r, c).attr != b.at(r, c).attr) return false;
    return a.row() == b.row() && a.col() == b.col();
}

// The memo fixture: it draws every window at the corners T, L, B, R and reads the status row B + 1
// at columns counted back from R.
class Memo : public MemoProg {
  protected:
    // Runs memo with all three flags true, the combination these tests use for editing mode. The
    // scripted keys must be queued before the call, because memo reads them while it runs.
    void edit(const std::string& text) {
        v().memofile.set(text);
        frame::memo(p(), T, L, B, R, true, true, true);
    }
    std::string memofile() { return frame::textOf(v().memofile); }
    double num(const platform::Var& x) { return x.get().number(); }
    // The status row of a screen: flags, line and column.
    std::string flags(const platform::Screen& s) { return row(s, B + 1, R - 26, 3); }
    std::string zeile(const platform::Screen& s) { return row(s, B + 1, R - 22, 11); }
    std::string spalte(const platform::Screen& s) { return row(s, B + 1, R - 10, 10); }
    // The shadow is the cell right of the frame on rows T+1 to B+1 plus row B+1 from L+1 to R, all
    // shade glyphs in N/N. Row B+1 is also the status row while editing, so the shadow has to be
    // drawn again once the editor ends.
    void expectShadow() {
        for (int r = T + 1; r <= B + 1; ++r) {
            EXPECT_EQ(row(r, R + 1, 1), kShade) << r;
            EXPECT_EQ(color(r, R + 1), "N/N") << r;
        }
        EXPECT_EQ(row(B + 1, L + 1, R - L), repeat(kShade, R - L));
        EXPECT_EQ(color(B + 1, L + 1), "N/N");
        EXPECT_EQ(row(B + 1, L, 1), " ") << "the shadow starts one column right of the frame";
    }
};

// --- display and reading modes -----------------------------------------------------------

TEST_F(Memo, DisplayModeDrawsAndReturnsWithoutAKey) {
    // One record with EBENE 4, so the bottom edge reads "[Ebene 4]" and the question title uses
    // record number 1.
    makeKb({{0, 4}});
    v().memofile.set("Erste Zeile\r\nZweite Zeile");
    v().mwin.set(kind::Question);
    v().ret_val.set(99);
    // Display mode, with all three flags false, draws the window and returns without reading a
    // key, which is why consumed() stays 0.
    frame::memo(p(), T, L, B, R, false, false, false);
    EXPECT_EQ(term->consumed(), 0);
    EXPECT_EQ(row(T + 1, L + 1, 12), "Erste Zeile ");
    EXPECT_EQ(row(T + 2, L + 1, 12), "Zweite Zeile");
    EXPECT_EQ(row(T, L, 1), "┌");
    EXPECT_EQ(row(B, R, 1), "┘");
    // The title is centred in the 80 columns of the screen, not in the window: "[FRAGE 1]" is 9
    // wide, so (80 - 9) / 2 = 35.
    EXPECT_EQ(row(T, 35, 9), "[FRAGE 1]");
    EXPECT_EQ(row(B, L + 1, 9), "[Ebene 4]");
    expectShadow();
    EXPECT_EQ(memofile(), "Erste Zeile\r\nZweite Zeile");
    EXPECT_EQ(num(v().ret_val), 99) << "display mode leaves ret_val alone";
    // After memo the current colour is colour 1 of the table, whatever it was before.
    EXPECT_EQ(platform::setcolor(*rt), frame::colorTable(1, true));
    EXPECT_TRUE(rt->set.scoreboard);
    EXPECT_EQ(v().ufunc.get(), Value(false));
}

// In reading mode 'x' and Del leave the text as it was, and each of the three end keys returns
// without setting ret_val.
TEST_F(Memo, ReadingModeEndsWithEscOrF10) {
    for (int endKey : {int(key::Esc), int(key::CtrlW), int(key::F10)}) {
        SCOPED_TRACE(endKey);
        v().mwin.set(kind::HelpText);
        v().ret_val.set(5);
        v().memofile.set("Hilfe");
        keys({'x', key::Del, endKey});
        // The help window sits lower on the screen, but its title is still centred in 80 columns:
        // "[HILFETEXT]" is 11 wide, so (80 - 11) / 2 = 34.
        frame::memo(p(), 14, 6, 19, 73, false, true, false);
        EXPECT_EQ(memofile(), "Hilfe");
        EXPECT_EQ(num(v().ret_val), 5);
        // Reading mode leaves ufunc as "", while display mode leaves it false.
        EXPECT_EQ(v().ufunc.get(), Value(""));
        EXPECT_EQ(row(14, 34, 11), "[HILFETEXT]");
    }
}

// --- window kinds --------------------------------------------------------------------------

struct KindCase {
    const char* name;
    // The value put into mwin, which chooses the title and the frame colour.
    Value mwin;
    // The record moved to before drawing, whose number and AUSVJA and EBENE fields make up the
    // question titles.
    long recno;
    const char* title;  // "" = none
    const char* frameColor;
    const char* ebene;  // "" = none
};

TEST_F(Memo, WindowKindsColoursAndTitles) {
    // AUSVJA is 0, 1 and 0. In the cases, record 1 shows no branch at all, while records 2 and 3
    // show JA-Zweig or NEIN-Zweig by their AUSVJA of 1 or 0.
    makeKb({{0, 1}, {1, 2}, {0, 123}});
    const KindCase cases[] = {
        {"question, record 1", Value(kind::Question), 1, "[FRAGE 1]", "N/BG", "[Ebene 1]"},
        {"question, yes branch", Value(kind::Question), 2, "[FRAGE 2 / JA-Zweig]", "N/BG",
         "[Ebene 2]"},
        {"question, no branch", Value(kind::Question), 3, "[FRAGE 3 / NEIN-Zweig]", "N/BG",
         "[Ebene 123]"},
        {"help text", Value(kind::HelpText), 2, "[HILFETEXT]", "N/W", ""},
        {"yes answer", Value(kind::YesAnswer), 2, "[ANTWORT_JA]", "GR+/RB", ""},
        {"no answer", Value(kind::NoAnswer), 2, "[ANTWORT_NEIN]", "N/RB", ""},
        {"previous question", Value(kind::PreviousQuestion), 2, "[VORHERIGE FRAGE 2 / JA-Zweig]",
         "N/G", "[Ebene 2]"},
        {"previous question, record 1", Value(kind::PreviousQuestion), 1, "[VORHERIGE FRAGE 1]",
         "N/G", "[Ebene 1]"},
        {"remark", Value(kind::Remark), 2, "[BEMERKUNG]", "N/G", ""},
        {"kind 0", Value(0), 2, "", "G+/B", ""},
        {"kind 7", Value(7), 2, "", "G+/B", ""},
        {"never set (false)", Value(false), 2, "", "G+/B", ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole screen so a title from the case before cannot leak into the next check.
        platform::scroll(*rt, 0, 0, 24, 79);
        platform::dbgoto(*rt, c.recno);
        v().mwin.set(c.mwin);
        v().memofile.set("Text");
        // A caller's colour is set first, to show that the frame colour comes from the window kind
        // and not from the caller.
        frame::syscolor(p(), 3);  // the caller's colour
        frame::memo(p(), T, L, B, R, false, false, false);
        std::string title = c.title;
        if (title.empty()) {
            // With no title the top edge between the corners is all line, R - L - 1 = 66 cells.
            EXPECT_EQ(row(T, L + 1, R - L - 1), repeat("─", R - L - 1));
        } else {
            // The titles are ASCII, so their byte count equals their width. For example "[FRAGE 2
            // / JA-Zweig]" is 20 wide and starts at (80 - 20) / 2 = 30.
            int col = (80 - int(title.size())) / 2;
            EXPECT_EQ(row(T, col, int(title.size())), title);
            EXPECT_EQ(color(T, col), c.frameColor);
        }
        std::string ebene = c.ebene;
        if (ebene.empty()) {
            // With no level the first 12 cells of the bottom edge stay plain line.
            EXPECT_EQ(row(B, L + 1, 12), repeat("─", 12));
        } else {
            EXPECT_EQ(row(B, L + 1, int(ebene.size())), ebene);
        }
        EXPECT_EQ(color(T, L), c.frameColor);
        EXPECT_EQ(color(B, R), c.frameColor);
        EXPECT_EQ(color(T + 1, L + 1), c.frameColor) << "the text in the window's colour";
        expectShadow();
    }
}

// --- editing mode: ending, status row ------------------------------------------------------

TEST_F(Memo, EscOnAnUnchangedTextEndsWith27AndNoQuestion) {
    // Moving the cursor does not alter the text, so Esc ends at once with 27. consumed() of 2
    // shows that no leave question read a further key.
    keys({key::Down, key::Esc});
    edit("eins\r\nzwei");
    EXPECT_EQ(num(v().ret_val), 27);
    EXPECT_EQ(memofile(), "eins\r\nzwei");
    EXPECT_EQ(term->consumed(), 2);
    expectShadow();  // drawn again over the status row
    EXPECT_EQ(platform::setcolor(*rt), frame::colorTable(1, true));
}

// Each of the three save keys ends with 23 and keeps the typed "ab".
TEST_F(Memo, SaveKeysEndWith23AndKeepTheText) {
    for (int k : {int(key::CtrlW), int(key::AltW), int(key::F10)}) {
        SCOPED_TRACE(k);
        keys({'a', 'b', k});
        edit("");
        EXPECT_EQ(num(v().ret_val), 23);
        EXPECT_EQ(memofile(), "ab");
    }
}

TEST_F(Memo, StatusRowShowsFlagsLineAndColumn) {
    // Insert mode is switched on before the start. The flag cells are, in order, insert (I),
    // scroll (S) and word wrap (W), with a blank where a mode is off.
    platform::readinsert(*rt, true);
    keys({'a', 'b', 'c', key::Enter, 'x', key::CtrlW});
    edit("");
    // before(i) is the screen as it stood when key i was awaited, so before(0) is the opening
    // screen and before(3), taken after "abc", shows column 4.
    const platform::Screen& start = term->before(0);
    EXPECT_EQ(flags(start), "I W");
    EXPECT_EQ(zeile(start), "Zeile: 1   ");
    EXPECT_EQ(spalte(start), "Spalte: 1 ");
    EXPECT_EQ(color(start, B + 1, R - 26), "W+/N");
    EXPECT_EQ(color(start, B + 1, R - 22), "W+/N");
    EXPECT_EQ(color(start, B + 1, R - 10), "W+/N");
    EXPECT_EQ(spalte(term->before(3)), "Spalte: 4 ");
    EXPECT_EQ(zeile(term->before(5)), "Zeile: 2   ");
    EXPECT_EQ(spalte(term->before(5)), "Spalte: 2 ");
    EXPECT_EQ(start.row(), T + 1) << "the cursor stays in the text";
    EXPECT_EQ(start.col(), L + 1);
    EXPECT_EQ(memofile(), "abc\r\nx");
}

TEST_F(Memo, LongLineAndColumnNumbersAreCut) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Zeile\r\n";
    text += std::string(60, 'x');
    keys({key::CtrlPgDn, key::CtrlW});
    edit(text);
    EXPECT_EQ(zeile(term->before(1)), "Zeile: 13  ");
    EXPECT_EQ(spalte(term->before(1)), "Spalte: 61");
}

TEST_F(Memo, TogglesShowOnTheStatusRow) {
    // F5 turns wrap off, F6 turns scroll on and Ins turns insert on. That gives "IS " by the time
    // Ctrl+W is awaited, and the platform's insert mode follows.
    keys({key::F5, key::F6, key::Ins, key::CtrlW});
    edit("");
    EXPECT_EQ(flags(term->before(3)), "IS ");
    EXPECT_TRUE(platform::readinsert(*rt)) << "the editor's insert mode follows";
    // The terminal keeps screens across both edit calls, so the second run's screens are counted
    // on from here.
    int first = term->consumed();
    keys({key::AltI, key::CtrlW});
    edit("");  // opens with insert on, as the platform now reports
    EXPECT_EQ(flags(term->before(first)), "I W");
    EXPECT_EQ(flags(term->before(first + 1)), "  W");
    EXPECT_FALSE(platform::readinsert(*rt));
}

// --- mfunc: start-up stages ----------------------------------------------------------------

struct StageCase {
    const char* name;
    // The stage init_count holds before the call.
    int initCount;
    // insOn is the insert mode wanted, readInsert the platform's current one, and update the
    // window's flag.
    bool insOn, readInsert, scrlOn, update, wordWrap, dejaVu;
    // code is what mfunc returns and stores in ret_val, and initAfter the stage left in
    // init_count.
    int code, initAfter;
    bool dejaAfter;
    const char* flags;  // status-row flags written ("" = none)
};

// At stage 1 an insert mode that differs from the platform's returns 22 and stays at stage 1.
// Otherwise the call goes on: at stage 2 a scroll flag equal to update returns 35 and sets
// deja_vu, unless deja_vu was already set. At stage 3 wrap off returns 34 the same way. Once every
// mode is in line the stage reaches 4 and returns 0.
TEST_F(Memo, StartUpStages) {
    const StageCase cases[] = {
        {"insert differs: toggle, stay", 1, true, false, false, true, true, false, 22, 1, false,
         ""},
        {"all in line: done in one call", 1, true, true, false, true, true, false, 0, 4, false,
         "I W"},
        {"scroll wanted: toggle", 1, false, false, true, true, true, false, 35, 2, true, " "},
        {"scroll asked before: go on", 2, false, false, true, true, true, true, 0, 4, false, "SW"},
        {"scroll equals update false: toggle", 2, false, false, false, false, true, false, 35, 2,
         true, ""},
        {"wrap off wanted: toggle", 3, false, false, false, true, false, false, 34, 3, true, ""},
        {"wrap asked before: done", 3, false, false, false, true, false, true, 0, 4, false, " "},
        {"done: nothing more", 4, true, false, true, true, false, false, 0, 4, false, ""},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::scroll(*rt, 0, 0, 24, 79);
        v().init_count.set(c.initCount);
        v().ins_on.set(c.insOn);
        platform::readinsert(*rt, c.readInsert);
        v().scrl_on.set(c.scrlOn);
        v().word_wrap.set(c.wordWrap);
        v().deja_vu.set(c.dejaVu);
        frame::MemoWindow w{T, L, B, R, c.update};
        // Init mode with an empty status; only the stage variables and the modes decide the
        // result.
        EXPECT_EQ(frame::mfunc(p(), w, platform::memo_mode::Init, MemoStatus{}), c.code);
        EXPECT_EQ(num(v().ret_val), c.code);
        EXPECT_EQ(num(v().init_count), c.initAfter);
        EXPECT_EQ(v().deja_vu.get(), Value(c.dejaAfter));
        std::string f = c.flags;
        // Each stage writes from its own flag cell onward, so a run that starts at stage 1, 2 or 3
        // begins writing at column 47, 48 or 49.
        int first = c.initCount == 1 ? R - 26 : c.initCount == 2 ? R - 25 : R - 24;
        EXPECT_EQ(row(B + 1, first, int(f.size())), f);
        if (!f.empty()) {
            EXPECT_EQ(color(B + 1, first), "W+/N");
        }
    }
}

// --- mfunc: the key table ------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int key;
    bool update;
    int code;
    const char* changes;  // the one flag that changes ("" = none)
    // 1, 2 and 3 stand for the plain, Ctrl and Alt forms of F7 and F8.
    int mart;             // 0 = not set
};

TEST_F(Memo, KeyTable) {
    const KeyCase cases[] = {
        {"Ctrl+W", key::CtrlW, true, 23, "", 0},
        {"Alt+W", key::AltW, true, 23, "", 0},
        {"Esc unchanged", key::Esc, true, 27, "", 0},
        {"Alt+X unchanged", key::AltX, true, 27, "", 0},
        {"F5", key::F5, true, 34, "word_wrap", 0},
        {"F5 read-only", key::F5, false, 0, "", 0},
        {"F6", key::F6, true, 35, "scrl_on", 0},
        {"F6 read-only", key::F6, false, 35, "scrl_on", 0},
        {"Ins", key::Ins, true, 22, "ins_on", 0},
        {"Alt+I", key::AltI, true, 22, "ins_on", 0},
        {"Ins read-only", key::Ins, false, 0, "", 0},
        {"Alt+I read-only", key::AltI, false, 0, "", 0},
        {"F7", key::F7, true, 23, "mladen", 1},
        {"Ctrl+F7", key::CtrlF7, true, 23, "mladen", 2},
        {"Alt+F7", key::AltF7, false, 23, "mladen", 3},
        {"F8", key::F8, true, 23, "mschreib", 1},
        {"Ctrl+F8", key::CtrlF8, true, 23, "mschreib", 2},
        {"Alt+F8", key::AltF8, false, 23, "mschreib", 3},
        {"F9", key::F9, true, 0, "", 0},
        {"Ctrl+Y", key::ctrl('Y'), true, 0, "", 0},
    };
    frame::Publics& pv = v();
    // Maps each flag's name to its variable, so each case can check that exactly the named one
    // turned true and every other stayed false.
    const std::pair<const char*, platform::Var*> flagsOf[] = {{"word_wrap", &pv.word_wrap},
                                                              {"scrl_on", &pv.scrl_on},
                                                              {"ins_on", &pv.ins_on},
                                                              {"mladen", &pv.mladen},
                                                              {"mschreib", &pv.mschreib}};
    // The first four values come back unchanged in line_num, col_num, rel_row and rel_col.
    const MemoStatus st{3, 5, 2, 5, false, true, false};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every flag, altered and mart are reset so each case starts from the same state.
        for (auto& f : flagsOf) f.second->set(false);
        v().altered.set(false);
        v().mart.set(0);
        // mfunc takes the key from the keyboard's last key and stores it in keypress.
        rt->kbd.setLastkey(c.key);
        frame::MemoWindow w{T, L, B, R, c.update};
        EXPECT_EQ(frame::mfunc(p(), w, platform::memo_mode::KeyUnchanged, st), c.code);
        EXPECT_EQ(num(v().ret_val), c.code);
        for (auto& f : flagsOf)
            EXPECT_EQ(f.second->get(), Value(std::string(f.first) == c.changes)) << f.first;
        EXPECT_EQ(num(v().mart), c.mart);
        EXPECT_EQ(num(v().keypress), c.key);
        EXPECT_EQ(num(v().line_num), 3);
        EXPECT_EQ(num(v().col_num), 5);
        EXPECT_EQ(num(v().rel_row), 2);
        EXPECT_EQ(num(v().rel_col), 5);
        EXPECT_EQ(v().altered.get(), Value(false)) << "mode 1: the text is unchanged";
    }
}

// Mode KeyChanged marks the text altered even for a key with no entry in the table.
TEST_F(Memo, ModeTwoMarksTheTextAltered) {
    v().altered.set(false);
    rt->kbd.setLastkey(key::F9);
    frame::mfunc(p(), kWin, platform::memo_mode::KeyChanged, MemoStatus{});
    EXPECT_EQ(v().altered.get(), Value(true));
}

// Row 0, where "<insert>" was written, is cleared in W+/B, the cursor stays at 0,0, and the colour
// set by syscolor 9 is current again afterwards.
TEST_F(Memo, InsClearsRowZero) {
    platform::devpos(*rt, 0, 0);
    platform::devout(*rt, Value("<insert>"));
    rt->kbd.setLastkey(key::Ins);
    frame::syscolor(p(), 9);
    frame::mfunc(p(), kWin, platform::memo_mode::KeyUnchanged, MemoStatus{});
    EXPECT_EQ(row(0), std::string(80, ' '));
    EXPECT_EQ(color(0, 0), "W+/B");
    EXPECT_EQ(rt->screen.row(), 0);
    EXPECT_EQ(rt->screen.col(), 0);
    EXPECT_EQ(platform::setcolor(*rt), frame::colorTable(9, true)) << "the window's colour stays";
}

// Idle mode writes the line as given and the column plus one (col 11 shows as 12), then puts the
// cursor back where it was, here at 9,20.
TEST_F(Memo, IdleWritesLineAndColumnAndKeepsTheCursor) {
    platform::setpos(*rt, 9, 20);
    MemoStatus st;
    st.line = 7;
    st.col = 11;
    EXPECT_EQ(frame::mfunc(p(), kWin, platform::memo_mode::Idle, st), 0);
    // The 22 cells from column 51 cover the Zeile field and the Spalte field up to column 72.
    EXPECT_EQ(row(B + 1, R - 22, 22), "Zeile: 7    Spalte: 12");
    EXPECT_EQ(rt->screen.row(), 9);
    EXPECT_EQ(rt->screen.col(), 20);
}

// --- the leave question --------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    std::vector<int> answer;  // keys after Esc
    int retVal;
    // mteil after the call: J and S set it to 7, while N leaves the 3 set before.
    double mteil;
    const char* text;
};

// Each run types 'x' over the first letter of "alt" and then presses Esc, so the text is altered
// and the question comes up. J or j drops the change (27, "alt"), and S or s keeps it (23, "xlt").
// Every other key is skipped until J. N or n goes back to editing, where 'y' overwrites the next
// letter and Ctrl+W saves.
TEST_F(Memo, LeaveQuestionAnswers) {
    const LeaveCase cases[] = {
        {"J abandons", {'J'}, 27, 7, "alt"},  // typing overwrites: insert mode is off
        {"j abandons", {'j'}, 27, 7, "alt"},
        {"S keeps", {'S'}, 23, 7, "xlt"},
        {"s keeps", {'s'}, 23, 7, "xlt"},
        {"other keys wait", {'x', key::Enter, key::Esc, key::F10, key::F7, 'J'}, 27, 7, "alt"},
        {"N goes on", {'N', key::CtrlW}, 23, 3, "xlt"},
        {"n goes on", {'n', 'y', key::CtrlW}, 23, 3, "xyt"},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to 3 before each case, so the 7 written by J and S can be seen.
        v().mteil.set(3);
        int first = term->consumed();
        keys({'x', key::Esc});
        term->pushKeys(c.answer);
        edit("alt");
        EXPECT_EQ(num(v().ret_val), c.retVal);
        EXPECT_EQ(num(v().mteil), c.mteil);
        EXPECT_EQ(memofile(), c.text);
        // first + 2 is the screen when the first answer key is awaited, after 'x' and Esc.
        const platform::Screen& asked = term->before(first + 2);
        EXPECT_EQ(row(asked, B + 1, L + 1, 18), "Verlassen [JNS] ? ");
        EXPECT_EQ(color(asked, B + 1, L + 1), "W+/N");
        EXPECT_EQ(row(asked, B + 1, L + 19, 20), std::string(20, ' ')) << "area cleared";
    }
}

// After N the 40 cells from L+1 are blanked and the flags and position written again. Insert is
// off ("  W") and the column is 2 after the typed 'x'. mfrage keeps the answer "N".
TEST_F(Memo, AnswerNRedrawsTheWholeStatusRow) {
    keys({'x', key::Esc, 'N', key::CtrlW});
    edit("");
    const platform::Screen& after = term->before(3);
    EXPECT_EQ(row(after, B + 1, L + 1, 40), std::string(40, ' '));
    EXPECT_EQ(flags(after), "  W");
    EXPECT_EQ(zeile(after), "Zeile: 1   ");
    EXPECT_EQ(spalte(after), "Spalte: 2 ");
    EXPECT_EQ(frame::textOf(v().mfrage), "N");
}

// --- the key help --------------------------------------------------------------------------

TEST_F(Memo, F1ShowsTheKeyHelpUntilEscAndRestoresTheScreen) {
    // In the help 'a' and Enter are skipped and only the first Esc closes it. The text is
    // unchanged, so the second Esc ends the editor with 27 and no question.
    keys({key::F1, 'a', key::Enter, key::Esc, key::Esc});
    edit("Text");
    // before(1) is the screen while 'a' is awaited, with the full-screen help shown.
    const platform::Screen& help = term->before(1);
    EXPECT_EQ(row(help, 0, 0, 1), "┌");
    EXPECT_EQ(row(help, 24, 79, 1), "┘");
    EXPECT_EQ(color(help, 0, 0), "N/W");
    EXPECT_EQ(row(help, 2, 4, 73),
              "↑/Strg+E           Eine Zeile höher    │ F5          Wortumbruch an/aus  ");
    EXPECT_EQ(row(help, 7, 4, 73),
              "Strg+→/Strg+F      Ein Wort rechts     │ F8          Export              ");
    EXPECT_EQ(row(help, 11, 4, 73),
              "Strg+Ende          Fenster unt. rechts │ Einfg/Alt+I Einfüg./Überschreib.");
    EXPECT_EQ(row(help, 15, 4, 41), "Strg+Bild↓         Dateiende           │ ");
    EXPECT_EQ(row(help, 21, 4, 73),
              "Strg+T             Wort rechts löschen │ F10/Alt+W   Sichern und beenden ");
    EXPECT_EQ(color(help, 2, 4), "G+/B");
    EXPECT_EQ(row(help, 23, 3, 18), " Weiter mit <ESC>.");
    // The cursor setting is 0 while the help is shown and 1 again once the screen is restored.
    EXPECT_EQ(help.cursor(), 0);
    // before(4) is the screen when the second Esc is awaited, after the help has closed.
    EXPECT_TRUE(sameScreen(term->before(0), term->before(4))) << "screen restored exactly";
    EXPECT_EQ(term->before(4).cursor(), 1);
    EXPECT_EQ(num(v().ret_val), 27);
}

// --- key procedures ------------------------------------------------------------------------

struct PageCase {
    const char* name;
    void (*proc)(frame::Program&);
    // mteil before the call; false means it was never set.
    Value mteil;
    Value mteilAfter;
    bool ends;  // Ctrl+W in the keyboard buffer, mpgup set (pgup)
};

// pgup takes 2 off mteil when it is above 2 (5 to 3, 3 to 1) and otherwise does nothing. pgdn sets
// mteil to 7. Whenever they act, the waiting keys are replaced by a single Ctrl+W, and pgup also
// sets mpgup.
TEST_F(Memo, PgupAndPgdn) {
    const PageCase cases[] = {
        {"pgup from 5", frame::pgup, Value(5), Value(3.0), true},
        {"pgup from 3", frame::pgup, Value(3), Value(1.0), true},
        {"pgup at 2 does nothing", frame::pgup, Value(2), Value(2), false},
        {"pgup at 1 does nothing", frame::pgup, Value(1), Value(1), false},
        {"pgup never set", frame::pgup, Value(false), Value(false), false},
        {"pgdn from 1", frame::pgdn, Value(1), Value(7), true},
        {"pgdn from 7", frame::pgdn, Value(7), Value(7), true},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two waiting keys show whether the buffer was replaced or left alone.
        rt->kbd.stuff(std::vector<int>{'q', 'r'});
        v().mteil.set(c.mteil);
        v().mpgup.set(false);
        c.proc(p());
        EXPECT_EQ(v().mteil.get(), c.mteilAfter);
        EXPECT_EQ(v().mpgup.get(), Value(c.ends && c.proc == frame::pgup));
        int next = rt->kbd.popTypeahead();
        EXPECT_EQ(next, c.ends ? key::CtrlW : 'q');
        if (c.ends) {
            EXPECT_FALSE(rt->kbd.hasTypeahead()) << "the waiting keys are replaced";
        }
        // Empties the typeahead so nothing carries over into the next case.
        rt->kbd.stuff(std::vector<int>{});
    }
}

TEST_F(Memo, PgdnEndsTheEditorAsCtrlW) {
    // Binds Alt+F10 to pgdn. Inside the editor the Ctrl+W it stuffs ends editing as a save: 23
    // with "z" kept and mteil set to 7.
    platform::setkey(*rt, key::AltF10,
                     [this](platform::Runtime&, const std::string&, int, const std::string&) {
                         frame::pgdn(p());
                     });
    keys({'z', key::AltF10});
    edit("");
    EXPECT_EQ(memofile(), "z");
    EXPECT_EQ(num(v().ret_val), 23);
    EXPECT_EQ(num(v().mteil), 7);
}

// --- import and export from the editor -----------------------------------------------------

TEST_F(Memo, ImportResumesAtTheSamePlace) {
    support::spit("neu.txt", "ABC\r\nDEFGHIJKLMNOP");
    keys({key::Down, key::End, key::F7});
    text("neu.txt");
    keys({key::Enter, key::CtrlW});
    edit("line one\r\nline two");
    // Keys 3 to 9 are the seven letters of "neu.txt", so before(3) shows the prompt, and
    // before(11) is the screen when the final Ctrl+W is awaited.
    const platform::Screen& prompt = term->before(3);
    EXPECT_EQ(row(prompt, 0, 0, 19), "Laden ............:");
    EXPECT_EQ(color(prompt, 0, 0), "G+/B");
    const platform::Screen& resumed = term->before(11);
    EXPECT_EQ(zeile(resumed), "Zeile: 2   ");
    EXPECT_EQ(spalte(resumed), "Spalte: 9 ");
    EXPECT_EQ(resumed.row(), T + 2);
    // A text offset of 8 from L + 1 is the column shown as 9.
    EXPECT_EQ(resumed.col(), L + 1 + 8);
    EXPECT_EQ(row(resumed, T + 2, L + 1, 13), "DEFGHIJKLMNOP");
    // The prompt row 0 and row 23 are left blank after the import.
    EXPECT_EQ(row(resumed, 0), std::string(80, ' '));
    EXPECT_EQ(row(resumed, 23), std::string(80, ' '));
    EXPECT_EQ(memofile(), "ABC\r\nDEFGHIJKLMNOP");
    EXPECT_EQ(num(v().ret_val), 23);
}

TEST_F(Memo, EscInThePromptResumesOnTheUnchangedText) {
    keys({key::Down, key::Right, key::F7, key::Esc, key::CtrlW});
    edit("eins\r\nzwei");
    EXPECT_EQ(zeile(term->before(4)), "Zeile: 2   ");
    EXPECT_EQ(spalte(term->before(4)), "Spalte: 2 ");
    EXPECT_EQ(memofile(), "eins\r\nzwei");
}

// F8 writes the text to the file. The text is unaltered, so Esc ends with 27.
TEST_F(Memo, ExportLeavesTheTextAlone) {
    keys({key::F8});
    text("aus.txt");
    keys({key::Enter, key::Esc});
    edit("Hallo");
    EXPECT_EQ(support::slurp("aus.txt"), "Hallo");
    EXPECT_EQ(memofile(), "Hallo");
    EXPECT_EQ(num(v().ret_val), 27);
}

struct TransferCase {
    const char* name;
    int key;
    const char* memoAfter;
    const char* fileAfter;
};

// The cursor stands at the start of "memo". F7 replaces the text with the file, Ctrl+F7 adds the
// file after it and Alt+F7 puts the file before it. The F8 forms write the memo to the file:
// replacing it after a J, after the file's text, and before it.
TEST_F(Memo, TheSixTransferKeys) {
    const TransferCase cases[] = {
        {"F7 replaces", key::F7, "FILE", "FILE"},
        {"Ctrl+F7 appends", key::CtrlF7, "memoFILE", "FILE"},
        {"Alt+F7 inserts", key::AltF7, "FILEmemo", "FILE"},
        {"F8 overwrites after J", key::F8, "memo", "memo"},
        {"Ctrl+F8 appends", key::CtrlF8, "memo", "FILEmemo"},
        {"Alt+F8 inserts", key::AltF8, "memo", "memoFILE"},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        support::spit("t.txt", "FILE");
        keys({c.key});
        text("t.txt");
        keys({key::Enter});
        // The file already exists, so only plain F8 asks before overwriting, and the J answers it.
        if (c.key == key::F8) keys({'J'});
        keys({key::CtrlW});
        edit("memo");
        EXPECT_EQ(memofile(), c.memoAfter);
        EXPECT_EQ(support::slurp("t.txt"), c.fileAfter);
    }
}

// 'x' alters the text and F7 is dropped with Esc. The alteration still counts after resuming, so
// the next Esc asks the leave question and J abandons with mteil 7.
TEST_F(Memo, ChangesBeforeAnImportStillCount) {
    keys({'x', key::F7, key::Esc, key::Esc, 'J'});
    edit("");
    EXPECT_EQ(num(v().mteil), 7) << "the leave question was asked";
    EXPECT_EQ(num(v().ret_val), 27);
}

// After resuming from the dropped import, the start-up stages run again and keep the toggled
// modes, wrap off and scroll on, with init_count reaching 4.
TEST_F(Memo, ModesAreBroughtInLineAgainAfterResuming) {
    keys({key::F5, key::F6, key::F7, key::Esc, key::CtrlW});
    edit("");
    EXPECT_EQ(flags(term->before(4)), " S ");
    EXPECT_EQ(num(v().init_count), 4);
}

}  // namespace

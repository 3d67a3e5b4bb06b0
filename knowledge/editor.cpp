// editor — the question-tree editor: new and edited questions, the question form, and the
// walk through the tree that the file menu starts (see editor.h).
//
// Work area 1: the base. Written by f_neu / f_bearb: VERZJA, VERZNEIN, JAOK, NEINOK, SPJA,
// SPNEIN, AUSVJA, AUSVNEIN, EBENE, NVJA, NVNEIN, PSF, PSH, PSJ, PSN (and NVJA / JAOK or
// NVNEIN / NEINOK of the parent); by the form: FRAGE, HILFEF, ANTWJA, ANTWNEIN, VERZJA,
// VERZNEIN. Texts are stored as they are: the editor neither descrambles nor scrambles, and
// never changes CRYPTED.
// Publics: reads mrecno, mverzja; reads and writes mebene, mteil, mpgup, mhelp, mabfrage,
// memofile, mwin, ret_val; writes mnrecno.
//
// Tree invariants kept (a question's parent is the record that names it on one branch):
//   T1. A new question is appended last, with both branch flags, both OK flags and both jump
//       flags false, all four links 0, EBENE = mebene + 1 and four fresh scramble counts.
//   T2. A question linked on branch b of parent P has its back link of b = P, the other
//       back link 0, and P's forward link of b names it with P's OK flag of b true.
//   T3. After the form a branch switched off has forward link 0; with both off, JAOK and
//       NEINOK are true.
//   T4. A question created for a form that was left with Esc before it had a text does not
//       stay: its parent's branch is switched off and unlinked again and its record, the
//       last of the table, removed, so the table is as it was before the branch was switched
//       on; a new root of an empty base is removed, leaving the base empty.
//
// States of the form (mteil = the step to run next): 1 question text, 2 help text, 3 yes
// answer text, 4 yes branch, 5 no answer text, 6 no branch, 7 (or any other) leave. Each
// step first sets mteil to the following step; pgup lowers it by 2, pgdn sets 7.
#include "knowledge/editor.h"

#include <string>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/memo.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/pubval.h"
#include "frame/scramble.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "knowledge/editor_keys.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

long num(Program& p, const char* field) { return long(fieldget(p.rt, field).numberOr()); }
bool flag(Program& p, const char* field) { return fieldget(p.rt, field).logicalOr(); }

// --- records and links -------------------------------------------------------------------

// A new question at the end of the table, one level below `mebene` (T1).
void newRecord(Program& p) {
    Runtime& rt = p.rt;
    dbgobottom(rt);
    dbappend(rt);
    for (const char* f : {"VERZJA", "VERZNEIN", "JAOK", "NEINOK", "SPJA", "SPNEIN"})
        fieldput(rt, f, Value(false));
    fieldput(rt, "AUSVJA", Value(0));
    fieldput(rt, "AUSVNEIN", Value(0));
    p.v.mebene.set(Value(frame::numOf(p.v.mebene) + 1));
    fieldput(rt, "EBENE", p.v.mebene.get());
    fieldput(rt, "NVJA", Value(0));
    fieldput(rt, "NVNEIN", Value(0));
    for (const char* f : {"PSF", "PSH", "PSJ", "PSN"})
        fieldput(rt, f, Value(frame::zufall(p, 1, 99999)));
}

// Links the current question to the parent `mrecno` on the branch `mverzja` (T2), commits
// both, and leaves the question current with its number in `mnrecno`.
void linkToParent(Program& p) {
    Runtime& rt = p.rt;
    bool yes = frame::isTrue(p.v.mverzja);
    long parent = long(frame::numOf(p.v.mrecno));
    keyboard(rt);
    fieldput(rt, yes ? "AUSVJA" : "AUSVNEIN", Value(parent));
    fieldput(rt, yes ? "AUSVNEIN" : "AUSVJA", Value(0));
    dbcommitall(rt);
    keyboard(rt);
    long child = recno(rt);
    p.v.mnrecno.set(Value(child));
    dbgoto(rt, parent);
    fieldput(rt, yes ? "NVJA" : "NVNEIN", Value(child));
    fieldput(rt, yes ? "JAOK" : "NEINOK", Value(true));
    dbcommitall(rt);
    dbgoto(rt, child);
}

// With both branches off, both count as settled (T3).
void settleLeaf(Program& p) {
    if (flag(p, "VERZJA") || flag(p, "VERZNEIN")) return;
    fieldput(p.rt, "JAOK", Value(true));
    fieldput(p.rt, "NEINOK", Value(true));
}

// Goes from the parent to its child on the branch `mverzja`, or appends one (true). A link
// outside the table (a damaged base) counts as no child, so the form never edits a missing
// record.
bool toChild(Program& p) {
    Runtime& rt = p.rt;
    long child = num(p, frame::isTrue(p.v.mverzja) ? "NVJA" : "NVNEIN");
    if (child > 0 && child <= reccount(rt)) {
        dbgoto(rt, child);
        return false;
    }
    newRecord(p);
    return true;
}

// Whether the form of the current question was left with Esc while the question had no text:
// a question created for it is then abandoned.
bool leftEmpty(Program& p) {
    return frame::numOf(p.v.ret_val) == key::Esc && empty(fieldget(p.rt, "FRAGE"));
}

// Takes an abandoned new question out again (T4): the parent's link on the branch `mverzja`
// is removed and that branch is switched off (T3), so no walk, neither the editor's nor a
// consultation's, reaches an empty question; the record itself, appended last for the form,
// is removed (no other record moves). `mnrecno` := 0: no question stays linked. Ends on the
// parent.
void dropNewQuestion(Program& p) {
    Runtime& rt = p.rt;
    bool yes = frame::isTrue(p.v.mverzja);
    long child = recno(rt);
    long parent = long(frame::numOf(p.v.mrecno));
    fieldput(rt, "AUSVJA", Value(0));
    fieldput(rt, "AUSVNEIN", Value(0));
    dbgoto(rt, parent);
    fieldput(rt, yes ? "NVJA" : "NVNEIN", Value(0));
    fieldput(rt, yes ? "JAOK" : "NEINOK", Value(false));
    fieldput(rt, yes ? "VERZJA" : "VERZNEIN", Value(false));
    settleLeaf(p);
    dbcommitall(rt);
    if (child == lastrec(rt)) {
        dbdroplast(rt);
        dbgoto(rt, parent);
    }
    p.v.mnrecno.set(Value(0));
}

// --- the form's pieces -------------------------------------------------------------------

// One side of the question: its answer text and its branch.
struct Branch {
    const char* side;     // "JA" / "NEIN"
    const char* text;     // ANTWJA / ANTWNEIN
    int kind;             // memo window kind of the answer text
    const char* flag;     // VERZJA / VERZNEIN
    const char* caption;  // the box's caption
    int captionCol, flagCol;
    int color;         // colour number of the box
    const char* mark;  // page mark
};
// clang-format off
const Branch kYes{"JA", "ANTWJA", frame::window_kind::YesAnswer, "VERZJA",
                  "Verzweigung_JA <J/N> ?", 27, 51, 10, "< 2/3 >"};
const Branch kNo{"NEIN", "ANTWNEIN", frame::window_kind::NoAnswer, "VERZNEIN",
                 "Verzweigung_NEIN <J/N> ?", 26, 52, 11, "< 3/3 >"};
// clang-format on

void pageMark(Program& p, const char* mark) { frame::say(p, 4, 69, mark); }

// The text of `field` in display mode, window kind `kind`, rows top..bottom.
void showText(Program& p, const char* field, int kind, int top, int bottom) {
    p.v.memofile.set(fieldget(p.rt, field));
    p.v.mwin.set(Value(kind));
    frame::memo(p, top, 6, bottom, 73, false, false, false);
}

bool abandoned(Program& p) { return frame::numOf(p.v.ret_val) == key::Esc; }

// The text of `field` in editing mode; stored and committed unless the edit was abandoned (a
// text that cannot be stored stays in the editor). Returns false when it was abandoned (the
// form ends).
bool editText(Program& p, const char* field, int kind, int top, int bottom) {
    p.v.memofile.set(fieldget(p.rt, field));
    p.v.mwin.set(Value(kind));
    frame::memo(p, top, 6, bottom, 73, true, true, true, frame::storeUnlessEsc(p, field));
    return !abandoned(p);
}

// The framed box of a branch with its caption and the stored flag.
void branchBox(Program& p, const Branch& b) {
    Runtime& rt = p.rt;
    scroll(rt, 14, 6, 20, 74);
    setpos(rt, 14, 6);
    frame::syscolor(p, b.color);
    frame::to_schat(p, 14, 22, 18, 56, true);
    frame::say(p, 16, b.captionCol, b.caption);
    frame::say(p, 16, b.flagCol, flag(p, b.flag) ? "J" : "N");
    frame::syscolor(p, frame::colour::Normal);
}

// One read of the branch question into `mabfrage`, preset from the stored flag.
void readBranch(Program& p, const Branch& b) {
    p.v.mabfrage.set(Value(flag(p, b.flag) ? "J" : "N"));
    GetList form;
    form.aadd(frame::yesNoField(p, 16, b.flagCol, p.v.mabfrage));
    frame::readEntry(p, form,
                     {.caller = "F_MASKE", .invalid = frame::yesNoRefused(), .cursor = false});
}

// The branch question with F9 bound; read again after a jump entry. Returns false when it
// was left with Esc (ret_val 27, the flag unchanged); otherwise the flag takes the answer.
bool askBranch(Program& p, const Branch& b) {
    frame::winmit(p, frame::WinmitName::ueditieren3b, 21);
    p.v.mhelp.set(Value(false));
    bindJumpKey(p);
    for (;;) {
        readBranch(p, b);
        if (!frame::isTrue(p.v.mhelp)) break;
        p.v.mhelp.set(Value(false));
    }
    unbindJumpKey(p);
    frame::winmit(p, frame::WinmitName::ueditieren3, 21);
    if (lastkey(p.rt) == key::Esc) {
        p.v.ret_val.set(Value(27));
        return false;
    }
    fieldput(p.rt, b.flag, Value(frame::textOf(p.v.mabfrage) == "J"));
    return true;
}

// --- the steps ---------------------------------------------------------------------------
// Each returns false when the form ends.

bool questionStep(Program& p) {
    p.v.mteil.set(Value(2));
    pageMark(p, "< 1/3 >");
    showText(p, "HILFEF", frame::window_kind::HelpText, 14, 19);
    return editText(p, "FRAGE", frame::window_kind::Question, 6, 11);
}

bool helpStep(Program& p) {
    p.v.mteil.set(Value(3));
    if (frame::isTrue(p.v.mpgup)) {
        p.v.mpgup.set(Value(false));
        pageMark(p, "< 1/3 >");
        showText(p, "FRAGE", frame::window_kind::Question, 6, 11);
    }
    return editText(p, "HILFEF", frame::window_kind::HelpText, 14, 19);
}

bool answerStep(Program& p, const Branch& b, int next) {
    p.v.mteil.set(Value(next));
    pageMark(p, b.mark);
    branchBox(p, b);
    return editText(p, b.text, b.kind, 6, 11);
}

// The branch question; `redraw`: the page is drawn again first when mpgup asks for it.
bool branchStep(Program& p, const Branch& b, int next, bool redraw) {
    p.v.mteil.set(Value(next));
    if (redraw && frame::isTrue(p.v.mpgup)) {
        p.v.mpgup.set(Value(false));
        pageMark(p, b.mark);
        branchBox(p, b);
        showText(p, b.text, b.kind, 6, 11);
    }
    return askBranch(p, b);
}

// Runs the step that `mteil` names.
bool runStep(Program& p) {
    double step = frame::numOf(p.v.mteil);
    if (step == 1) return questionStep(p);
    if (step == 2) return helpStep(p);
    if (step == 3) return answerStep(p, kYes, 4);
    if (step == 4) return branchStep(p, kYes, 5, true);
    if (step == 5) return answerStep(p, kNo, 6);
    if (step == 6) return branchStep(p, kNo, 7, false);
    keyboard(p.rt);
    return false;
}

// --- the walk of bearbeiten --------------------------------------------------------------

// The J/N prompt of the walk on row 23 (colour 3, answer preset "N"); true for "J". While it
// is read, row 21 shows the keys that work there (F10 and Esc) instead of the form's.
bool askDown(Program& p, const Branch& b) {
    Runtime& rt = p.rt;
    std::string q = std::string(b.side) + "-Zweig bearbeiten <J/N> ?";
    frame::winmit(p, frame::WinmitName::ueditieren4, 21);
    frame::meldung(p, frame::msg::Show, "");
    frame::askYesNo(p, q, 4 + int(q.size()), "BEARBEITEN");
    frame::meldung(p, frame::msg::Show, "");
    frame::winmit(p, frame::WinmitName::ueditieren3, 21);
    return lastkey(rt) != key::Esc && frame::answeredYes(p);
}

// After the form of question `rec`: offers each branch that goes on and edits its child
// (created when missing), then that child's branches in turn. A new child abandoned with Esc
// is gone again (f_bearb), and the walk goes on with the next branch as after a finished
// question. Returns false once the form of a question that stays was left with Esc, which
// ends the whole walk.
bool walkBranches(Program& p, long rec) {
    Runtime& rt = p.rt;
    if (frame::numOf(p.v.ret_val) == key::Esc) return false;
    for (const Branch* b : {&kYes, &kNo}) {
        dbgoto(rt, rec);
        if (!flag(p, b->flag) || !askDown(p, *b)) continue;
        p.v.mrecno.set(Value(rec));
        p.v.mverzja.set(Value(b == &kYes));
        p.v.mebene.set(Value(num(p, "EBENE")));
        f_bearb(p);
        if (frame::numOf(p.v.mnrecno) == 0) continue;  // the new child was abandoned
        if (!walkBranches(p, recno(rt))) return false;
    }
    return true;
}

// The screen around the form: the work window, the title, the key bar.
void editorScreen(Program& p) {
    frame::workw2(p);
    frame::winmit(p, frame::WinmitName::oeingabe, 4);
    frame::winmit(p, frame::WinmitName::ueditieren3, 21);
}

}  // namespace

// A new question left empty with Esc does not stay: a child is unlinked from its parent and
// removed; a new root, the only record of a base that was empty, goes again (the base is
// empty as before).
void f_neu(Program& p) {
    Runtime& rt = p.rt;
    keyboard(rt);
    newRecord(p);
    dbcommitall(rt);
    bool child = recno(rt) > 1;
    if (child) linkToParent(p);
    f_maske(p);
    if (leftEmpty(p) && child) return dropNewQuestion(p);
    if (leftEmpty(p) && lastrec(rt) == 1) return dbzap(rt);
    settleLeaf(p);
    dbcommitall(rt);
}

// A question created here and left empty with Esc is unlinked and removed again (`mnrecno`
// 0); one that existed is kept as it was.
void f_bearb(Program& p) {
    Runtime& rt = p.rt;
    bool hasParent = frame::numOf(p.v.mrecno) > 0;
    keyboard(rt);
    bool created = hasParent && toChild(p);
    dbcommitall(rt);
    if (hasParent) linkToParent(p);
    f_maske(p);
    if (created && leftEmpty(p)) return dropNewQuestion(p);
    if (!flag(p, "VERZJA")) fieldput(rt, "NVJA", Value(0));
    if (!flag(p, "VERZNEIN")) fieldput(rt, "NVNEIN", Value(0));
    settleLeaf(p);
    dbcommitall(rt);
}

bool f_maske(Program& p) {
    bindFormKeys(p);
    setcursor(p.rt, 1);
    p.v.mteil.set(Value(1));
    while (runStep(p)) {
    }
    setcursor(p.rt, 0);
    unbindFormKeys(p);
    return false;
}

// The root's level is 1: the caller's parent level is 0. The screen under the editor is
// given back as it was.
void bearbeiten(Program& p) {
    Runtime& rt = p.rt;
    dbselectarea(rt, frame::area::Base);
    if (!used(rt)) {  // no usable base named at start, or its memo file missing
        frame::tellNoBase(p);
        return;
    }
    std::string saved = savescreen(rt, 0, 0, maxrow(rt), maxcol(rt));
    editorScreen(p);
    p.v.mrecno.set(Value(0));
    p.v.mverzja.set(Value(true));
    p.v.mebene.set(Value(0));
    if (reccount(rt) == 0) {
        f_neu(p);
    } else {
        dbgoto(rt, 1);
        f_bearb(p);
    }
    walkBranches(p, recno(rt));
    restscreen(rt, 0, 0, maxrow(rt), maxcol(rt), saved);
}

}  // namespace knowledge

// consult — the question loop of the consultation and its protocol (see consult.h for the
// states and invariants).
#include "knowledge/consult.h"

#include <cmath>
#include <optional>

#include "frame/areas.h"
#include "frame/dialogs.h"
#include "frame/memo.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "knowledge/consult_keys.h"
#include "knowledge/heads.h"
#include "knowledge/kbtable.h"
#include "knowledge/protocheck.h"
#include "knowledge/stack.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// How moving on continues: on the record area 1 stands on now (logged again), or by leaving
// abfragen.
enum class Next { Loop, Leave };

// The fields of one side of an answer: the yes side or the no side.
struct Side {
    bool yes;
    const char* ns;     // NSJA / NSNEIN: record jump
    const char* kb;     // KB_JA / KB_NEIN: base jump
    const char* ma;     // MA_JA / MA_NEIN: mark jump
    const char* sp;     // SPJA / SPNEIN: jump by mark or base
    const char* auss;   // AUSSJA / AUSSNEIN: trace in the target
    const char* verz;   // VERZJA / VERZNEIN: the branch goes on
    const char* nv;     // NVJA / NVNEIN: next question of the branch
    const char* text;   // ANTWJA / ANTWNEIN
    const char* count;  // PSJ / PSN
    int window;         // memo window kind of the answer text
    const char* flag;   // AJA / ANEIN, in the base and in the protocol
};

// clang-format off
const Side kYes{true, "NSJA", "KB_JA", "MA_JA", "SPJA", "AUSSJA", "VERZJA", "NVJA", "ANTWJA",
                "PSJ", frame::window_kind::YesAnswer, "AJA"};
const Side kNo{false, "NSNEIN", "KB_NEIN", "MA_NEIN", "SPNEIN", "AUSSNEIN", "VERZNEIN", "NVNEIN",
               "ANTWNEIN", "PSN", frame::window_kind::NoAnswer, "ANEIN"};
// clang-format on

long field(Program& p, const char* name) { return long(fieldget(p.rt, name).numberOr()); }

// A link field (NSJA, NSNEIN, NVJA, NVNEIN) of the current question: the record it names, or
// 0 for none. A value that names no record of the base (below 0, beyond the last record, not
// whole) is damage: it is reported through the error handler, naming the base's file, and
// the link cannot be followed (nullopt).
std::optional<long> link(Program& p, const char* name) {
    Runtime& rt = p.rt;
    Value v = fieldget(rt, name);
    double n = v.isNumber() ? v.number() : 0;
    if (n >= 0 && n <= double(reccount(rt)) && n == std::floor(n)) return long(n);
    ErrorInfo e = makeError(eg::Corruption, 0,
                            std::string(name) + " = " + alltrim(str(n, 20, 0)) + " in Satz " +
                                std::to_string(recno(rt)) + cp850(u8": kein Satz dieser Datei"),
                            lower(alltrim(baseAtCurrentLevel(p))) + ".dbf");
    e.candefault = true;
    rt.err.raise(std::move(e));
    return std::nullopt;
}
bool flag(Program& p, const char* name) { return fieldget(p.rt, name).logicalOr(); }
std::string chars(Program& p, const char* name) { return fieldget(p.rt, name).strOr(); }

// --- the steps of one question --------------------------------------------------------

// Appends the protocol record of the question area 1 stands on.
void logQuestion(Program& p) {
    Runtime& rt = p.rt;
    long rec = recno(rt);
    dbselectarea(rt, frame::area::Protocol);
    dbgobottom(rt);
    dbappend(rt);
    dbselectarea(rt, frame::area::Base);
    alias_field(rt, "tproto", "LT_DBF", Value(baseAtCurrentLevel(p)));
    alias_field(rt, "tproto", "LT_NR", Value(long(p.v.mt_nr.get().numberOr())));
    alias_field(rt, "tproto", "LRECNO", Value(rec));
    stampProtocol(p);
}

// The question in its window (display mode) and the empty answer box.
void showQuestion(Program& p) {
    p.v.memofile.set(shownText(p, "FRAGE", "PSF"));
    p.v.mwin.set(Value(frame::window_kind::Question));
    frame::memo(p, 6, 6, 11, 73, false, false, false);
    frame::syscolor(p, frame::colour::Question);
    frame::to_schat(p, 14, 25, 18, 53, true);
    devpos(p.rt, 16, 30);
    devout(p.rt, Value("Antwort <J/N> ?"));
}

// The answer entry with the six keys bound. Returns after the read; mhelp tells whether a
// key procedure ended it.
void askAnswer(Program& p) {
    p.v.mabfrage.set(Value("N"));
    GetList form;
    form.aadd(frame::yesNoField(p, 16, 47, p.v.mabfrage));
    frame::syscolor(p, frame::colour::Normal);
    bindAnswerKeys(p);
    p.v.mhelp.set(Value(false));
    frame::readEntry(p, form, {.caller = "ABFRAGEN", .invalid = frame::yesNoRefused()});
}

// Sets the answer flag in the base and in the question's protocol record; notes the jump
// fields when the question has any jump.
void markAnswer(Program& p, const Side& s) {
    Runtime& rt = p.rt;
    fieldput(rt, s.flag, Value(true));
    alias_field(rt, "tproto", s.flag, Value(true));
    if (field(p, "NSJA") > 0 || field(p, "NSNEIN") > 0 || flag(p, "SPJA") || flag(p, "SPNEIN")) {
        p.v.mrecno.set(Value(recno(rt)));
        p.v.mskb.set(Value(baseAtCurrentLevel(p)));
        p.v.mmaja.set(fieldget(rt, "MA_JA"));
        p.v.mmanein.set(fieldget(rt, "MA_NEIN"));
    }
}

// The answer's text in the reading window over the screen, which is restored afterwards.
void showAnswerText(Program& p, const Side& s) {
    Runtime& rt = p.rt;
    if (empty(fieldget(rt, s.text))) return;
    std::string temp = savescreen(rt, 0, 0, maxrow(rt), maxcol(rt));
    frame::winmit(p, frame::WinmitName::utextlesen, 21);
    p.v.memofile.set(shownText(p, s.text, s.count));
    p.v.mwin.set(Value(s.window));
    frame::memo(p, 14, 6, 19, 73, false, true, false);
    restscreen(rt, 0, 0, maxrow(rt), maxcol(rt), temp);
}

// --- moving on --------------------------------------------------------------------------

// Goes to the first record whose MARK equals `mark` exactly; false when there is none.
bool findMark(Program& p, const std::string& mark) {
    dbgotop(p.rt);
    dblocate(p.rt, [&p, &mark] { return chars(p, "MARK") == mark; });
    return found(p.rt);
}

// The file test, the depth test and the test for a question before a jump into another
// base; false (with the message shown) when the jump cannot be made.
bool canEnter(Program& p, const std::string& name) {
    if (!baseFileExists(p, name)) {
        failure(p, u8"Sprungdatei nicht gefunden!");
        return false;
    }
    if (long(p.v.mt_nr.get().numberOr()) >= long(p.v.mt_max.get().numberOr())) {
        failure(p, u8"Maximale Tiefe erreicht.");
        return false;
    }
    if (!baseHasQuestions(p, name)) {  // no question to ask there: an empty one is never shown
        frame::meldung(p, frame::msg::IsEmpty, "Datei");
        return false;
    }
    return true;
}

// A jump into the base named by the side's KB field, at its mark or at its first record.
Next jumpIntoBase(Program& p, const Side& s, bool toMark) {
    Runtime& rt = p.rt;
    std::string name = alltrim(chars(p, s.kb));
    p.v.mdatei.set(Value(name));
    if (!canEnter(p, name)) return Next::Loop;
    p.v.mverzja.set(Value(s.yes));
    p.v.mhelp.set(Value(true));
    p.v.msrecno.set(p.v.mrecno.get());
    dbf_la3(p);
    if (toMark) {
        std::string mark = (s.yes ? p.v.mmaja : p.v.mmanein).get().strOr();
        if (!findMark(p, mark)) {
            failure(p, u8"Sprungmarke nicht gefunden!");
            dbf_we2(p);
            return Next::Leave;
        }
        p.v.mrecno.set(Value(recno(rt)));
        abfinit(p);
        dbgoto(rt, long(p.v.mrecno.get().numberOr()));
    } else {
        abfinit(p);
        dbgotop(rt);
    }
    fieldput(rt, s.auss, p.v.msrecno.get());
    fieldput(rt, "AUSSKB", p.v.mskb.get());
    return Next::Leave;
}

// A jump to a mark of the same base; on failure back to the jumping question.
Next jumpToMark(Program& p, const Side& s) {
    Runtime& rt = p.rt;
    p.v.mverzja.set(Value(s.yes));
    long from = long(p.v.mrecno.get().numberOr());
    if (!findMark(p, (s.yes ? p.v.mmaja : p.v.mmanein).get().strOr())) {
        failure(p, u8"Sprungmarke nicht gefunden!");
        dbgoto(rt, from);
        return Next::Loop;
    }
    fieldput(rt, s.auss, Value(from));
    return Next::Loop;
}

// The cases of a jumping answer, the first that fits.
Next jump(Program& p, const Side& s) {
    Runtime& rt = p.rt;
    if (long target = field(p, s.ns); target > 0) {
        p.v.mverzja.set(Value(s.yes));
        dbgoto(rt, target);
        fieldput(rt, s.auss, p.v.mrecno.get());
        return Next::Loop;
    }
    bool base = !empty(fieldget(rt, s.kb)), mark = !empty(fieldget(rt, s.ma));
    if (base) return jumpIntoBase(p, s, mark);
    if (mark) return jumpToMark(p, s);
    return Next::Loop;  // a jump flag without a target: the same question again
}

// Moves on after an answer: a jump, the branch, or the end of the tree. A damaged link is
// reported and the same question is asked again. A branch switched on whose link is 0 leads
// to no question: the tree ends there as at a branch switched off.
Next moveOn(Program& p, const Side& s) {
    Runtime& rt = p.rt;
    std::optional<long> ns = link(p, s.ns);
    if (!ns) return Next::Loop;
    if (*ns > 0 || flag(p, s.sp)) return jump(p, s);
    if (flag(p, s.verz)) {
        std::optional<long> nv = link(p, s.nv);
        if (!nv) return Next::Loop;
        if (*nv > 0) {
            p.v.mverzja.set(Value(s.yes));
            dbgoto(rt, *nv);
            return Next::Loop;
        }
    }
    failure(p, u8"Das Ende des Kontextbaumes ist erreicht worden.");
    dbf_we2(p);
    return Next::Leave;
}

// One pass of the loop after the question was shown: the answer and what follows it.
// Returns Loop with mhelp true for a re-show of the same question.
Next answerQuestion(Program& p) {
    Runtime& rt = p.rt;
    askAnswer(p);
    if (p.v.mhelp.get().logicalOr()) return Next::Loop;
    unbindAnswerKeys(p);
    if (p.v.mt_help.get().logicalOr()) return Next::Leave;
    if (lastkey(rt) == key::Esc) {
        dbf_we2(p);
        return Next::Leave;
    }
    const Side& s = p.v.mabfrage.get().strOr() == "J" ? kYes : kNo;
    markAnswer(p, s);
    showAnswerText(p, s);
    return moveOn(p, s);
}

// Resets the consultation fields of the current record `r`; its remark (field `remark`) is
// read in place, and only a record that has one gets a new empty text.
void resetRecord(Runtime& rt, const dbf::RecordView& r, int remark) {
    fieldput(rt, "AJA", Value(false));
    fieldput(rt, "ANEIN", Value(false));
    std::string buf;
    bool hasRemark = remark < 0
                         ? !empty(fieldget(rt, "FBEMERK"))  // reports the missing field
                         : !r.noMemo(remark) && !empty(Value(std::string(r.memo(remark, buf))));
    if (hasRemark) fieldput(rt, "FBEMERK", Value(""));
    fieldput(rt, "AUSSJA", Value(0));
    fieldput(rt, "AUSSNEIN", Value(0));
    fieldput(rt, "AUSSKB", Value(""));
}

}  // namespace

// The six resets in one pass over the table: the result is that of six passes, at a sixth
// of the disk work.
void abfinit(Program& p) {
    Runtime& rt = p.rt;
    frame::meldung(p, frame::msg::PleaseWait);
    int remark = fieldpos(rt, "FBEMERK") - 1;
    dbwalk(rt, [&rt, remark](const dbf::RecordView& r) { resetRecord(rt, r, remark); });
    frame::meldung(p, frame::msg::Show, "");
    dbgotop(rt);
    frame::workw2(p);
    frame::winmit(p, " > A B F R A G E N < ", 4);
    frame::winmit(p, frame::WinmitName::uabfragen, 21);
    kopf2(p);
}

void abfragen(Program& p) {
    if (p.v.mt_help.get().logicalOr()) abfinit(p);
    p.v.mt_help.set(Value(false));
    p.v.mhelp.set(Value(false));
    for (;;) {
        if (!p.v.mhelp.get().logicalOr()) logQuestion(p);
        showQuestion(p);
        if (answerQuestion(p) == Next::Leave) return;
    }
}

std::string checkConsultation(Program& p) {
    Runtime& rt = p.rt;
    long depth = long(p.v.mt_nr.get().numberOr());
    if (depth < 1 || depth > long(p.v.mt_max.get().numberOr())) return "S1: depth out of range";
    dbselectarea(rt, frame::area::Base);
    if (upper(alias(rt)) != upper(alltrim(baseAtCurrentLevel(p))))
        return "S2: area 1 is " + alias(rt);
    if (depth > 1 && p.mt_dbf.at(0) != p.v.mfdatei.get().strOr()) return "S2: entry 1 of mt_dbf";
    long rec = recno(rt);
    dbselectarea(rt, frame::area::Protocol);
    long at = recno(rt);
    dbgobottom(rt);
    std::string fault;
    if (recno(rt) != at)
        fault = "P1: protocol not on its last record";
    else if (alltrim(fieldget(rt, "LT_DBF").strOr()) != alltrim(baseAtCurrentLevel(p)) ||
             long(fieldget(rt, "LT_NR").numberOr()) != depth ||
             long(fieldget(rt, "LRECNO").numberOr()) != rec)
        fault = "P1: last protocol record does not name the question asked";
    dbgotop(rt);
    dblocate(
        rt, [&rt] { return fieldget(rt, "AJA").logicalOr() && fieldget(rt, "ANEIN").logicalOr(); });
    if (fault.empty() && found(rt)) fault = "P2: protocol record with both answers";
    dbgoto(rt, at);
    dbselectarea(rt, frame::area::Base);
    return fault;
}

}  // namespace knowledge

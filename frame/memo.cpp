// memo — the memo window: `memo`, `me_schat`, `pgup` and `pgdn`. See memo.h for what this
// unit owns; the user function is in memo_func.cpp, the key help in memo_help.cpp.
#include "frame/memo.h"

#include <string>

#include "frame/import_export.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/pubval.h"
#include "frame/state.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/setting.h"
#include "platform/workarea.h"

namespace frame {

namespace {

// The window kind of `mwin`; 0 for any other value (no colour, no title).
int windowKind(Program& p) {
    double m = numOf(p.v.mwin);
    return m >= window_kind::Question && m <= window_kind::Remark && m == int(m) ? int(m) : 0;
}

// ORDER: indexed by the window kind; 0 keeps the caller's colour.
constexpr int kKindColor[window_kind::Remark + 1] = {0, 9, 2, 10, 11, 5, 5};

// A number as a whole number without blanks.
std::string whole(double n) { return platform::alltrim(platform::str(n, 12, 0)); }

double fieldNumber(Program& p, const char* name) {
    return platform::fieldget(p.rt, name).numberOr();
}

// "[FRAGE n]" on record 1, else with the branch the question hangs on.
std::string questionTitle(Program& p, const char* head) {
    long n = platform::recno(p.rt);
    std::string title = head + whole(double(n));
    if (n != 1) title += fieldNumber(p, "AUSVJA") > 0 ? " / JA-Zweig" : " / NEIN-Zweig";
    return title + "]";
}

std::string title(Program& p, int kind) {
    switch (kind) {
        case window_kind::Question:
            return questionTitle(p, "[FRAGE ");
        case window_kind::HelpText:
            return "[HILFETEXT]";
        case window_kind::YesAnswer:
            return "[ANTWORT_JA]";
        case window_kind::NoAnswer:
            return "[ANTWORT_NEIN]";
        case window_kind::PreviousQuestion:
            return questionTitle(p, "[VORHERIGE FRAGE ");
        default:
            return "[BEMERKUNG]";
    }
}

// The drop shadow in colour 7: column r + 1 on rows t + 1 to b + 1, row b + 1 from l + 1.
void shadow(Program& p, const MemoWindow& w) {
    std::string alt_col = platform::setcolor(p.rt);
    syscolor(p, colour::Shadow);
    for (int ii = w.t + 1; ii <= w.b + 1; ++ii) say(p, ii, w.r + 1, platform::chr(255));
    say(p, w.b + 1, w.l + 1, platform::replicate(platform::chr(255), w.r - w.l));
    platform::setcolor(p.rt, alt_col);
}

// The editor state of a newly opened window.
void openState(Program& p, const MemoWindow& w) {
    Publics& v = p.v;
    v.deja_vu.set(false);
    v.eresume.set(false);
    v.altered.set(false);
    v.line_lengt.set(w.r - w.l - 1);
    v.ufunc.set("mfunc");
    v.ins_on.set(platform::readinsert(p.rt));
    v.scrl_on.set(false);
    v.word_wrap.set(true);
    v.tabsize.set(5);
}

// The state of a first editor run (not of a resumed one): user function by the mode, cursor
// on the first line, and the window drawn.
void firstRunState(Program& p, const MemoWindow& w, bool browse, bool use_func) {
    Publics& v = p.v;
    v.ufunc.set(use_func ? Value("mfunc") : browse ? Value("") : Value(false));
    v.line_num.set(1);
    v.col_num.set(0);
    v.rel_row.set(0);
    v.rel_col.set(0);
    v.msg_len.set(w.r - w.l);
    me_schat(p, w);
}

// The editor's user-function argument from `ufunc`: false draws and returns, an empty name
// gives the editor's own keys, "mfunc" runs mfunc on this window.
platform::MemoCallback userFunction(Program& p, const MemoWindow& w) {
    const Value& u = p.v.ufunc.get();
    if (!u.isChar()) return platform::MemoCallback::display();
    if (u.str().empty()) return platform::MemoCallback::own();
    return platform::MemoCallback::named(
        "mfunc", [&p, w](Runtime&, int mode, const platform::MemoStatus& st) {
            return mfunc(p, w, mode, st);
        });
}

// One editor run on `memofile`, from the kept position.
void runEditor(Program& p, const MemoWindow& w) {
    Publics& v = p.v;
    v.init_count.set(1);
    v.deja_vu.set(false);
    v.eresume.set(false);
    v.mladen.set(false);
    v.mschreib.set(false);
    auto n = [](const Var& x) { return int(numOf(x)); };
    v.memofile.set(platform::memoedit(p.rt, textOf(v.memofile), w.t + 1, w.l + 1, w.b - 1, w.r - 1,
                                      w.update, userFunction(p, w), n(v.line_lengt), n(v.tabsize),
                                      n(v.line_num), n(v.col_num), n(v.rel_row), n(v.rel_col)));
}

}  // namespace

void memo(Program& p, int t, int l, int b, int r, bool update, bool browse, bool use_func,
          const MemoStore& store) {
    const MemoWindow w{t, l, b, r, update};
    platform::set_(p.rt, platform::Set::Scoreboard, Value(false));
    openState(p, w);
    for (;;) {
        if (int kind = windowKind(p)) syscolor(p, kKindColor[kind]);
        if (!isTrue(p.v.eresume)) firstRunState(p, w, browse, use_func);
        runEditor(p, w);
        if (isTrue(p.v.mladen)) datei_l(p);
        if (isTrue(p.v.mschreib)) datei_s(p, textOf(p.v.memofile));
        // A text that could not be stored goes back to the editor, at the kept position.
        if (!isTrue(p.v.eresume) && store && !store()) p.v.eresume.set(true);
        if (!isTrue(p.v.eresume)) break;
    }
    me_schat(p, w);
    syscolor(p, colour::Normal);
    platform::set_(p.rt, platform::Set::Scoreboard, Value(true));
}

bool me_schat(Program& p, const MemoWindow& w) {
    platform::dispbox(p.rt, w.t, w.l, w.b, w.r, 1);
    int kind = windowKind(p);
    if (kind != 0) winmit(p, title(p, kind), w.t);
    if (kind == window_kind::Question || kind == window_kind::PreviousQuestion)
        say(p, w.b, w.l + 1, "[Ebene " + whole(fieldNumber(p, "EBENE")) + "]");
    shadow(p, w);
    return true;
}

bool storeMemoField(Program& p, const std::string& field) {
    Value text = p.v.memofile.get();
    platform::fieldput(p.rt, field, text);
    platform::dbcommitall(p.rt);
    if (platform::fieldget(p.rt, field) == text) return true;
    meldung(p, msg::ShowAndWait, "Der Text konnte nicht gespeichert werden!");
    meldung(p, msg::Show, "");
    return false;
}

MemoStore storeUnlessEsc(Program& p, std::string field) {
    return [&p, field = std::move(field)] {
        return numOf(p.v.ret_val) == platform::key::Esc || storeMemoField(p, field);
    };
}

void pgup(Program& p) {
    if (numOf(p.v.mteil) <= 2) return;
    p.v.mpgup.set(true);
    p.v.mteil.set(numOf(p.v.mteil) - 2);
    fertig(p);
}

void pgdn(Program& p) {
    p.v.mteil.set(7);
    fertig(p);
}

}  // namespace frame

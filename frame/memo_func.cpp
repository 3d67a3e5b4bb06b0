// memo_func — `mfunc`, the user function of the memo editor in editing mode.
//
// Owns: the start-up stages that bring the editor's insert, scroll and wrap modes in line
// with `ins_on`, `scrl_on`, `word_wrap`; the status row (flags, line and column, messages);
// the key table (save, abandon with the leave question, help, toggles, import and export
// requests); the resume position (`line_num`, `col_num`, `rel_row`, `rel_col`).
// Does not own: the editor (platform memoedit), the import and export themselves
// (import_export.cpp, called by memo after the editor ends), the key help (memo_help.cpp).
// Publics read and written: ret_val, init_count, deja_vu, ins_on, scrl_on, word_wrap,
// msg_len, keypress, line_num, col_num, rel_row, rel_col, altered, mladen, mschreib, mart,
// mfrage, mteil.
//
// Start-up stages (init_count): 1 insert -> 2 scroll -> 3 wrap -> 4 done. A toggle request
// ends the call; `deja_vu` marks that the toggle of the current stage has been asked for.
#include <string>
#include <string_view>

#include "frame/memo.h"
#include "frame/out.h"
#include "frame/pubval.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

using platform::MemoStatus;
namespace key = platform::key;
namespace code = platform::memo_code;

// --- the status row (row b + 1, colour 8) ------------------------------------------------

void status(Program& p, const MemoWindow& w, int col, std::string_view text) {
    std::string alt_col = platform::setcolor(p.rt);
    syscolor(p, colour::MemoStatus);
    say(p, w.b + 1, col, text);
    platform::setcolor(p.rt, alt_col);
}

// Clearing the message area blanks `msg_len` columns from l + 1: the whole status row.
void clearMessage(Program& p, const MemoWindow& w) {
    status(p, w, w.l + 1, platform::space(long(numOf(p.v.msg_len))));
}

void insFlag(Program& p, const MemoWindow& w) {
    status(p, w, w.r - 26, isTrue(p.v.ins_on) ? "I" : " ");
}
void scrlFlag(Program& p, const MemoWindow& w) {
    status(p, w, w.r - 25, isTrue(p.v.scrl_on) ? "S" : " ");
}
void wrapFlag(Program& p, const MemoWindow& w) {
    status(p, w, w.r - 24, isTrue(p.v.word_wrap) ? "W" : " ");
}

// "Zeile: " with the text line (4 places) and "Spalte: " with the column from 1 (2 places).
void position(Program& p, const MemoWindow& w, int mline, int col) {
    auto field = [](double n, int width) {
        return pad(platform::ltrim(platform::str(n, 10)), width);
    };
    status(p, w, w.r - 22, "Zeile: " + field(mline, 4));
    status(p, w, w.r - 10, "Spalte: " + field(col + 1, 2));
}

void toggle(const Var& v) { v.set(!isTrue(v)); }

// Row 0 blanked in colour 1 with the cursor at its start; the caller's colour stays current,
// so the editor goes on drawing the text in the window's colour.
void clearTopRow(Program& p) {
    std::string alt_col = platform::setcolor(p.rt);
    syscolor(p, colour::Normal);
    platform::scroll(p.rt, 0, 0, 0, 79);
    platform::setpos(p.rt, 0, 0);
    platform::setcolor(p.rt, alt_col);
}

// --- mode 3: start-up ----------------------------------------------------------------------

int startup(Program& p, const MemoWindow& w) {
    Publics& v = p.v;
    if (numOf(v.init_count) == 1) {
        if (isTrue(v.ins_on) != platform::readinsert(p.rt)) return code::Insert;
        v.init_count.set(2);
        insFlag(p, w);
    }
    if (numOf(v.init_count) == 2) {
        if (isTrue(v.scrl_on) == w.update && !isTrue(v.deja_vu)) {
            v.deja_vu.set(true);
            return code::ToggleScroll;
        }
        v.init_count.set(3);
        v.deja_vu.set(false);
        scrlFlag(p, w);
    }
    if (numOf(v.init_count) == 3) {
        if (!isTrue(v.word_wrap) && !isTrue(v.deja_vu)) {
            v.deja_vu.set(true);
            return code::ToggleWrap;
        }
        v.init_count.set(4);
        v.deja_vu.set(false);
        wrapFlag(p, w);
    }
    return code::Default;
}

// --- mode 0: idle --------------------------------------------------------------------------

int idle(Program& p, const MemoWindow& w, const MemoStatus& st) {
    int sav_row = platform::row(p.rt), sav_col = platform::col(p.rt);
    position(p, w, st.line, st.col);
    platform::setpos(p.rt, sav_row, sav_col);
    return code::Default;
}

// --- modes 1 and 2: a key ------------------------------------------------------------------

// The leave question after a change: J abandons, S keeps, both end the form's page walk
// (`mteil` 7); N goes on editing with the status row drawn again. Other keys are ignored.
int leaveQuestion(Program& p, const MemoWindow& w, const MemoStatus& st) {
    clearMessage(p, w);
    status(p, w, w.l + 1, "Verlassen [JNS] ? ");
    std::string answer = " ";
    p.v.mfrage.set(answer);
    while (answer != "J" && answer != "N" && answer != "S")
        answer = platform::upper(platform::chr(platform::inkey(p.rt, 0)));
    p.v.mfrage.set(answer);
    clearMessage(p, w);
    if (answer == "N") {
        insFlag(p, w);
        scrlFlag(p, w);
        wrapFlag(p, w);
        position(p, w, st.line, st.col);
        return code::Ignore;
    }
    p.v.mteil.set(7);
    return answer == "J" ? code::Abandon : code::Save;
}

// F7/F8: the editor ends keeping the text, and memo carries out the import or export.
int transferRequest(Program& p, const Var& request, int mart) {
    request.set(true);
    p.v.mart.set(mart);
    return code::Save;
}

// Keeps where the editor stands, so that memo can resume it there after an import/export.
void keepPosition(Program& p, const MemoStatus& st) {
    p.v.line_num.set(st.line);
    p.v.col_num.set(st.col);
    p.v.rel_row.set(st.winRow);
    p.v.rel_col.set(st.winCol);
}

// The key table; the first matching case decides. F10 needs no case: fertig turns it into
// Ctrl+W.
int onKey(Program& p, const MemoWindow& w, int mode, const MemoStatus& st) {
    Publics& v = p.v;
    int k = platform::lastkey(p.rt);
    v.keypress.set(k);
    keepPosition(p, st);
    if (mode == platform::memo_mode::KeyChanged) v.altered.set(true);
    switch (k) {
        case key::CtrlW:
        case key::AltW:
            clearMessage(p, w);
            return code::Save;
        case key::Esc:
        case key::AltX:
            if (isTrue(v.altered)) return leaveQuestion(p, w, st);
            clearMessage(p, w);
            return code::Abandon;
        case key::F1:
            memohelp(p);
            return code::Default;
        case key::F5:
            if (!w.update) return code::Default;
            toggle(v.word_wrap);
            wrapFlag(p, w);
            return code::ToggleWrap;
        case key::F6:
            toggle(v.scrl_on);
            scrlFlag(p, w);
            return code::ToggleScroll;
        case key::Ins:
        case key::AltI:
            if (!w.update) return code::Default;
            toggle(v.ins_on);
            insFlag(p, w);
            clearTopRow(p);
            return code::Insert;
        case key::F7:
            return transferRequest(p, v.mladen, 1);
        case key::CtrlF7:
            return transferRequest(p, v.mladen, 2);
        case key::AltF7:
            return transferRequest(p, v.mladen, 3);
        case key::F8:
            return transferRequest(p, v.mschreib, 1);
        case key::CtrlF8:
            return transferRequest(p, v.mschreib, 2);
        case key::AltF8:
            return transferRequest(p, v.mschreib, 3);
        default:
            return code::Default;
    }
}

}  // namespace

int mfunc(Program& p, const MemoWindow& w, int mode, const MemoStatus& st) {
    p.v.ret_val.set(0);
    int ret_val = code::Default;
    if (mode == platform::memo_mode::Init) ret_val = startup(p, w);
    if (mode == platform::memo_mode::Idle) ret_val = idle(p, w, st);
    if (mode == platform::memo_mode::KeyUnchanged || mode == platform::memo_mode::KeyChanged)
        ret_val = onKey(p, w, mode, st);
    p.v.ret_val.set(ret_val);
    return ret_val;
}

}  // namespace frame

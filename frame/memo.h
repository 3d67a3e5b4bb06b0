// memo — the memo editor window: `memo`, its user function `mfunc`, `me_schat`, `memohelp`,
// and the key procedures `pgup` and `pgdn` (`fertig` lives in state.h, bound at init).
//
// Owns: opening a window (scoreboard off, editor state reset, frame drawn), running the
// editor in one of the three modes, the status row and the requests of its user function,
// carrying out an import or export that mfunc asked for and resuming the editor at the kept
// position, and closing (frame drawn again, colour 1, scoreboard on); the window kinds'
// colours and titles. Reads the current work area (recno, AUSVJA, EBENE) for the titles of
// kinds 1 and 5.
// Publics read and written: memofile, mwin, eresume, altered, line_lengt, ufunc, ins_on,
// scrl_on, word_wrap, tabsize, line_num, col_num, rel_row, rel_col, msg_len, init_count,
// deja_vu, mladen, mschreib; pgup/pgdn: mteil, mpgup.
// Does not own: the editor itself (platform memoedit), text import and export with the file
// picker (import_export), storing the text in a table and restoring what lay under the
// window (the callers).
// Calls below: frame import_export, messages, windows, out, state, pubval; platform memoedit, get,
// keyboard, screen_ops, workarea, setting, cp850, funcs, runtime.
//
// Lifecycle of one call: open -> editor run -> [import/export -> editor run]* -> close. The
// frame is drawn once on opening and once on closing (which puts the shadow back over the
// status row); a resumed run starts at the position mfunc kept when F7/F8 was pressed.
//
// The caller stores the text in `memofile` and the window kind in `mwin` (`window_kind`),
// then calls memo; afterwards `memofile` holds the result and `ret_val` the last code of
// mfunc.
//
// Window with frame corners t, l, b, r: frame and title in the kind's colour, text area
// t+1..b-1 x l+1..r-1, shadow (code 255, colour 7) in column r+1 and on row b+1. While a
// text is edited, row b+1 is the status row (colour 8): messages from column l+1, the flags
// "I", "S", "W" at r-26, r-25, r-24, "Zeile: " at r-22 and "Spalte: " at r-10.
#pragma once

#include <functional>
#include <string>

#include "frame/program.h"
#include "platform/memoedit.h"

namespace frame {

// The window kinds that a caller stores in `mwin`: each gives the window its title and
// colour. `mwin` holds the number; any other value gives neither.
namespace window_kind {
constexpr int Question = 1;          // "[FRAGE n]" and the level
constexpr int HelpText = 2;          // "[HILFETEXT]"
constexpr int YesAnswer = 3;         // "[ANTWORT_JA]"
constexpr int NoAnswer = 4;          // "[ANTWORT_NEIN]"
constexpr int PreviousQuestion = 5;  // "[VORHERIGE FRAGE n]" and the level
constexpr int Remark = 6;            // "[BEMERKUNG]"
}  // namespace window_kind

// The privates of `memo` that `mfunc` and `me_schat` see while the window is open: the
// frame corners and whether the text may be changed.
struct MemoWindow {
    int t = 0, l = 0, b = 0, r = 0;
    bool update = false;
};

// --- the window --------------------------------------------------------------------------
// Stores the text of an editor run that ended: true when it is stored (or nothing was to be
// stored), false when storing failed.
using MemoStore = std::function<bool()>;

// `memo`: display mode (false, false, false), reading mode (false, true, false) or editing
// mode (true, true, true) in the window with frame corners t, l, b, r. Leaves the window on
// the screen and colour 1 current. F7/F8 in editing mode import or export a text file and
// resume the editor where it stood. With `store`, each run's end is handed to it, and a text
// it could not store is given back to the editor, which resumes where it stood: what the
// user typed is never lost to a failed write.
void memo(Program& p, int t, int l, int b, int r, bool update, bool browse, bool use_func,
          const MemoStore& store = {});

// Writes `memofile` into the memo field `field` of the current record and commits it. True
// when the field then holds the text; otherwise (a write that failed and was skipped in the
// error handler) it says so on row 23, waiting for Esc, and returns false.
bool storeMemoField(Program& p, const std::string& field);
// The `store` of an editor whose text belongs in the memo field `field`: a run left with Esc
// stores nothing, any other run stores through storeMemoField.
MemoStore storeUnlessEsc(Program& p, std::string field);
// `me_schat`: draws the frame, the title of the kind `mwin` and the shadow. Returns true.
bool me_schat(Program& p, const MemoWindow& w);

// --- the editor's user function --------------------------------------------------------
// `mfunc`: called by the editor with mode 3 (start-up), 0 (idle), 1 or 2 (a key, text
// unchanged or changed in this run); mline and col are the editor's text line and column.
// Returns the code for the editor and leaves it in `ret_val`.
int mfunc(Program& p, const MemoWindow& w, int mode, const platform::MemoStatus& st);
// `memohelp`: the full-screen key help, until Esc; the screen is restored afterwards.
void memohelp(Program& p);

// --- key procedures --------------------------------------------------------------------
// `pgup`: when `mteil` > 2: `mpgup` true, `mteil` - 2, and the active form or editor ends as
// with Ctrl+W; otherwise nothing.
void pgup(Program& p);
// `pgdn`: `mteil` := 7 and the active form or editor ends as with Ctrl+W.
void pgdn(Program& p);

}  // namespace frame

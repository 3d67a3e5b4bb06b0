// program — the state the procedures of the program share for the whole run.
//
// Owns: the typed handles on the public variables that `init` and `start` declare, and the
// privates of `start` that every procedure sees because `start` never returns (the jump
// stack `mt_dbf`/`mt_rec`, the menu arrays, and `mlo`).
// Does not own: the values themselves (public variables live in the runtime's variable
// table, where memory files and expressions stored in tables reach them by name).
// Calls below: platform vars (declaring the publics), expr (the names expressions may not read).
//
// Every procedure takes `Program&`; tests build a Runtime and a Program and call procedures
// directly. Program declares nothing by itself: `declarePublics` (called by `init` and
// `start`) declares the variables in their order of declaration and binds the handles.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/vars.h"

namespace frame {

using platform::Runtime;
using platform::Value;
using platform::Var;

struct Publics {
    // declared by init, in this order
    Var mtaste, mhaupt, munter, mzunter, m2pass1, m2pass2, day, pday, mfok, mversion, mfrage,
        mdatei, mexempl, mreturn, com_line;
    Var color[13];  // color[1] .. color[12]; color[0] unused
    Var eresume, altered, line_lengt, ufunc, ins_on, word_wrap, tabsize, line_num, col_num, rel_row,
        rel_col, msg_len, deja_vu, memofile, scrl_on, init_count, ret_val, keypress, mladen,
        mschreib, mart, mhelp, scr_buff, keystroke, bframe, local_func, local_sel, prow, mfdatei,
        mp_fmt, mpdzeilen, mzeile, mseite, mvonz;
    // declared by start, in this order
    Var mrecno, mebene, mpgup, mnrecno, mverzja, mabfrage, mwin, mswin, mteil, mskb, mmaja, mmanein,
        msrecno;
    Var mfzeile[7];  // mfzeile[1] .. mfzeile[6]
    Var d1kopf, d1autor, d1autoradr, mt_max, mt_nr, mtdatei, mt_help, syserrorbl;
};

// The menu arrays that `start` fills (item texts in CP850).
struct Menus {
    std::vector<std::string> ahaupt, adruck, ardat, akdat, addat, adrudat, adrdat, aimp, ainst;
};

struct Program {
    explicit Program(Runtime& rt) : rt(rt) {}
    Runtime& rt;
    Publics v;
    Menus menus;
    // The state of the random generator (`random`): unset until its first call of the run.
    std::optional<double> randomState;
    // privates of start, visible for the whole run
    std::vector<std::string> mt_dbf;  // file names of the jump stack, mt_max entries
    std::vector<int> mt_rec;          // record numbers of the jump stack
    // selects the title of the work window (workw)
    bool mlo = false;
    // The error callback in force before start installed the program's handler (the
    // runtime's own); the handler puts it back while it runs. The public `syserrorbl`
    // names it for expressions; the callable itself lives here.
    platform::ErrorHook::Block syserrorbl;
    // Why the password file could not be read at start ("fehlt", ...); empty when it was
    // read. While it is set, every password gate stays closed (passfile).
    std::string passwordFileFault;
};

// The two sets of public variables: those `init` declares and those `start` declares.
enum class PublicSet { Init, Start };

// Declares the public variables of `set` in their order and binds the handles of p.v.
void declarePublics(Program& p, PublicSet set);

}  // namespace frame

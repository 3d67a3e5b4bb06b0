// program — declaring the shared public variables and binding their handles. See program.h
// for what it owns.
#include "frame/program.h"

#include "platform/expr.h"

namespace frame {

namespace {

// Declares the public variables of `init`, in their order of declaration.
void declareInitPublics(platform::Vars& vars, Publics& v) {
    auto d = [&vars](Var& h, const char* name) { h = vars.declarePublic(name); };
    d(v.mtaste, "mtaste"), d(v.mhaupt, "mhaupt"), d(v.munter, "munter");
    d(v.mzunter, "mzunter"), d(v.m2pass1, "m2pass1"), d(v.m2pass2, "m2pass2");
    d(v.day, "day"), d(v.pday, "pday"), d(v.mfok, "mfok"), d(v.mversion, "mversion");
    d(v.mfrage, "mfrage"), d(v.mdatei, "mdatei"), d(v.mexempl, "mexempl");
    d(v.mreturn, "mreturn"), d(v.com_line, "com_line");
    for (int n = 1; n <= 12; ++n) d(v.color[n], ("color" + std::to_string(n)).c_str());
    d(v.eresume, "eresume"), d(v.altered, "altered"), d(v.line_lengt, "line_lengt");
    d(v.ufunc, "ufunc"), d(v.ins_on, "ins_on"), d(v.word_wrap, "word_wrap");
    d(v.tabsize, "tabsize"), d(v.line_num, "line_num"), d(v.col_num, "col_num");
    d(v.rel_row, "rel_row"), d(v.rel_col, "rel_col"), d(v.msg_len, "msg_len");
    d(v.deja_vu, "deja_vu"), d(v.memofile, "memofile"), d(v.scrl_on, "scrl_on");
    d(v.init_count, "init_count"), d(v.ret_val, "ret_val"), d(v.keypress, "keypress");
    d(v.mladen, "mladen"), d(v.mschreib, "mschreib"), d(v.mart, "mart");
    d(v.mhelp, "mhelp"), d(v.scr_buff, "scr_buff"), d(v.keystroke, "keystroke");
    d(v.bframe, "bframe"), d(v.local_func, "local_func"), d(v.local_sel, "local_sel");
    d(v.prow, "prow"), d(v.mfdatei, "mfdatei"), d(v.mp_fmt, "mp_fmt");
    d(v.mpdzeilen, "mpdzeilen"), d(v.mzeile, "mzeile"), d(v.mseite, "mseite");
    d(v.mvonz, "mvonz");
}

// Declares the public variables of `start`, in their order of declaration; `syserrorbl`
// comes last, as start declares it when it installs the error handler.
void declareStartPublics(platform::Vars& vars, Publics& v) {
    auto d = [&vars](Var& h, const char* name) { h = vars.declarePublic(name); };
    d(v.mrecno, "mrecno"), d(v.mebene, "mebene"), d(v.mpgup, "mpgup");
    d(v.mnrecno, "mnrecno"), d(v.mverzja, "mverzja"), d(v.mabfrage, "mabfrage");
    d(v.mwin, "mwin"), d(v.mswin, "mswin"), d(v.mteil, "mteil"), d(v.mskb, "mskb");
    d(v.mmaja, "mmaja"), d(v.mmanein, "mmanein"), d(v.msrecno, "msrecno");
    for (int n = 1; n <= 6; ++n) d(v.mfzeile[n], ("mfzeile" + std::to_string(n)).c_str());
    d(v.d1kopf, "d1kopf"), d(v.d1autor, "d1autor"), d(v.d1autoradr, "d1autoradr");
    d(v.mt_max, "mt_max"), d(v.mt_nr, "mt_nr"), d(v.mtdatei, "mtdatei");
    d(v.mt_help, "mt_help"), d(v.syserrorbl, "syserrorbl");
}

// The password variables hold the stored passwords; expressions come from tables that
// anyone with write access to them controls (a printer control field could print a hash),
// so to expressions these names are unknown.
void hidePasswords(platform::ExprCache& expr) {
    expr.hide("m2pass1");
    expr.hide("m2pass2");
}

}  // namespace

void declarePublics(Program& p, PublicSet set) {
    if (set == PublicSet::Init) {
        declareInitPublics(p.rt.vars, p.v);
        hidePasswords(p.rt.expr);
    } else {
        declareStartPublics(p.rt.vars, p.v);
    }
}

}  // namespace frame

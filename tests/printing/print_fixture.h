// print_fixture — the program under test (support::TestProgram) in a temporary directory, with
// the tables a report reads: a printer setup whose control expressions give readable tokens ("[I]",
// "[B+]"), a report-head format table, the protocol and knowledge bases built with the program's
// own field list. Tests run the procedures and compare the bytes of the port file.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "knowledge/kbtable.h"
#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/workarea.h"
#include "printing/controls.h"
#include "printing/report_kind.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"

namespace print_test {

using platform::Value;

using support::slurp;

// A question of a knowledge base.
struct Question {
    std::string frage, hilfef, antwja, antwnein, fbemerk;
    bool crypted = false;
    int psf = 0, psh = 0, psj = 0, psn = 0;
};

// A question with nothing but its text.
inline Question bare(std::string frage) { return {std::move(frage), "", "", "", ""}; }

// A protocol record.
struct Proto {
    std::string base;
    int depth;
    int recno;
    bool aja = false, anein = false;
};

// A head line of the format table.
struct Head {
    int status = 1, zeile = 0, spalte = 0;
    std::string text, feldvar, feldtext;
    std::vector<std::string> flags;              // names of the font flags set
    std::map<std::string, std::string> address;  // NAME_1, VORNAME, ...
};

// The control expressions of the test printer: every field gives a readable token.
inline std::map<std::string, std::string> tokenControls() {
    return {{"P_INIT", "\"[I]\""},    {"P_LINKS", "\"[L]\""},   {"P_PERFO", ""},
            {"P_ZEILEN", "\"[Z]\""},  {"P_LQ_AN", "\"[Q+]\""},  {"P_LQ_AUS", "\"[Q-]\""},
            {"P_FE_AN", "\"[B+]\""},  {"P_FE_AUS", "\"[B-]\""}, {"P_KU_AN", "\"[K+]\""},
            {"P_KU_AUS", "\"[K-]\""}, {"P_UN_AN", "\"[U+]\""},  {"P_UN_AUS", "\"[U-]\""},
            {"P_SM_AN", "\"[S+]\""},  {"P_SM_AUS", "\"[S-]\""}, {"P_SH_AN", "\"[H+]\""},
            {"P_SH_AUS", "\"[H-]\""}, {"P_HO_AN", ""},          {"P_HO_AUS", "\"[O-]\""},
            {"P_BR_AN", "\"[W+]\""},  {"P_BR_AUS", "\"[W-]\""}, {"P_IN_AN", "\"[N+]\""},
            {"P_IN_AUS", "\"[N-]\""}, {"P_TI_AN", "\"[T+]\""},  {"P_TI_AUS", "\"[T-]\""},
            {"P_SCHWAR", "\"[sw]\""}, {"P_GRUEN", "\"[gr]\""},  {"P_ROT", "\"[rt]\""},
            {"P_BLAU", "\"[bl]\""},   {"P_MAGENT", "\"[mg]\""}, {"P_CYAN", "\"[cy]\""}};
}

class PrintTest : public support::HeldProgram<support::InWorkDir> {
  protected:
    void SetUp() override {
        HeldProgram::SetUp();
        for (int i = 1; i <= 6; ++i) p->v.mfzeile[i].set(Value(std::string(70, ' ')));
        p->v.day.set(Value(platform::dateFromYmd(2026, 3, 9)));
        p->v.mfdatei.set(Value("START"));
    }

    // --- tables ----------------------------------------------------------------------
    // DRUART.OMB as delivered, with the index P_NR, open in area 7: one record per report kind
    // (record n for kind n) on `port`, with the kind's format table, every control field from
    // `controls`. Kind B's name is stored as a user may type it, in lower case and padded.
    void makeSetup(const std::map<std::string, std::string>& controls = tokenControls(),
                   int port = 1) {
        using namespace platform;
        select(7);
        dbcreate(*rt, "DRUART.OMB", support::deliveredFields("druart"));
        dbusearea(*rt, false, "DRUART.OMB");
        for (const printing::ReportKindInfo& k : printing::kReportKinds) {
            std::string fmt = k.format;
            if (k.kind == printing::ReportKind::B) fmt = lower(fmt) + "  ";
            dbappend(*rt);
            fieldput(*rt, "P_NR", Value(int(k.kind)));
            fieldput(*rt, "P_PORT", Value(port));
            fieldput(*rt, "P_FMT", Value(fmt));
            for (const auto& [name, expr] : controls) fieldput(*rt, name, Value(expr));
        }
        dbcreateindex(*rt, "P_NR", "P_NR");
        select(1);
    }
    // A table `file` with `fields`, made in spare area 9: one record per row, filled by
    // `fill` with the new record current; the caller's area is selected again.
    template <class Row, class Fill>
    void makeTable(const std::string& file, const std::vector<platform::dbf::FieldDef>& fields,
                   const std::vector<Row>& rows, Fill fill) {
        using namespace platform;
        int sel = select(*rt);
        select(9);
        dbcreate(*rt, file, fields);
        dbusearea(*rt, false, file);
        for (const Row& r : rows) {
            dbappend(*rt);
            fill(r);
        }
        dbclosearea(*rt);
        select(sel);
    }
    void put(const std::string& field, const Value& v) { platform::fieldput(*rt, field, v); }

    // A format table `name`.OMB, built as the delivered ones, with the head lines given.
    void makeFormat(const std::string& name, const std::vector<Head>& lines) {
        makeTable(name + ".OMB", support::deliveredFields("gafmt"), lines, [&](const Head& h) {
            put("STATUS", Value(h.status));
            put("ZEILE", Value(h.zeile));
            put("SPALTE", Value(h.spalte));
            put("TEXT", Value(h.text));
            put("FELDVAR", Value(h.feldvar));
            put("FELDTEXT", Value(h.feldtext));
            for (const auto& f : h.flags) put(f, Value(true));
            for (const auto& [k, v] : h.address) put(k, Value(v));
        });
    }
    // The same simple head for every kind: "KOPF" at row 0.
    void makeSimpleHeads() {
        for (const printing::ReportKindInfo& k : printing::kReportKinds) {
            Head h;
            h.text = "KOPF";
            makeFormat(k.format, {h});
        }
    }
    // A knowledge base with the questions given (record n = question n).
    void makeBase(const std::string& name, const std::vector<Question>& qs) {
        makeTable(name, knowledge::kbFields(), qs, [&](const Question& q) {
            put("FRAGE", Value(q.frage));
            put("HILFEF", Value(q.hilfef));
            put("ANTWJA", Value(q.antwja));
            put("ANTWNEIN", Value(q.antwnein));
            put("FBEMERK", Value(q.fbemerk));
            put("CRYPTED", Value(q.crypted));
            put("PSF", Value(q.psf));
            put("PSH", Value(q.psh));
            put("PSJ", Value(q.psj));
            put("PSN", Value(q.psn));
        });
    }
    // TPROTO.OMB with the records given.
    void makeProtocol(const std::vector<Proto>& recs) {
        makeTable("TPROTO.OMB", support::deliveredFields("tproto"), recs, [&](const Proto& r) {
            put("LT_DBF", Value(r.base));
            put("LT_NR", Value(r.depth));
            put("LRECNO", Value(r.recno));
            put("AJA", Value(r.aja));
            put("ANEIN", Value(r.anein));
        });
    }
    // Opens the current base in area 1 and the protocol in area 2 (selected), as the report
    // menu leaves them.
    void openForReport(const std::string& base = "START") {
        select(1);
        platform::dbusearea(*rt, false, base);
        select(2);
        platform::dbusearea(*rt, false, "TPROTO.OMB", "tproto");
    }

    // --- keys and results ------------------------------------------------------------
    // Answers the dialog: J and Enter, then the copies and Enter.
    void answer(const std::string& copies = "1") {
        term().pushText("J");
        term().pushKeys({platform::key::Enter});
        term().pushText(copies);
        term().pushKeys({platform::key::Enter});
    }
    void select(int area) { platform::dbselectarea(*rt, area); }
    static int select(platform::Runtime& r) { return platform::select(r); }
    std::string printed(const std::string& file = "lpt1.prn") const {
        rt->printer.close();
        return support::slurp(file);
    }
};

}  // namespace print_test

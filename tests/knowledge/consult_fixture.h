// consult_fixture — scenario set-up for the consultation tests: the program under test
// (support::TestProgram) in a temporary directory, small knowledge bases built with the
// runtime's table code, the protocol table, the main menu's consultation loop, and a terminal
// that watches every answer entry.
//
// At each key read where the answer entry waits for its answer (the prompt on row 16, the
// cursor in the answer field, no answer typed yet) the probe checks the consultation's invariants
// and keeps the screen and the protocol, so a test can compare one answer entry with the next.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "knowledge/consult.h"
#include "knowledge/kbtable.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"
#include "tests/support/tabletest.h"

namespace consult_test {

using namespace platform;

// One protocol record.
struct Entry {
    std::string base;
    long depth, rec;
    bool aja, anein;
    bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.base << "," << e.depth << "," << e.rec << "," << e.aja << "," << e.anein
              << "}";
}

// What the probe saw at one answer entry.
struct Stop {
    std::vector<std::string> rows;  // the 25 rows as UTF-8
    std::string attrs;              // every cell's attribute, for exact comparisons
    std::vector<Entry> protocol;
    long depth;
};

// The protocol table of the currently selected area, top to bottom (pointer restored).
inline std::vector<Entry> readProtocol(Runtime& rt) {
    std::vector<Entry> out;
    long at = recno(rt);
    for (dbgotop(rt); !eof(rt); dbskip(rt, 1))
        out.push_back({alltrim(fieldget(rt, "LT_DBF").str()), long(fieldget(rt, "LT_NR").number()),
                       long(fieldget(rt, "LRECNO").number()), fieldget(rt, "AJA").logical(),
                       fieldget(rt, "ANEIN").logical()});
    dbgoto(rt, at);
    return out;
}

class ProbeTerminal : public support::WatchTerminal {
  public:
    std::vector<Stop> stops;
    std::vector<std::string> faults;  // broken invariants

    // Observes `p` at every key read from now on.
    void watch(frame::Program& p) {
        onWait = [this, &p] { observe(p); };
    }

  private:
    bool atEntry_ = false;  // the last key read was at an answer entry
    static bool atAnswerEntry(const Screen& s) {
        return tervan_test::rowText(s, 16, 30, 15) == "Antwort <J/N> ?" && s.row() == 16 &&
               s.col() == 47;
    }
    void observe(frame::Program& p) {
        const Screen& s = p.rt.screen;
        bool wasHere = std::exchange(atEntry_, atAnswerEntry(s));
        if (!atEntry_) return;
        // An answer typed into the entry waits for Enter: the entry is still the stop it was.
        int last = platform::lastkey(p.rt);
        if (wasHere && last >= 32 && last <= 255) return;
        if (std::string f = knowledge::checkConsultation(p); !f.empty()) faults.push_back(f);
        Stop stop;
        stop.rows = shots.back().rows;
        for (int r = 0; r < Screen::Rows; ++r)
            for (int c = 0; c < Screen::Cols; ++c) stop.attrs += char(s.at(r, c).attr & 0xff);
        dbselectarea(p.rt, 2);
        stop.protocol = readProtocol(p.rt);
        dbselectarea(p.rt, 1);
        stop.depth = long(p.v.mt_nr.get().number());
        checkAppendOnly(stop.protocol);
        stops.push_back(std::move(stop));
    }
    // P3: earlier records keep their question; only the last one may have gained a flag.
    void checkAppendOnly(const std::vector<Entry>& now) {
        if (stops.empty()) return;
        const auto& before = stops.back().protocol;
        if (now.size() < before.size()) faults.push_back("P3: protocol shrank");
        for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
            bool last = i + 1 == before.size();
            const Entry &a = before[i], &b = now[i];
            if (a.base != b.base || a.depth != b.depth || a.rec != b.rec ||
                (!last && (a.aja != b.aja || a.anein != b.anein)))
                faults.push_back("P3: protocol record " + std::to_string(i + 1) + " changed");
        }
    }
};

// The fields of one record, by name.
using Fields = std::vector<std::pair<std::string, Value>>;

// Writes the base `name` with the knowledge-base fields and one record per entry; each
// record's question text is "Frage <n>" unless the entry gives FRAGE.
inline void makeBase(Runtime& rt, const std::string& name, const std::vector<Fields>& records) {
    int keep = select(rt);
    dbcreate(rt, name, knowledge::kbFields());
    dbselectarea(rt, 9);
    dbusearea(rt, false, name);
    for (size_t i = 0; i < records.size(); ++i) {
        dbappend(rt);
        fieldput(rt, "FRAGE", Value("Frage " + std::to_string(i + 1)));
        for (const auto& [f, v] : records[i]) fieldput(rt, f, v);
    }
    dbclosearea(rt);
    dbselectarea(rt, keep);
}

// The protocol table as delivered: TPROTO.OMB, empty.
inline void makeProtocol(Runtime& rt) {
    dbcreate(rt, "TPROTO.OMB", support::deliveredFields("tproto"));
}

class Consultation : public support::InWorkDir, public support::TestProgram {
  protected:
    Consultation() : TestProgram(std::make_unique<ProbeTerminal>(), "", "") {}
    // The runtime by the name these tests use.
    Runtime& rt = *TestProgram::rt;
    ProbeTerminal& term() { return static_cast<ProbeTerminal&>(TestProgram::term()); }

    void SetUp() override {
        p.v.mfdatei.set(Value("TERV"));
        makeProtocol(rt);
        term().watch(p);
    }

    // The main menu's item "Abfragen" on the base TERV: the protocol opened and emptied, then
    // abfragen as long as it asks to be called again; the protocol closed afterwards.
    void consult() {
        dbselectarea(rt, 1);
        dbusearea(rt, false, "TERV");
        dbselectarea(rt, 2);
        dbusearea(rt, false, "tproto.omb", "tproto");
        dbzap(rt);
        dbselectarea(rt, 1);
        p.v.mt_nr.set(Value(1));
        p.v.mt_help.set(Value(true));
        p.v.mhelp.set(Value(false));
        do knowledge::abfragen(p);
        while (p.v.mhelp.get() == Value(true) || p.v.mt_help.get() == Value(true));
        dbselectarea(rt, 2);
        protocol = readProtocol(rt);
        dbclosearea(rt);
        dbselectarea(rt, 1);
    }

    // A field of record `rec` of the base `name`, read in area 9.
    Value fieldOf(const std::string& name, long rec, const std::string& f) {
        int keep = select(rt);
        dbselectarea(rt, 9);
        dbusearea(rt, false, name);
        dbgoto(rt, rec);
        Value v = fieldget(rt, f);
        dbclosearea(rt);
        dbselectarea(rt, keep);
        return v;
    }
    std::vector<Entry> protocol;
};

}  // namespace consult_test

// report — `treport` and `gdruck`.
#include "printing/report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/windows.h"
#include "knowledge/protocheck.h"
#include "platform/achoice.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/printer.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/body.h"
#include "printing/consulted.h"
#include "printing/failures.h"
#include "printing/head.h"
#include "printing/setup.h"

namespace printing {

using platform::Value;

namespace {

// Output to the printer only while it lives. Errors raised meanwhile are shown on the
// screen: the handler runs with the screen as the output device, and printing resumes after
// it returns. When it ends with a copy still open (an error ended the program), the copy
// gets its form feed; what waits for the port is written either way.
class PrintingState {
  public:
    explicit PrintingState(Program& p) : rt_(p.rt) {
        toPrinter(true);
        onError_.emplace(
            rt_, [this](platform::ErrorInfo&) { toPrinter(false); }, [this] { toPrinter(true); });
    }
    ~PrintingState() {
        onError_.reset();
        platform::Printer& printer = rt_.printer;
        if (copyOpen && !printer.failed()) {
            printer.put("\f\r");
            printer.setprc(0, 0);
        }
        printer.writePending();  // no error may leave here: a failure loses only these bytes
        toPrinter(false);
    }
    PrintingState(const PrintingState&) = delete;
    PrintingState& operator=(const PrintingState&) = delete;

    bool copyOpen = false;

  private:
    void toPrinter(bool on) {
        rt_.set.console = !on;
        rt_.set.printer = on;
        rt_.set.deviceToPrinter = on;
    }
    platform::Runtime& rt_;
    std::optional<ChainedErrorBlock> onError_;
};

int protoNumber(Program& p, const char* field) {
    return int(platform::alias_field(p.rt, "tproto", field).numberOr());
}

bool protoFlag(Program& p, const char* field) {
    return platform::alias_field(p.rt, "tproto", field).logicalOr();
}

std::string protoBase(Program& p) {
    return platform::alltrim(platform::alias_field(p.rt, "tproto", "lt_dbf").strOr());
}

// The questions a report could not print: the protocol names a base that is gone (no table
// of that name, or no name a base may have), a record that its base no longer holds, or a
// record whose texts are no longer those the question had when it was asked (a base
// replaced, emptied or edited since the consultation). Each run of records left out of one
// base is said on the paper where its questions would stand; after the report row 23 names
// each base once with the questions its first copy left out.
class Gaps {
  public:
    bool counting = true;  // the first copy: later copies meet the same gaps
    void note(Program& p, const std::string& base, bool baseGone) {
        if (run_.questions > 0 && (run_.base != base || run_.baseGone != baseGone)) print(p);
        if (run_.questions == 0) run_ = Gap{base, baseGone, 0};
        ++run_.questions;
        if (!counting) return;
        auto it =
            std::find_if(gaps_.begin(), gaps_.end(), [&](const Gap& g) { return g.base == base; });
        if (it == gaps_.end()) it = gaps_.insert(gaps_.end(), Gap{base, baseGone, 0});
        ++it->questions;
    }
    // Prints the note on the run of records left out just before, if any.
    void print(Program& p) {
        if (run_.questions > 0) printBlock(p, gapBlock(run_.base, run_.baseGone, run_.questions));
        run_.questions = 0;
    }
    // Says once per base, with message 10 (waits for Esc), which questions were left out.
    void tell(Program& p) const {
        for (const Gap& g : gaps_)
            frame::meldung(p, frame::msg::ShowAndWait,
                           gapBlock(g.base, g.baseGone, g.questions).text);
        if (!gaps_.empty()) frame::meldung(p, frame::msg::Show, "");
    }

  private:
    struct Gap {
        std::string base;
        bool baseGone;
        long questions;
    };
    std::vector<Gap> gaps_;
    Gap run_{"", false, 0};
};

// Opens the knowledge base `name` in area 1 and selects the protocol again. A name that
// names no existing base leaves area 1 closed: its records are left out (Gaps).
void openBase(Program& p, const std::string& name) {
    platform::dbselectarea(p.rt, frame::area::Base);
    platform::dbclosearea(p.rt);
    p.v.mdatei.set(Value(name));
    if (frame::validBaseName(name) && platform::file(p.rt, name + ".DBF"))  // read from tproto
        platform::dbusearea(p.rt, false, name);
    platform::dbselectarea(p.rt, frame::area::Protocol);
}

// Whether the next protocol record lies at another depth than `depth` (look-ahead, the
// protocol's pointer stays).
bool depthChangesNext(Program& p, int depth) {
    platform::dbskip(p.rt, 1);
    bool change = !platform::eof(p.rt) && protoNumber(p, "lt_nr") != depth;
    platform::dbskip(p.rt, -1);
    return change;
}

// Selects area 1 and goes to question `recno` of the base open there; false, noting the gap,
// when it is gone: no base is open (it is missing), the base holds no such record, or the
// record's texts do not give the check value `check` the protocol kept for the question (a
// protocol record without one is taken as it names its question).
bool toQuestion(Program& p, long recno, const std::string& check, Gaps& gaps) {
    platform::Runtime& rt = p.rt;
    platform::dbselectarea(rt, frame::area::Base);
    std::string base = platform::alltrim(p.v.mdatei.get().strOr());
    if (!platform::used(rt)) {
        gaps.note(p, base, true);
        return false;
    }
    if (recno >= 1 && recno <= platform::lastrec(rt)) {
        platform::dbgoto(rt, recno);
        if (!platform::deleted(rt) && (check.empty() || check == knowledge::questionCheck(p)))
            return true;
    }
    gaps.note(p, base, false);
    return false;
}

// The blocks of the current protocol record, nothing when its question is gone; leaves the
// protocol on the next record, with the base of that record open when the depth changes.
void printRecord(Program& p, ReportKind kind, Gaps& gaps) {
    int depth = protoNumber(p, "lt_nr");
    bool change = depthChangesNext(p, depth);
    p.v.mt_nr.set(Value(depth));
    p.v.mt_help.set(Value(change));
    bool aja = protoFlag(p, "aja"), anein = protoFlag(p, "anein");
    if (toQuestion(p, protoNumber(p, "lrecno"), knowledge::protocolCheck(p), gaps)) {
        gaps.print(p);
        KbTexts texts = readTexts(p);
        for (const Block& b : recordBlocks(kind, texts, aja, anein)) printBlock(p, b);
        p.v.memofile.set(Value(anein ? texts.antwnein : aja ? texts.antwja : std::string()));
    }
    platform::dbselectarea(p.rt, frame::area::Protocol);
    platform::dbskip(p.rt, 1);
    if (!change) return;
    std::string next = protoBase(p);
    gaps.print(p);
    printBlock(p, changeBlock(next, protoNumber(p, "lt_nr"), depth));
    openBase(p, next);
}

// Whether the port failed and the user skipped the error: the run prints no more.
bool portFailed(Program& p) { return p.rt.printer.failed(); }

// One copy: the first record's base in area 1, the head, every record, a form feed. Stops
// early when the port has failed.
void printCopy(Program& p, ReportKind kind, PrintingState& state, Gaps& gaps) {
    state.copyOpen = true;
    platform::dbgotop(p.rt);
    if (!platform::eof(p.rt)) openBase(p, protoBase(p));
    font_fmt(p);
    while (!platform::eof(p.rt) && !portFailed(p)) printRecord(p, kind, gaps);
    gaps.print(p);
    platform::eject(p.rt);
    state.copyOpen = false;
    gaps.counting = false;
}

int copiesLeft(Program& p) { return int(p.v.mexempl.get().numberOr()); }

// The base of the protocol's first record, the one the consultation started in; "" for an
// empty protocol. The protocol stays on its first record.
std::string consultedBase(Program& p) {
    platform::dbgotop(p.rt);
    return platform::eof(p.rt) ? std::string() : protoBase(p);
}

}  // namespace

// A port that failed in this run (and the error was skipped) ends the run: no more output
// and no more alerts, message 5 "Drucker ist nicht bereit!", back to the report menu.
bool gdruck(Program& p, ReportKind mhelpt) {
    if (!dm(p, mhelpt)) return false;
    frame::meldung(p, frame::msg::PleaseWait);
    bool printed = false;
    Gaps gaps;
    {
        ConsultedHead head(p, consultedBase(p));
        PrintingState state(p);
        for (int left = copiesLeft(p); left > 0 && !portFailed(p); left = copiesLeft(p)) {
            p.v.mexempl.set(Value(left - 1));
            printCopy(p, mhelpt, state, gaps);
            printed = true;
        }
    }
    if (printed) openBase(p, frame::currentBaseName(p));  // the base the file menu loaded
    gaps.tell(p);
    frame::meldung(p, portFailed(p) ? frame::msg::PrinterNotReady : frame::msg::Show, "");
    return false;
}

void treport(Program& p) {
    platform::dbselectarea(p.rt, frame::area::Protocol);
    platform::dbusearea(p.rt, false, "TPROTO.OMB", "tproto");
    for (;;) {
        int choice = frame::menuChoice(p, " > GUTACHTEN < ", p.menus.adruck);
        p.v.mzunter.set(Value(choice));
        if (choice == 0) break;
        gdruck(p, ReportKind(choice));  // the items in the order A, B, C
    }
    platform::dbselectarea(p.rt, frame::area::Protocol);
    platform::dbclosearea(p.rt);
    platform::dbselectarea(p.rt, frame::area::Base);
}

}  // namespace printing

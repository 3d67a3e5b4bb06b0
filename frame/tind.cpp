// tind — the file reorganisation and the recovery of an interrupted rewrite.
// See tind.h for what this unit owns and for the states of the rewrite.
#include "frame/tind.h"

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/druart.h"
#include "frame/formats.h"
#include "frame/kblinks.h"
#include "frame/messages.h"
#include "frame/textio.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/workarea.h"

namespace frame {

namespace {

// The files of one replacement: the new table, memo file and memory file (only a copy over
// an existing base writes one), the protocol with the base's new record numbers (only a
// rewrite that left records out writes one), and the marker that holds the base's name once
// all are complete.
struct WorkFiles {
    const char* table;
    const char* memo;
    const char* memory;    // nullptr: this set has none
    const char* protocol;  // nullptr: this set has none
    const char* marker;
};

// A dot before the extension is what no base name may have (validBaseName), so neither a base
// nor any file of one ever has these names.
constexpr WorkFiles kWork{"TIND.NEU.DBF", "TIND.NEU.DBT", "TIND.NEU.MEM", "TIND.NEU.OMB",
                          "TIND.NEU.OK"};

// The names of the rewrite in earlier versions of the program. They can be the names of other
// files, so they are the rewrite's only while their marker names a base: such a rewrite is
// completed, and without the marker nothing of those names is touched.
constexpr WorkFiles kEarlier{"TEMP.DBF", "TEMP.DBT", nullptr, nullptr, "TEMP.OK"};

constexpr const char* kProtocol = "TPROTO.OMB";

void at(const TindStep& step, std::string_view name) {
    if (step) step(name);
}

double sizeOf(Program& p, const std::string& file) { return dgroesse(p, file).numberOr(); }

// Whether the disk holds twice the base's files: room for the new pair beside the old one.
bool roomForRewrite(Program& p, const std::string& base) {
    double needed = 2 * (sizeOf(p, base + ".DBF") + sizeOf(p, base + ".DBT"));
    return platform::diskspace(p.rt) > needed;
}

// Renames whichever work file is still there onto the base's files: the memory file, then the
// memo file, then the table, and last the protocol that names the base's new numbers. A
// rename that fails is raised with retry as the only way on: skipping it could leave the new
// memo file beside the old table, whose memo references then point at the wrong texts. Ending
// the program there is safe, as the marker stays until all renames are done and the next
// start completes them.
void completeRenames(Program& p, const std::string& base, const WorkFiles& work,
                     const TindStep& step) {
    auto& rt = p.rt;
    struct Move {
        const char* step;
        const char* from;
        std::string to;
    };
    for (const Move& m :
         {Move{"mem", work.memory, base + ".MEM"}, Move{"dbt", work.memo, base + ".DBT"},
          Move{"dbf", work.table, base + ".DBF"}, Move{"protocol", work.protocol, kProtocol}}) {
        if (!m.from || !platform::file(rt, m.from)) continue;
        at(step, m.step);
        std::string from = m.from, to = m.to;
        while (platform::frename(rt, from, to) != 0 && platform::file(rt, from)) {
            auto e = platform::makeError(platform::eg::Write, 0,
                                         "Umbenennen fehlgeschlagen: " + from, to, "frename");
            e.canretry = true;
            rt.err.raise(e);
        }
    }
    at(step, "unmark");
    platform::ferase(rt, work.marker);
}

// The base a marker names; "" when the marker names none (it is never used as a file name
// then: a marker naming "../X" renames nothing outside the directory).
std::string markedBase(Program& p, const WorkFiles& work) {
    std::string base = platform::alltrim(platform::memoread(p.rt, work.marker));
    return validBaseName(base) ? base : std::string();
}

// Removes the work files of the rewrite; returns whether there were any.
bool discardWork(Program& p) {
    bool found = false;
    for (const char* name : {kWork.table, kWork.memo, kWork.memory, kWork.protocol, kWork.marker})
        found = platform::ferase(p.rt, name) == 0 || found;
    return found;
}

// Whether the table of the current area holds a record marked deleted.
bool holdsDeleted(Program& p) {
    auto& rt = p.rt;
    for (long r = 1; r <= platform::reccount(rt); ++r) {
        platform::dbgoto(rt, r);
        if (platform::deleted(rt)) return true;
    }
    return false;
}

// The printer setup in area 7 with its index: packed and indexed anew when it holds deleted
// records; otherwise (the pack would write the same records) only its index is set, and built
// anew when it does not match the table.
void reorganisePrinterSetup(Program& p) {
    auto& rt = p.rt;
    platform::dbselectarea(rt, area::PrinterSetup);
    platform::dbusearea(rt, false, "DRUART.OMB");
    if (!holdsDeleted(p)) return setPrinterIndex(p);
    platform::dbpack(rt);
    rebuildPrinterIndex(p);
}

// What a rewrite that left records out did to the base's numbers: the links to deleted
// questions that became 0, and the new numbers (empty when no record was left out).
struct Renumbered {
    int lost = 0;
    long records = 0;  // the base's records before the rewrite
    platform::dbf::Renumbering numbers;
};

// Renumbering the records of the open base moves its questions: every link of a record kept
// moves by the rule of kblinks, and the links that became 0 are counted. The new numbers
// come back from the copy (moved, not copied) for the protocol.
platform::Relink relinking(Program& p, Renumbered& done) {
    done.records = platform::lastrec(p.rt);
    return relinkKept(done.records, done.lost);
}

// The protocol names the questions of the last consultation by their record numbers; those
// shown from the base that lost records get the numbers it gave the records kept (0 for a
// question left out), so the report and the look-back still find the questions that were
// asked. A number that names no record of the base becomes 0 too, by the same rule as the
// links. Renumbers the protocol table `file` in place (one that cannot be opened stays as it
// is); false when an error on the way was skipped. The protocol itself is closed while the
// reorganisation runs (the consultation closes it when it ends).
bool renumberProtocol(Program& p, const std::string& file, const std::string& base,
                      const Renumbered& done) {
    auto& rt = p.rt;

    long skipped = rt.err.skipped();
    int keep = platform::select(rt);
    platform::dbselectarea(rt, area::Protocol);
    platform::dbusearea(rt, false, file, "tproto");
    std::string name = platform::upper(base);
    for (long r = 1; platform::used(rt) && r <= platform::reccount(rt); ++r) {
        platform::dbgoto(rt, r);
        if (platform::upper(platform::alltrim(platform::fieldget(rt, "LT_DBF").strOr())) != name)
            continue;
        auto old = uint32_t(platform::fieldget(rt, "LRECNO").numberOr());
        platform::fieldput(rt, "LRECNO",
                           Value(double(renumberedOne(old, 0, done.records, done.numbers))));
    }
    if (platform::used(rt)) platform::dbcommit(rt);
    platform::dbclosearea(rt);
    platform::dbselectarea(rt, keep);
    return rt.err.skipped() == skipped;
}

// Whether there is a protocol for a base that lost records to renumber.
bool protocolToRenumber(Program& p, const platform::dbf::Renumbering& numbers) {
    return !numbers.empty() && platform::file(p.rt, kProtocol);
}

// The protocol with the base's new numbers, as the work file that the marker makes part of
// the rewrite: a kill after the base's files changed places leaves the protocol for the next
// start to put in place with them, never naming the old numbers. False when it could not be
// written completely.
bool writeProtocolCopy(Program& p, const std::string& base, const Renumbered& done) {
    if (!protocolToRenumber(p, done.numbers)) return true;
    long skipped = p.rt.err.skipped();
    platform::copyfile(p.rt, kProtocol, kWork.protocol);
    return p.rt.err.skipped() == skipped && renumberProtocol(p, kWork.protocol, base, done);
}

// Row 23 names the base whose links to deleted questions became 0; the message stays until
// the caller's next one.
void tellLostLinks(Program& p, const std::string& base, int lost) {
    if (lost == 0) return;
    meldung(p, msg::Show,
            "Kontextbaum " + base + ": " + std::to_string(lost) +
                platform::cp850(u8" Verweise auf gelöschte Fragen auf 0 gesetzt!"));
}

// The replacement of base N's files by the work files `write` makes: once they are complete
// the marker names N, then the renames; without a marker the work files are discarded.
bool replaceThroughWork(Program& p, const std::string& base, const WorkWriter& write,
                        const TindStep& step) {
    auto& rt = p.rt;
    discardWork(p);
    at(step, "copy");
    bool replaced = false;
    if (write(kWork.table, kWork.memory)) {
        at(step, "marker");
        replaced = platform::memowrit(rt, kWork.marker, base);
        if (replaced)
            completeRenames(p, base, kWork, step);
        else  // a marker whose write failed late (in the directory's sync) must not count
            platform::ferase(rt, kWork.marker);
    }
    if (!platform::file(rt, kWork.marker)) discardWork(p);
    return replaced;
}

// The rewrite of the open base through the work files, each written once; returns with the
// base open in area 1.
void rewriteBase(Program& p, const std::string& base, const TindStep& step, Renumbered& done) {
    auto& rt = p.rt;
    replaceThroughWork(
        p, base,
        [&](const std::string& table, const std::string&) {
            bool written = platform::dbrewrite(rt, table, relinking(p, done), &done.numbers);
            platform::dbclosearea(rt);
            return written && writeProtocolCopy(p, base, done);
        },
        step);
    platform::dbusearea(rt, false, base);
}

// Packs the open base in place, its links and the protocol renumbered as by the rewrite.
void packBase(Program& p, const std::string& base, Renumbered& done) {
    long skipped = p.rt.err.skipped();
    platform::dbpack(p.rt, relinking(p, done), &done.numbers);
    if (p.rt.err.skipped() == skipped && protocolToRenumber(p, done.numbers))
        renumberProtocol(p, kProtocol, base, done);
}

}  // namespace

bool replaceBase(Program& p, const std::string& base, const WorkWriter& write) {
    return replaceThroughWork(p, base, write, {});
}

bool recoverRewrite(Program& p) {
    auto& rt = p.rt;
    bool found = false;
    if (platform::file(rt, kEarlier.marker)) {
        std::string base = markedBase(p, kEarlier);
        if (!base.empty()) {
            completeRenames(p, base, kEarlier, {});
            found = true;
        }
    }
    if (platform::file(rt, kWork.marker)) {
        std::string base = markedBase(p, kWork);
        if (!base.empty()) {
            completeRenames(p, base, kWork, {});
            return true;
        }
    }
    return discardWork(p) || found;
}

void tind(Program& p, const TindStep& step) {
    auto& rt = p.rt;
    at(step, "druart");
    reorganisePrinterSetup(p);
    sortFormats(p);  // a browse of a head cut off before its re-sort left it out of order
    platform::dbselectarea(rt, area::Base);
    std::string base = currentBaseName(p);
    if (platform::file(rt, base + ".TBK")) platform::ferase(rt, base + ".TBK");
    at(step, "base");
    platform::dbusearea(rt, false, base);
    // The rewrite leaves the deleted records behind; only when the disk is too small for it
    // are they packed away first, which may free the room it needs.
    Renumbered packed, rewritten;
    if (!roomForRewrite(p, base)) packBase(p, base, packed);
    if (roomForRewrite(p, base)) {
        rewriteBase(p, base, step, rewritten);
    } else {
        meldung(p, msg::ShowAndWait,
                platform::cp850(u8"Zu wenig Speicherplatz für die Reorganisation!"));
        meldung(p, msg::Show, "");
    }
    tellLostLinks(p, base, packed.lost + rewritten.lost);
}

}  // namespace frame

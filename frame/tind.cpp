// tind — the file reorganisation and the recovery of an interrupted rewrite.
// See tind.h for what this unit owns and for the states of the rewrite.
#include "frame/tind.h"

#include <memory>
#include <optional>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/druart.h"
#include "frame/kblinks.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/textio.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/setting.h"
#include "platform/workarea.h"

namespace frame {

namespace {

// The files of one rewrite: the new table and memo file, and the marker that holds the base's
// name once both are complete.
struct WorkFiles {
    const char* table;
    const char* memo;
    const char* marker;
};

// A dot before the extension is what no base name may have (validBaseName), so neither a base
// nor any file of one ever has these names.
constexpr WorkFiles kWork{"TIND.NEU.DBF", "TIND.NEU.DBT", "TIND.NEU.OK"};

// The names of the rewrite in earlier versions of the program. They can be the names of other
// files, so they are the rewrite's only while their marker names a base: such a rewrite is
// completed, and without the marker nothing of those names is touched.
constexpr WorkFiles kEarlier{"TEMP.DBF", "TEMP.DBT", "TEMP.OK"};

void at(const TindStep& step, std::string_view name) {
    if (step) step(name);
}

double sizeOf(Program& p, const std::string& file) { return dgroesse(p, file).numberOr(); }

// Whether the disk holds twice the base's files: room for the new pair beside the old one.
bool roomForRewrite(Program& p, const std::string& base) {
    double needed = 2 * (sizeOf(p, base + ".DBF") + sizeOf(p, base + ".DBT"));
    return platform::diskspace(p.rt) > needed;
}

// Renames whichever work file is still there onto the base's files, the memo file first.
// A rename that fails is raised with retry as the only way on: skipping it could leave the
// new memo file beside the old table, whose memo references then point at the wrong texts.
// Ending the program there is safe, as the marker stays until both renames are done and
// the next start completes them.
void completeRenames(Program& p, const std::string& base, const WorkFiles& work,
                     const TindStep& step) {
    auto& rt = p.rt;
    for (bool memo : {true, false}) {
        at(step, memo ? "dbt" : "dbf");
        std::string from = memo ? work.memo : work.table;
        std::string to = base + (memo ? ".DBT" : ".DBF");
        while (platform::file(rt, from) && platform::frename(rt, from, to) != 0) {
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
    for (const char* name : {kWork.table, kWork.memo, kWork.marker})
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

// Renumbering the records of the base moves its questions: every link to a record kept gets
// the record's new number, and the links to records that are gone are counted.
platform::Relink relinking(int& lost) {
    auto links = std::make_shared<std::optional<KbLinks>>();
    return [links, &lost](const std::vector<platform::dbf::Field>& fields, char* record,
                          const platform::dbf::Renumbering& map) {
        if (!*links) links->emplace(fields);
        lost += (*links)->relink(record, [&](uint32_t r) { return map.newNumber(r); });
    };
}

// Row 23 names the base whose links to deleted questions became 0; the message stays until
// the caller's next one.
void tellLostLinks(Program& p, const std::string& base, int lost) {
    if (lost == 0) return;
    meldung(p, msg::Show,
            "Kontextbaum " + base + ": " + std::to_string(lost) +
                platform::cp850(u8" Verweise auf gelöschte Fragen auf 0 gesetzt!"));
}

// The rewrite of the open base through the work files, each written once; returns with the
// base open in area 1.
void rewriteBase(Program& p, const std::string& base, const TindStep& step, int& lost) {
    auto& rt = p.rt;
    discardWork(p);
    at(step, "copy");
    bool written = platform::dbrewrite(rt, kWork.table, relinking(lost));
    platform::dbclosearea(rt);
    if (written) {
        at(step, "marker");
        if (platform::memowrit(rt, kWork.marker, base)) completeRenames(p, base, kWork, step);
    }
    if (!platform::file(rt, kWork.marker)) discardWork(p);
    platform::dbusearea(rt, false, base);
}

}  // namespace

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
    preamble(p);
    at(step, "druart");
    reorganisePrinterSetup(p);
    platform::dbselectarea(rt, area::Base);
    std::string base = currentBaseName(p);
    if (platform::file(rt, base + ".TBK")) platform::ferase(rt, base + ".TBK");
    at(step, "base");
    platform::dbusearea(rt, false, base);
    // The rewrite leaves the deleted records behind; only when the disk is too small for it
    // are they packed away first, which may free the room it needs.
    int lost = 0;
    if (!roomForRewrite(p, base)) platform::dbpack(rt, relinking(lost));
    if (roomForRewrite(p, base)) {
        rewriteBase(p, base, step, lost);
    } else {
        meldung(p, msg::ShowAndWait,
                platform::cp850(u8"Zu wenig Speicherplatz für die Reorganisation!"));
        meldung(p, msg::Show, "");
    }
    tellLostLinks(p, base, lost);
}

}  // namespace frame

// tind — the file reorganisation and the recovery of an interrupted rewrite.
// See tind.h for what this unit owns and for the states of the rewrite.
#include "frame/tind.h"

#include "frame/areas.h"
#include "frame/druart.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/textio.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr const char* kMarker = "TEMP.OK";

void at(const TindStep& step, std::string_view name) {
    if (step) step(name);
}

std::string baseName(Program& p) { return platform::alltrim(p.v.mfdatei.get().strOr()); }

double sizeOf(Program& p, const std::string& file) { return dgroesse(p, file).numberOr(); }

// Renames whichever TEMP file is still there onto the base's files, the memo file first.
// A rename that fails is raised with retry as the only way on: skipping it could leave the
// new memo file beside the old table, whose memo references then point at the wrong texts.
// Ending the program there is safe, as the marker stays until both renames are done and
// the next start completes them.
void completeRenames(Program& p, const std::string& base, const TindStep& step) {
    auto& rt = p.rt;
    for (const char* ext : {".DBT", ".DBF"}) {
        at(step, ext[3] == 'T' ? "dbt" : "dbf");
        std::string from = std::string("TEMP") + ext;
        while (platform::file(rt, from) && platform::frename(rt, from, base + ext) != 0) {
            auto e = platform::makeError(platform::eg::Write, 0, "rename failed: " + from,
                                         base + ext, "frename");
            e.canretry = true;
            rt.err.raise(e);
        }
    }
    at(step, "unmark");
    platform::ferase(rt, kMarker);
}

void discardTemp(Program& p) {
    platform::ferase(p.rt, "TEMP.DBF");
    platform::ferase(p.rt, "TEMP.DBT");
}

// The printer setup in area 7: packed, its index built anew and set.
void reorganisePrinterSetup(Program& p) {
    auto& rt = p.rt;
    platform::dbselectarea(rt, area::PrinterSetup);
    platform::dbusearea(rt, false, "DRUART.OMB");
    platform::dbpack(rt);
    rebuildPrinterIndex(p);
}

// The rewrite of the open base through TEMP; returns with the base open in area 1.
void rewriteBase(Program& p, const std::string& base, const TindStep& step) {
    auto& rt = p.rt;
    discardTemp(p);
    at(step, "copy");
    platform::dbcopy(rt, "TEMP");
    platform::dbclosearea(rt);
    if (platform::file(rt, "TEMP.DBF") && platform::file(rt, "TEMP.DBT")) {
        at(step, "marker");
        if (platform::memowrit(rt, kMarker, base)) completeRenames(p, base, step);
    }
    if (!platform::file(rt, kMarker)) discardTemp(p);
    platform::dbusearea(rt, false, base);
}

}  // namespace

bool recoverRewrite(Program& p) {
    auto& rt = p.rt;
    if (platform::file(rt, kMarker)) {
        std::string base = platform::alltrim(platform::memoread(rt, kMarker));
        if (!base.empty()) {
            completeRenames(p, base, {});
            return true;
        }
        platform::ferase(rt, kMarker);
    }
    bool stale = platform::file(rt, "TEMP.DBF") || platform::file(rt, "TEMP.DBT");
    discardTemp(p);
    return stale;
}

void tind(Program& p, const TindStep& step) {
    auto& rt = p.rt;
    preamble(p);
    at(step, "druart");
    reorganisePrinterSetup(p);
    platform::dbselectarea(rt, area::Base);
    std::string base = baseName(p);
    if (platform::file(rt, base + ".TBK")) platform::ferase(rt, base + ".TBK");
    at(step, "base");
    platform::dbusearea(rt, false, base);
    platform::dbpack(rt);
    double needed = 2 * (sizeOf(p, base + ".DBF") + sizeOf(p, base + ".DBT"));
    if (platform::diskspace(rt) > needed) {
        rewriteBase(p, base, step);
    } else {
        meldung(p, msg::ShowAndWait,
                platform::cp850(u8"Zu wenig Speicherplatz für die Reorganisation!"));
        meldung(p, msg::Show, "");
    }
}

}  // namespace frame

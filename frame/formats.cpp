// formats — the printing order of the format tables (see formats.h).
#include "frame/formats.h"

#include "frame/areas.h"
#include "platform/files.h"
#include "platform/workarea.h"

namespace frame {

namespace {

// The work copy of a re-sort: the dot before the extension is what no base name or format
// name may have, so it never meets a file the user keeps.
constexpr const char* kSortWork = "DRDAT.NEU.DBF";
constexpr const char* kSortMemo = "DRDAT.NEU.DBT";

constexpr const char* kFormats[] = {"GAFMT.OMB", "GBFMT.OMB", "GCFMT.OMB"};

}  // namespace

void sortFormat(Program& p, const std::string& file) {
    auto& rt = p.rt;
    platform::dbsort(rt, kSortWork, {"status /D", "zeile", "spalte"});
    platform::dbclosearea(rt);
    platform::dbusearea(rt, false, kSortWork);
    platform::dbcopy(rt, file);
    platform::dbclosearea(rt);
    platform::ferase(rt, kSortWork);
    if (platform::file(rt, kSortMemo)) platform::ferase(rt, kSortMemo);
}

void sortFormats(Program& p) {
    auto& rt = p.rt;
    int keep = platform::select(rt);
    platform::dbselectarea(rt, area::Format);
    for (const char* file : kFormats) {
        if (!platform::file(rt, file)) continue;
        platform::dbusearea(rt, false, file);
        // An open that failed (the error skipped) leaves the area empty: nothing to sort.
        if (platform::used(rt)) sortFormat(p, file);
    }
    platform::dbselectarea(rt, keep);
}

}  // namespace frame

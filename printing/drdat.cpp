// drdat — the format menu and the re-sort of a format table.
#include "printing/drdat.h"

#include "frame/areas.h"
#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/workarea.h"
#include "printing/drbrowse.h"

namespace printing {

using platform::Value;

namespace {

// The menu screen and the choice (0 after Esc).
int menu(Program& p) { return frame::menuChoice(p, " > DRUCKFORMATE < ", p.menus.adrdat, 12); }

// `mp_fmt` from P_FMT of record number `n` of the printer setup; area 6 selected after.
void chooseFormat(Program& p, int n) {
    platform::dbselectarea(p.rt, frame::area::PrinterSetup);
    platform::dbgoto(p.rt, n);
    Value fmt = platform::fieldget(p.rt, "P_FMT");
    p.v.mp_fmt.set(Value(platform::upper(platform::trim(fmt.strOr()))));
    platform::dbselectarea(p.rt, frame::area::Format);
}

// Browses and re-sorts the chosen format table, or says that it does not exist.
void editFormat(Program& p) {
    std::string file = p.v.mp_fmt.get().str() + ".OMB";
    if (!platform::file(p.rt, file)) {
        frame::meldung(p, frame::msg::ShowAndWait, "Formatdatei noch nicht implementiert!");
        return;
    }
    platform::dbusearea(p.rt, false, file);
    drbrowse(p, browse_kind::Format);
    resortFormat(p, file);
}

}  // namespace

void resortFormat(Program& p, const std::string& file) {
    auto& rt = p.rt;
    platform::dbsort(rt, "temp", {"status /D", "zeile", "spalte"});
    platform::dbclosearea(rt);
    platform::dbusearea(rt, false, "temp");
    platform::dbcopy(rt, file);
    platform::dbclosearea(rt);
    platform::ferase(rt, "temp.dbf");
    if (platform::file(rt, "temp.dbt")) platform::ferase(rt, "temp.dbt");
}

void drdat(Program& p) {
    for (;;) {
        int choice = menu(p);
        p.v.mzunter.set(Value(choice));
        if (choice == 0) return;
        chooseFormat(p, choice);
        editFormat(p);
    }
}

}  // namespace printing

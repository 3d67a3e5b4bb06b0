// drdat — the format menu and the re-sort of a format table.
#include "printing/drdat.h"

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/formats.h"
#include "frame/messages.h"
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
int menu(Program& p) { return frame::menuChoice(p, " > DRUCKFORMATE < ", p.menus.adrdat); }

// `mp_fmt` from P_FMT of record number `n` of the printer setup; area 6 selected after.
void chooseFormat(Program& p, int n) {
    platform::dbselectarea(p.rt, frame::area::PrinterSetup);
    platform::dbgoto(p.rt, n);
    Value fmt = platform::fieldget(p.rt, "P_FMT");
    p.v.mp_fmt.set(Value(platform::upper(platform::trim(fmt.strOr()))));
    platform::dbselectarea(p.rt, frame::area::Format);
}

// Browses and re-sorts the chosen format table, or says that it does not exist. A name from
// the printer setup that is not a plain name of the current directory counts as missing.
void editFormat(Program& p) {
    std::string name = p.v.mp_fmt.get().str();
    std::string file = name + ".OMB";
    if (!frame::plainFileName(name) || !platform::file(p.rt, file)) {
        frame::meldung(p, frame::msg::ShowAndWait, "Formatdatei noch nicht implementiert!");
        return;
    }
    platform::dbusearea(p.rt, false, file);
    drbrowse(p, browse_kind::Format);
    frame::sortFormat(p, file);
}

}  // namespace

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

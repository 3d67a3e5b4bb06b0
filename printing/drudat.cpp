// drudat — the print-manager menu.
#include "printing/drudat.h"

#include "frame/areas.h"
#include "frame/dialogs.h"
#include "frame/druart.h"
#include "frame/messages.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/workarea.h"
#include "printing/drbrowse.h"
#include "printing/drdat.h"

namespace printing {

using platform::Value;

namespace {

// The menu screen and the choice (0 after Esc).
int menu(Program& p) { return frame::menuChoice(p, " > DRUCKMANAGER < ", p.menus.adrudat); }

// Item 1: the printer setup in record-number order; its index is opened again afterwards,
// and rebuilt when it no longer matches the table, so that the report printing finds the
// kinds by P_NR.
void browseSetup(Program& p) {
    auto& rt = p.rt;
    platform::dbselectarea(rt, frame::area::PrinterSetup);
    platform::ordlistclear(rt);
    drbrowse(p, browse_kind::Setup);
    frame::setPrinterIndex(p);
}

// Item 3: the driver library in area 8, open only while it is browsed.
void browseDrivers(Program& p) {
    auto& rt = p.rt;
    platform::dbselectarea(rt, frame::area::Drivers);
    platform::dbusearea(rt, false, "TREIBER.OMB");
    drbrowse(p, browse_kind::Drivers);
    platform::dbclosearea(rt);
}

}  // namespace

void drudat(Program& p) {
    for (;;) {
        int choice = menu(p);
        p.v.munter.set(Value(choice));
        switch (choice) {
            case 1:
                browseSetup(p);
                break;
            case 2:
                drdat(p);
                break;
            case 3:
                browseDrivers(p);
                break;
            default:
                return;
        }
        platform::dbselectarea(p.rt, frame::area::Base);
    }
}

}  // namespace printing

// setup — printer lookup (`dm`) and print dialog (`druck`).
#include "printing/setup.h"

#include "frame/areas.h"
#include "frame/dialogs.h"
#include "frame/druart.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/screen_ops.h"
#include "platform/setting.h"
#include "platform/workarea.h"

namespace printing {

using platform::Value;

namespace {

// The copies' entry at (23, 30), read with the cursor on, after its question in colour 3.
void askCopies(Program& p) {
    frame::syscolor(p, frame::colour::Prompt);
    platform::devpos(p.rt, 23, 3);
    platform::devout(p.rt, Value("Wieviel Druckexemplare ?"));
    platform::GetList form;
    // The picture "999" takes up to three digits, and the get edits `mexempl` in place, so the 1
    // that `druck` stores just before stands as the answer if the user only confirms.
    form.aadd(platform::qrget(p.rt, 23, 30, platform::Accessor::of(p.v.mexempl), "mexempl", "999"));
    frame::readEntry(p, form);
}

}  // namespace

bool dm(Program& p, ReportKind mart) {
    int sel = platform::select(p.rt);
    platform::dbselectarea(p.rt, frame::area::PrinterSetup);
    // A positive index check means the P_NR index must be rebuilt before the seek below can be
    // relied on.
    if (platform::indexcheck(p.rt, 1) > 0) frame::rebuildPrinterIndex(p);
    platform::dbgotop(p.rt);
    // The kind's number is the key, e.g. ReportKind::B seeks 2.
    platform::dbseek(p.rt, Value(int(mart)));
    if (!platform::found(p.rt)) {
        platform::dbselectarea(p.rt, sel);
        return false;
    }
    Value fmt = platform::fieldget(p.rt, "P_FMT");
    p.v.mp_fmt.set(Value(platform::upper(platform::trim(fmt.strOr()))));
    int port = int(platform::fieldget(p.rt, "P_PORT").numberOr());
    // The caller's area is reselected before the dialog; a port of 0 or below returns false
    // without asking.
    platform::dbselectarea(p.rt, sel);
    return port > 0 && druck(p, port);
}

bool druck(Program& p, int mport) {
    // Port 2 gives "LPT2".
    std::string mlpt = "LPT" + platform::str(mport, 1);
    frame::meldung(p, frame::msg::Show, "");
    frame::askYesNo(p, "Auf " + mlpt + " drucken <J/N> ?", 29);
    frame::meldung(p, frame::msg::Show, "");
    // On "N" neither `mexempl` nor the printer port is changed.
    if (!frame::answeredYes(p)) return false;
    p.v.mexempl.set(Value(1));
    platform::set_(p.rt, platform::Set::PrinterPort, Value(mlpt));
    askCopies(p);
    frame::syscolor(p, frame::colour::Normal);
    return true;
}

}  // namespace printing

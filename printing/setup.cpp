// setup — printer lookup (`dm`) and print dialog (`druck`).
#include "printing/setup.h"

#include "frame/areas.h"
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

// An entry field on a public variable at (row, col), read with the cursor on.
void ask(Program& p, int row, int col, const platform::Var& var, const char* picture) {
    platform::GetList form;
    platform::Accessor acc{[var] { return var.get(); }, [var](const Value& v) { var.set(v); }};
    form.aadd(platform::qrget(p.rt, row, col, acc, var.name(), picture));
    platform::setcursor(p.rt, 1);
    platform::readmodal(p.rt, form);
    platform::setcursor(p.rt, 0);
}

// Writes a question on the message row in colour 3.
void prompt(Program& p, const std::string& text) {
    frame::syscolor(p, frame::colour::Prompt);
    platform::devpos(p.rt, 23, 3);
    platform::devout(p.rt, Value(text));
}

}  // namespace

bool dm(Program& p, int mart) {
    int sel = platform::select(p.rt);
    platform::dbselectarea(p.rt, frame::area::PrinterSetup);
    if (platform::indexcheck(p.rt, 1) > 0) frame::rebuildPrinterIndex(p);
    platform::dbgotop(p.rt);
    platform::dbseek(p.rt, Value(mart));
    if (!platform::found(p.rt)) {
        platform::dbselectarea(p.rt, sel);
        return false;
    }
    Value fmt = platform::fieldget(p.rt, "P_FMT");
    p.v.mp_fmt.set(Value(platform::upper(platform::trim(fmt.strOr()))));
    int port = int(platform::fieldget(p.rt, "P_PORT").numberOr());
    platform::dbselectarea(p.rt, sel);
    return port > 0 && druck(p, port);
}

bool druck(Program& p, int mport) {
    std::string mlpt = "LPT" + platform::str(mport, 1);
    frame::meldung(p, frame::msg::Show, "");
    p.v.mfrage.set(Value("N"));
    prompt(p, "Auf " + mlpt + " drucken <J/N> ?");
    ask(p, 23, 29, p.v.mfrage, "!");
    frame::syscolor(p, frame::colour::Normal);
    frame::meldung(p, frame::msg::Show, "");
    if (!(p.v.mfrage.get() == Value("J"))) return false;
    p.v.mexempl.set(Value(1));
    platform::set_(p.rt, 24, Value(mlpt));
    prompt(p, "Wieviel Druckexemplare ?");
    ask(p, 23, 30, p.v.mexempl, "999");
    frame::syscolor(p, frame::colour::Normal);
    return true;
}

}  // namespace printing

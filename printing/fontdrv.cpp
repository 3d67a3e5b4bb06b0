// fontdrv — `fonts` (the font-flag menu) and `t_list` (the driver copy).
#include "printing/fontdrv.h"

#include <vector>

#include "frame/areas.h"
#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/files.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/controls.h"

namespace printing {

using platform::Value;

const std::array<const char*, 31> kDriverFields{
    "P_NAME",   "P_INIT",   "P_LINKS",  "P_PERFO", "P_ZEILEN", "P_LQ_AN",  "P_LQ_AUS", "P_FE_AN",
    "P_FE_AUS", "P_KU_AN",  "P_KU_AUS", "P_UN_AN", "P_UN_AUS", "P_SM_AN",  "P_SM_AUS", "P_SH_AN",
    "P_SH_AUS", "P_HO_AN",  "P_HO_AUS", "P_BR_AN", "P_BR_AUS", "P_IN_AN",  "P_IN_AUS", "P_TI_AN",
    "P_TI_AUS", "P_SCHWAR", "P_GRUEN",  "P_ROT",   "P_BLAU",   "P_MAGENT", "P_CYAN"};

static_assert(kFontLabels.size() == kFontFlags.size());

namespace {

bool flagOf(Program& p, size_t i) {
    return platform::fieldget(p.rt, kFontFlags[i].flag).logicalOr();
}

// Puts the cursor back where the browse left it, by an empty output there.
void restoreCursor(Program& p, int row, int col) {
    platform::devpos(p.rt, row, col);
    platform::devout(p.rt, Value(std::string()));
}

// The names of the drivers shown in the list and the record number behind each line.
struct DriverList {
    std::vector<std::string> names;
    std::vector<long> recnos;
};

DriverList readDrivers(Program& p) {
    DriverList list;
    for (platform::dbgotop(p.rt); !platform::eof(p.rt); platform::dbskip(p.rt, 1)) {
        Value name = platform::fieldget(p.rt, "P_NAME");
        list.names.push_back(name.strOr());
        list.recnos.push_back(platform::recno(p.rt));
    }
    return list;
}

// The pick list of the drivers: the chosen line (from 1) or 0 after Esc.
int pickDriver(Program& p, const std::vector<std::string>& names) {
    frame::w_schat(p, 14, 39, 21, 76, true);
    frame::syscolor(p, frame::colour::PickList);
    int choice = platform::achoice(p.rt, 15, 40, 20, 75, names, true, frame::muFuncCallback(p));
    frame::syscolor(p, frame::colour::Normal);
    frame::w_schat(p, 14, 39, 21, 76, false);
    return choice;
}

// Copies the driver fields of the current record of the library into `druart`.
void copyDriver(Program& p) {
    for (const char* field : kDriverFields)
        platform::alias_field(p.rt, "druart", field, platform::fieldget(p.rt, field));
}

// The library in area 8: its message when it holds no driver, else the pick and the copy.
void chooseDriver(Program& p) {
    platform::dbusearea(p.rt, false, "treiber.omb");
    DriverList list = readDrivers(p);
    if (list.names.empty()) {
        frame::meldung(p, frame::msg::ShowAndWait, "Keine Druckertreiber vorhanden!");
        frame::meldung(p, frame::msg::Show, "");
        return;
    }
    int choice = pickDriver(p, list.names);
    if (choice == 0) return;
    platform::dbgoto(p.rt, list.recnos[size_t(choice - 1)]);
    copyDriver(p);
}

}  // namespace

std::string fontLine(size_t i, bool on) {
    return std::string(kFontLabels[i]) + (on ? "an  " : "aus ");
}

void fonts(Program& p) {
    if (platform::eof(p.rt)) return;
    int mrow2 = platform::row(p.rt), mcol2 = platform::col(p.rt);
    std::vector<std::string> fnt_list;
    for (size_t i = 0; i < kFontFlags.size(); ++i) fnt_list.push_back(fontLine(i, flagOf(p, i)));
    frame::w_schat(p, 3, 54, 20, 75, true);
    for (int mchoice = 1;;) {
        frame::syscolor(p, frame::colour::PickList);
        mchoice = platform::achoice(p.rt, 4, 55, 19, 74, fnt_list, true, frame::muFuncCallback(p),
                                    mchoice);
        frame::syscolor(p, frame::colour::Normal);
        if (mchoice == 0) break;
        size_t i = size_t(mchoice - 1);
        bool on = !flagOf(p, i);
        platform::qrsgetfield(p.rt, kFontFlags[i].flag, Value(on));
        fnt_list[i] = fontLine(i, on);
    }
    frame::w_schat(p, 3, 54, 20, 75, false);
    restoreCursor(p, mrow2, mcol2);
}

void t_list(Program& p) {
    if (platform::eof(p.rt)) return;
    int mrow2 = platform::row(p.rt), mcol2 = platform::col(p.rt);
    if (!platform::file(p.rt, "TREIBER.OMB")) {
        frame::meldung(p, frame::msg::ShowAndWait, "Keine Druckertreiberdatei vorhanden!");
        frame::meldung(p, frame::msg::Show, "");
    } else {
        platform::dbselectarea(p.rt, frame::area::Drivers);
        chooseDriver(p);
        platform::dbclosearea(p.rt);
        platform::dbselectarea(p.rt, frame::area::PrinterSetup);
    }
    restoreCursor(p, mrow2, mcol2);
}

}  // namespace printing

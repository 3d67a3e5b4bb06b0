// ddat — the file menu and the script catalogue (see ddat.h).
#include "knowledge/ddat.h"

#include <string>
#include <vector>

#include "frame/areas.h"
#include "frame/dialogs.h"
#include "frame/keys.h"
#include "frame/kopf1.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "knowledge/editor.h"
#include "knowledge/kbfiles.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// The lines of the pick list: the descriptions of the catalogue's records that are not
// marked deleted, with their record numbers, in physical order.
struct Lines {
    std::vector<std::string> texts;
    std::vector<long> records;
};

Lines descriptions(Runtime& rt, long count) {
    Lines lines;
    for (long r = 1; r <= count; ++r) {
        dbgoto(rt, r);
        if (deleted(rt)) continue;
        Value v = fieldget(rt, "KBBEZ");
        lines.texts.push_back(v.strOr());
        lines.records.push_back(r);
    }
    return lines;
}

// One pass of the pick list in its shadowed window: the line chosen, 0 on Esc.
int pickLine(Program& p, const std::vector<std::string>& lines) {
    frame::w_schat(p, 14, 14, 21, 75, true);
    frame::syscolor(p, frame::colour::PickList);
    int choice = achoice(p.rt, 15, 15, 20, 74, lines, true, frame::muFuncCallback(p));
    frame::syscolor(p, frame::colour::Normal);
    frame::w_schat(p, 14, 14, 21, 75, false);
    return choice;
}

// Shows the list until a base was switched to or the user left it with Esc.
void pickBase(Program& p, const Lines& lines) {
    for (;;) {
        int line = pickLine(p, lines.texts);
        if (line == 0) return;
        dbgoto(p.rt, lines.records[size_t(line - 1)]);
        Value kbnam = fieldget(p.rt, "KBNAM");
        std::string name = upper(trim(kbnam.strOr()));
        p.v.mdatei.set(Value(name));
        if (isCurrentBase(p, name)) {
            failure(p, u8"Zur Zeit in Bearbeitung!");
        } else if (name.empty()) {
            failure(p, u8"Soril-Script-Fehler: Kontextbaumname fehlt!");
        } else if (baseExists(p, name)) {
            switchBase(p, name);
            return;
        } else {
            frame::meldung(p, frame::msg::NotPresent, name);
            frame::meldung(p, frame::msg::Show, "");
        }
    }
}

// The catalogue open in area 8: its lines offered, then the area closed and area 1 selected.
void offerCatalogue(Program& p) {
    Runtime& rt = p.rt;
    dbselectarea(rt, frame::area::Catalogue);
    dbusearea(rt, false, "soril.omb");
    Lines lines = descriptions(rt, lastrec(rt));
    if (lines.texts.empty())
        failure(p, u8"Keine Kontextbaumbeschreibung vorhanden!");
    else
        pickBase(p, lines);
    dbselectarea(rt, frame::area::Catalogue);
    dbclosearea(rt);
    dbselectarea(rt, frame::area::Base);
}

}  // namespace

void s_list(Program& p) {
    Runtime& rt = p.rt;
    int mrow2 = row(rt), mcol2 = col(rt);
    if (file(rt, "SORIL.OMB"))
        offerCatalogue(p);
    else
        failure(p, u8"Keine Scriptdatei vorhanden!");
    frame::say(p, mrow2, mcol2, "");
}

void ddat(Program& p) {
    const std::vector<std::string>& items = p.menus.addat;
    for (;;) {
        int choice = frame::menuChoice(p, " > DATEIWECHSEL < ", items);
        if (choice != 0) frame::meldung(p, frame::msg::Show, "");  // the last report is read
        p.v.munter.set(Value(choice));
        std::string done;  // what a base operation did, said on row 23 under the new head
        switch (choice) {
            case 1:
                done = dbf_la(p);
                break;
            case 2:
                s_list(p);
                break;
            case 3:
                bearbeiten(p);
                break;
            case 4:
                done = dbf_ne(p, true);
                break;
            case 5:
                done = dbf_ne(p, false);
                break;
            case 6:
                done = dbf_lo(p);
                break;
            case 7:
                done = ldbf(p);
                break;
            default:
                return;
        }
        frame::kopf1(p);
        if (!done.empty()) frame::meldung(p, frame::msg::Show, done);
    }
}

}  // namespace knowledge

// tsh — `start`: start-up, the main loop and the way out. See tsh.h for what it owns.
#include "frame/tsh.h"

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/druart.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/kopf1.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/passwords.h"
#include "frame/pubval.h"
#include "frame/state.h"
#include "frame/tind.h"
#include "frame/tinst.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr int kJumpDepth = 100;  // mt_max: the deepest jump stack

// The item texts of every menu, in CP850.
void fillMenus(Program& p) {
    using platform::cp850;
    p.menus = Menus{
        {"Abfragen", "Gutachten", "Dateien", "Druckmanager", "Installation"},
        {"A-Gutachten m. Hilfetext", "B-Gutachten o. Hilfetext", "C-Gutachten ?  Hilfetext"},
        {"Fragen", "Hilfe", "Bemerkung", "Antwort JA", "Antwort Nein"},
        {"Neu", "Bearbeiten"},
        {"Laden", "Scriptliste", "Bearbeiten", "Neu anlegen", "Kopieren", cp850(u8"Löschen"),
         cp850(u8"Anhängen")},
        {"Druckereinrichtung", "Druckformate", "Druckertreiber"},
        {"A-Gutachtenkopf", "B-Gutachtenkopf", "C-Gutachtenkopf"},
        {"Importieren aus < V3.01", "Importieren aus >=V3.01"},
        {"Programminitialisierung", "Dateienreorganisation", cp850(u8"Programmdatum ändern"),
         cp850(u8"Passwörter ändern"), cp850(u8"Persönliche Daten")},
    };
}

// After an unclean end: the reorganisation frame, then `tind`.
void reorganise(Program& p) {
    auto& rt = p.rt;
    clearScreen(p);
    syscolor(p, colour::Frame);
    platform::dispbox(rt, 10, 22, 13, 57, 1);
    syscolor(p, colour::Normal);
    platform::devpos(rt, 11, 28);
    platform::devout(rt, "Dateien-Reorganisation");
    platform::devpos(rt, 12, 28);
    platform::devout(rt, "   Bitte warten ...   ");
    // The screen reaches the terminal only while a key is awaited; show the frame now, so
    // that it stands while the reorganisation runs.
    rt.terminal().flush(rt.screen);
    tind(p);
}

// The current base, created when its table is missing, and its memory file.
// A name that no base may have (empty, outside the current directory, one of the program's
// own files) creates and opens nothing: the program runs without a base, and the consultation
// finds it empty, until one is loaded through the file menu; the name is dropped. A base
// whose old memo file could not be kept is not made either (its name stays, so the next start
// tries again). False in both cases.
bool prepareBase(Program& p, const CreateBase& createBase) {
    auto& rt = p.rt;
    std::string base = currentBaseName(p);
    if (!validBaseName(base)) {
        p.v.mfdatei.set(Value(""));
        return false;
    }
    if (!platform::file(rt, base + ".DBF") && !createBase(p, base)) return false;
    platform::mrestore(rt, base, true);
    return true;
}

// The files of the run: memory files, a missing base created, the tables opened or
// reorganised, and the clean-end flag set false while the program runs. Without a base
// there is nothing for the reorganisation to rewrite: the tables are opened as after a clean
// end, which checks the printer setup's index.
void restoreAndOpen(Program& p, const CreateBase& createBase) {
    auto& rt = p.rt;
    platform::mrestore(rt, "udat", true);
    recoverRewrite(p);
    bool haveBase = prepareBase(p, createBase);
    p.v.d1kopf.set(Value(">>> Z V - T E R V A N - S H E L L <<<"));
    platform::mrestore(rt, "upass", true);
    if (isTrue(p.v.mfok) || !haveBase)
        openTables(p);
    else
        reorganise(p);
    p.v.mfok.set(Value(false));
    // The mark of an unclean end is saved once the main menu is on the screen and before its
    // first key is read: nothing can change a file before then, and the user does not wait
    // for the disk to see the menu.
    rt.kbd.beforeNextKey([&rt] { platform::msave(rt, "udat", "mf*"); });
}

// Item 1: the consultation, with the protocol emptied before its first pass.
void consult(Program& p, const MainItems& items) {
    auto& rt = p.rt;
    if (platform::reccount(rt) == 0) {
        meldung(p, msg::IsEmpty, "Datei");
        return;
    }
    platform::dbselectarea(rt, area::Protocol);
    platform::dbusearea(rt, false, "tproto.omb", "tproto");
    platform::dbzap(rt);
    platform::dbselectarea(rt, area::Base);
    p.v.mt_nr.set(Value(1));
    p.v.mt_help.set(Value(true));
    p.v.mhelp.set(Value(false));
    if (items.abfragen) {
        do items.abfragen(p);
        while (isTrue(p.v.mhelp) || isTrue(p.v.mt_help));
    }
    platform::dbselectarea(rt, area::Protocol);
    platform::dbclosearea(rt);
    platform::dbselectarea(rt, area::Base);
    kopf1(p);
}

// An item behind a password: runs `proc` when the password is not set or is entered right.
void guarded(Program& p, const platform::Var& stored, int level,
             const std::function<void(Program&)>& proc) {
    if (passwordSet(stored.get()) && !pass(p, level)) return;
    if (proc) proc(p);
}

// The exit path: on "J" the clean-end flag is saved true and the program ends with code 0.
void leave(Program& p) {
    if (!ende(p)) return;
    p.v.mfok.set(Value(true));
    platform::msave(p.rt, "udat", "mf*");
    platform::quit(p.rt);
}

// One pass of the main loop: the main screen, the menu, the chosen item.
void mainPass(Program& p, const MainItems& items) {
    p.mlo = false;
    int choice = menuChoice(p, "ohaupt", p.menus.ahaupt, 14);
    p.v.mhaupt.set(Value(choice));
    switch (choice) {
        case 1:
            consult(p, items);
            break;
        case 2:
            guarded(p, p.v.m2pass1, 1, items.treport);
            break;
        case 3:
            if (items.ddat) items.ddat(p);
            break;
        case 4:
            guarded(p, p.v.m2pass2, 2, items.drudat);
            break;
        case 5:
            guarded(p, p.v.m2pass2, 2, [&](Program& q) { tinst(q, items.createBase); });
            break;
        default:
            leave(p);
            break;
    }
}

}  // namespace

void prepare(Program& p, const std::string& param1, const std::string& param2) {
    tsh_preamble(p);
    init(p, param1, param2);
    declarePublics(p, 2);
    p.v.mt_max.set(Value(kJumpDepth));
    p.mt_dbf.assign(kJumpDepth, "");
    p.mt_rec.assign(kJumpDepth, 0);
    p.v.mteil.set(Value(0));
    installErrorHandler(p);
    p.v.mversion.set(Value("3.01"));
    fillMenus(p);
}

void openTables(Program& p) {
    auto& rt = p.rt;
    platform::dbselectarea(rt, area::PrinterSetup);
    openPrinterSetup(p);
    platform::dbselectarea(rt, area::Base);
    std::string base = currentBaseName(p);
    if (!base.empty()) platform::dbusearea(rt, false, base);
}

void start(Program& p, const std::string& param1, const std::string& param2,
           const MainItems& items) {
    prepare(p, param1, param2);
    restoreAndOpen(p, items.createBase);
    kopf1(p);
    for (;;) mainPass(p, items);
}

}  // namespace frame

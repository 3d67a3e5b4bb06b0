// tsh — `start`: start-up, the main loop and the way out. See tsh.h for what it owns.
#include "frame/tsh.h"

#include <cerrno>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/druart.h"
#include "frame/errors.h"
#include "frame/kopf1.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/passfile.h"
#include "frame/protocol.h"
#include "frame/pubval.h"
#include "frame/state.h"
#include "frame/tind.h"
#include "frame/tinst.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/filename.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr int kJumpDepth = 100;  // mt_max: the deepest jump stack
constexpr int kHeadLine = 70;    // width of the personal head lines mfzeile1 to mfzeile6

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

// Gives every variable of udat.mem that the file did not supply as its type (missing, skipped
// after its error, or saved as the false of a new public by an older run) its default: the
// default base, no clean end, six blank head lines of their full width. A base name that is
// empty or all blanks names the default base too, so that every start has a current base.
void udatDefaults(Program& p) {
    if (platform::alltrim(p.v.mfdatei.get().strOr()).empty())
        p.v.mfdatei.set(Value(std::string(kDefaultBase)));
    if (!p.v.mfok.get().isLogical()) p.v.mfok.set(Value(false));
    for (int n = 1; n <= 6; ++n)
        if (!p.v.mfzeile[n].get().isChar()) p.v.mfzeile[n].set(Value(platform::space(kHeadLine)));
}

// Saves "mf*" to udat.mem, unless this run could not read it: start has reported that
// already, and the file stays as it is for its owner to mend (the next start reports it
// again).
void saveUdat(Program& p) {
    if (!platform::memFileUnread(p.rt, "udat")) platform::msave(p.rt, "udat", "mf*");
}

// The message on a name from udat.mem that no base may have: the reason first, so that a
// long name is what row 23 cuts.
std::string refusal(const std::string& name, const std::string& why) {
    return "Kontextbaum abgelehnt (" + why + "): " + name;
}

// The current base, created when its table is missing, and its memory file.
// A name that no base may have (outside the current directory, one of the program's own
// files, too long) creates and opens nothing: the program runs without a base, which the
// consultation says, until one is loaded through the file menu. The name stays in
// `mfdatei` until then, so udat.mem keeps it, and `refused` says which it is and why. A base
// whose old memo file could not be kept is not made either (its name stays, so the next start
// tries again). False in these cases.
bool prepareBase(Program& p, const CreateBase& createBase, std::string& refused) {
    auto& rt = p.rt;
    std::string base = platform::alltrim(p.v.mfdatei.get().strOr());
    if (std::string why = baseNameFault(base); !why.empty()) {
        refused = refusal(base, why);
        return false;
    }
    // Only a table that is not there at all is created: a name that is there but no regular
    // file (a FIFO, a directory) is left to the opening, which names it to the user.
    std::string table = platform::diskName(rt.set, base + ".DBF", "");
    if (platform::regularFileError(table) == ENOENT && !createBase(p, base)) return false;
    platform::mrestore(rt, base, true);
    return true;
}

// The files of the run: memory files, a missing base created, the tables opened or
// reorganised, and the clean-end flag set false while the program runs. Without a base
// there is nothing for the reorganisation to rewrite: the tables are opened as after a clean
// end, which checks the printer setup's index. Returns the message on a refused base name
// ("" when none was refused).
std::string restoreAndOpen(Program& p, const CreateBase& createBase) {
    auto& rt = p.rt;
    platform::mrestore(rt, "udat", true);
    udatDefaults(p);
    // What an earlier run was writing when it was cut off: a replacement under its temporary
    // name, or a rewrite or a new base under the work names, which is completed once marked.
    platform::eraseUnfinishedWrites(rt);
    recoverRewrite(p);
    std::string refused;
    bool haveBase = prepareBase(p, createBase, refused);
    p.v.d1kopf.set(Value(">>> Z V - T E R V A N - S H E L L <<<"));
    restorePasswords(p);
    if (isTrue(p.v.mfok) || !haveBase)
        openTables(p);
    else
        reorganise(p);
    p.v.mfok.set(Value(false));
    // The mark of an unclean end is saved once the main menu is on the screen and before its
    // first key is read: nothing can change a file before then, and the user does not wait
    // for the disk to see the menu.
    rt.kbd.beforeNextKey([&p] { saveUdat(p); });
    return refused;
}

// Item 1: the consultation, with the protocol (of the current structure) emptied before its
// first pass.
void consult(Program& p, const MainItems& items) {
    auto& rt = p.rt;
    if (!platform::used(rt)) {
        tellNoBase(p);
        return;
    }
    if (platform::reccount(rt) == 0) {
        meldung(p, msg::IsEmpty, "Datei");
        return;
    }
    platform::dbselectarea(rt, area::Protocol);
    openProtocol(p);
    platform::dbzap(rt);
    bool protocolOpen = platform::used(rt);
    platform::dbselectarea(rt, area::Base);
    // A protocol that could not be opened, once the error handler let it go: back to the menu.
    if (!protocolOpen) return;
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

// An item behind a password: runs `proc` when its gate opens.
void guarded(Program& p, const platform::Var& stored, int level,
             const std::function<void(Program&)>& proc) {
    if (passwordGate(p, stored, level) && proc) proc(p);
}

// The exit path: on "J" the clean-end flag is saved true and the program ends with code 0.
void leave(Program& p) {
    if (!ende(p)) return;
    p.v.mfok.set(Value(true));
    saveUdat(p);
    platform::quit(p.rt);
}

// One pass of the main loop: the main screen, the menu, the chosen item.
void mainPass(Program& p, const MainItems& items) {
    p.mlo = false;
    int choice = menuChoice(p, winmitText(WinmitName::ohaupt), p.menus.ahaupt);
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
    declarePublics(p, PublicSet::Start);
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
    std::string refused = restoreAndOpen(p, items.createBase);
    kopf1(p);
    if (!refused.empty()) meldung(p, msg::ShowAndWait, refused);
    for (;;) mainPass(p, items);
}

}  // namespace frame

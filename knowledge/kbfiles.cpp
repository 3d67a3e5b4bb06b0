// kbfiles — the knowledge-base file procedures (see kbfiles.h).
#include "knowledge/kbfiles.h"

#include <functional>

#include "frame/areas.h"
#include "frame/basename.h"
#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "frame/tind.h"
#include "knowledge/dbf_list.h"
#include "knowledge/kbtable.h"
#include "knowledge/stack.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/memfile.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// What a procedure's own step asks of the name entry.
enum class Next { Done, AskAgain };
using OwnStep = std::function<Next(Program&, const std::string&)>;

// One member of the name entry: prompt on row 0 and its field (column and width, the name
// the read hands to key procedures, and whether the F7 hint is shown per pass rather than
// once before the first).
struct NameEntry {
    const char* prompt;
    frame::NameField field;
};

const NameEntry kLa{"Dateiname:", {11, 7, "DBF_LA", dbf_list}};
const NameEntry kNe{"Dateiname:", {11, 7, "DBF_NE", dbf_list}};
const NameEntry kLo{"Dateiname:", {11, 7, "DBF_LO", dbf_list}};
const NameEntry kLdbf{"Laden aus Datei:", {17, 40, "LDBF", dbf_list, false}};

bool answeredYes(Program& p) { return frame::textOf(p.v.mfrage).starts_with("J"); }

// The title line and author fields of a new base.
void newBaseHead(Program& p) {
    p.v.d1kopf.set(Value(">>>    Z  V  -  T  E  R  V  A  N    <<<"));
    p.v.d1autor.set(Value(""));
    p.v.d1autoradr.set(Value(""));
}

// Message 11 ("N ist nicht vorhanden!") with the cursor off while it waits.
void notThere(Program& p, const std::string& name) {
    setcursor(p.rt, 0);
    frame::meldung(p, frame::msg::NotPresent, name);
    setcursor(p.rt, 1);
}

// The name entry: asks for names until the own step is done or the user gives up, refusing
// the open base; then clears row 0 and the message row and puts the cursor back.
void nameEntry(Program& p, const NameEntry& e, const OwnStep& own) {
    Runtime& rt = p.rt;
    int mrow = row(rt), mcol = col(rt);
    frame::syscolor(p, frame::colour::Prompt);
    frame::say(p, 0, 0, e.prompt);
    frame::syscolor(p, frame::colour::Normal);
    if (!e.field.hint) frame::meldung(p, frame::msg::FileListKeys);
    for (;;) {
        std::string name = frame::readName(p, e.field);
        if (name.empty()) {
            keyboard(rt);  // keys typed ahead are dropped
            break;
        }
        if (isCurrentBase(p, name))
            frame::meldung(p, frame::msg::ShowAndWait, cp850(u8"Zur Zeit in Bearbeitung!"));
        else if (own(p, name) == Next::Done)
            break;
    }
    frame::say(p, 0, 0, space(80));
    frame::meldung(p, frame::msg::Show, "");
    frame::say(p, mrow, mcol, "");
}

// The empty base N with the structure of the open base, or of a knowledge base when none is
// open (no usable base was named at start). False when nothing was made: an old memo file
// N.DBT could not be kept.
bool makeEmptyBase(Program& p, const std::string& name) {
    if (!used(p.rt)) return createBase(p, name);
    if (!keepStrayMemo(p, name)) return false;
    dbcopyst(p.rt, name);
    return true;
}

// dbf_la: switch to N, or create N empty and switch to it.
Next switchOrCreate(Program& p, const std::string& name) {
    dbselectarea(p.rt, frame::area::Base);
    if (baseExists(p, name)) {
        switchBase(p, name);
        return Next::Done;
    }
    if (!frame::validBaseName(name)) {  // never created: it would lie outside the current directory
        notThere(p, name);
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::AskCreate, name);
    frame::meldung(p, frame::msg::Show, "");
    if (!answeredYes(p)) return Next::AskAgain;
    if (!makeEmptyBase(p, name)) return Next::AskAgain;
    newBaseHead(p);
    msave(p.rt, name, "d1*");
    switchBase(p, name);
    return Next::Done;
}

// True, after message 9 ("Datei ist leer!"), when no base is open in the current area (no
// usable base was named at start): there is nothing to copy or to append to.
bool noBaseOpen(Program& p) {
    if (used(p.rt)) return false;
    frame::meldung(p, frame::msg::IsEmpty, "Datei");
    return true;
}

// dbf_ne: copy the current base to N (after "J" when N exists) and switch to it.
Next copyAndSwitch(Program& p, const std::string& name, bool mneu) {
    dbselectarea(p.rt, frame::area::Base);
    if (!frame::validBaseName(name)) {
        notThere(p, name);
        return Next::AskAgain;
    }
    if (baseExists(p, name)) {
        frame::meldung(p, frame::msg::AskOverwrite, name);
        frame::meldung(p, frame::msg::Show, "");
        if (!answeredYes(p)) return Next::AskAgain;
    } else if (!keepStrayMemo(p, name)) {
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::PleaseWait);
    if (mneu) {
        if (!makeEmptyBase(p, name)) return Next::AskAgain;
        newBaseHead(p);
    } else {
        dbcopy(p.rt, name);
    }
    msave(p.rt, name, "d1*");
    switchBase(p, name);
    return Next::Done;
}

// dbf_lo: delete N's files after "J"; the table first, then the side, memo and memory files.
Next deleteBase(Program& p, const std::string& name) {
    if (!baseExists(p, name)) {
        notThere(p, name);
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::Show, "");
    if (frame::askYesNo(p, cp850(u8"LÖSCHEN  <J/N> ?"), 20, "DBF_LO")) {
        ferase(p.rt, name + ".DBF");
        for (const char* ext : {".TBK", ".DBT", ".MEM"})
            if (file(p.rt, name + ext)) ferase(p.rt, name + ext);
    }
    frame::meldung(p, frame::msg::Show, "");
    return Next::Done;
}

// ldbf: append N's records behind the last record, then reorganise. The appended records
// keep their links as stored in N.
Next appendBase(Program& p, const std::string& name) {
    if (!baseExists(p, name)) {
        notThere(p, name);
        return Next::AskAgain;
    }
    frame::meldung(p, frame::msg::Show, "");
    frame::meldung(p, frame::msg::PleaseWait);
    dbgobottom(p.rt);
    dbapp(p.rt, name);
    frame::tind(p);
    return Next::Done;
}

}  // namespace

bool isCurrentBase(Program& p, const std::string& name) {
    return name == upper(alltrim(frame::textOf(p.v.mfdatei)));
}

bool baseExists(Program& p, const std::string& name) {
    return frame::validBaseName(name) && baseFileExists(p, name);
}

void switchBase(Program& p, const std::string& name) {
    Runtime& rt = p.rt;
    dbselectarea(rt, frame::area::Base);
    dbclosearea(rt);
    dbusearea(rt, false, name);
    mrestore(rt, name, true);
    p.v.mfdatei.set(Value(name));
    msave(rt, "udat", "mf*");
}

void dbf_la(Program& p) { nameEntry(p, kLa, switchOrCreate); }

void dbf_ne(Program& p, bool mneu) {
    if (!mneu && noBaseOpen(p)) return;
    nameEntry(p, kNe,
              [mneu](Program& q, const std::string& n) { return copyAndSwitch(q, n, mneu); });
}

void dbf_lo(Program& p) { nameEntry(p, kLo, deleteBase); }

void ldbf(Program& p) {
    if (!noBaseOpen(p)) nameEntry(p, kLdbf, appendBase);
}

}  // namespace knowledge

// consult_keys — the help, remark and look-back keys of the answer entry (see consult_keys.h).
#include "knowledge/consult_keys.h"

#include <functional>
#include <string>

#include "frame/areas.h"
#include "frame/keys.h"
#include "frame/memo.h"
#include "frame/messages.h"
#include "knowledge/kbtable.h"
#include "knowledge/stack.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// F7: the six keys are unbound before dbf_la2 asks for a base name, as by every key
// procedure of the answer entry; the stack itself knows nothing of the answer entry's keys.
void enterTreeKey(Program& p) {
    unbindAnswerKeys(p);
    dbf_la2(p);
}

// ORDER: the binding order of the answer entry.
const frame::KeyBinding kAnswerKeys[] = {{key::F1, fhelp},      {key::AltF1, fhelpz},
                                         {key::AltF2, bemerkz}, {key::F2, bemerk},
                                         {key::F3, vfrage},     {key::F7, enterTreeKey}};

// The frame around every key procedure's own part: keys unbound, the answer entry ended, the
// whole screen saved and restored, and mhelp set for the re-show of the question.
void keyFrame(Program& p, bool cursorOff, const std::function<void()>& own) {
    Runtime& rt = p.rt;
    if (cursorOff) setcursor(rt, 0);
    unbindAnswerKeys(p);
    readkill(rt, true);
    std::string saved = savescreen(rt, 0, 0, maxrow(rt), maxcol(rt));
    own();
    restscreen(rt, 0, 0, maxrow(rt), maxcol(rt), saved);
    p.v.mhelp.set(Value(true));
}

// Rows 5 to 20 cleared for an enlarged window, the cursor at their top left.
void clearForEnlarged(Runtime& rt) {
    scroll(rt, 5, 1, 20, 78);
    setpos(rt, 5, 1);
}

void showHelp(Program& p, int top) {
    frame::winmit(p, frame::WinmitName::utextlesen, 21);
    p.v.memofile.set(shownText(p, "HILFEF", "PSH"));
    p.v.mwin.set(Value(frame::window_kind::HelpText));
    frame::memo(p, top, 6, 19, 73, false, true, false);
}

void editRemark(Program& p, int top) {
    Runtime& rt = p.rt;
    frame::winmit(p, frame::WinmitName::ueditieren2, 21);
    p.v.memofile.set(fieldget(rt, "FBEMERK"));
    p.v.mswin.set(p.v.mwin.get());
    p.v.mwin.set(Value(frame::window_kind::Remark));
    // A remark that cannot be stored stays in the editor.
    frame::memo(p, top, 6, 19, 73, true, true, true, frame::storeUnlessEsc(p, "FBEMERK"));
    p.v.mwin.set(p.v.mswin.get());
}

// The message of vfrage for the previous protocol entry (the first matching row wins).
std::string previousMessage(Runtime& rt, bool otherBase, const std::string& base) {
    auto isSet = [&rt](const char* f) { return fieldget(rt, f).logicalOr(); };
    std::string branch = isSet("AJA") ? " zum JA-Zweig" : isSet("ANEIN") ? " zum NEIN-Zweig" : "";
    return "Vorherige Frage" + branch + (otherBase ? " aus " + base : std::string()) + ".";
}

// The own part of vfrage, with the protocol selected and not on its first record.
void showPrevious(Program& p) {
    Runtime& rt = p.rt;
    dbskip(rt, -1);
    bool other = long(fieldget(rt, "LT_NR").numberOr()) != long(p.v.mt_nr.get().numberOr());
    if (other) {
        dbselectarea(rt, frame::area::PreviousBase);
        p.v.mdatei.set(Value(alltrim(alias_field(rt, "tproto", "LT_DBF").str())));
        // A name read from the protocol is opened only when a base may have it.
        if (baseFileExists(p, p.v.mdatei.get().str())) dbusearea(rt, false, p.v.mdatei.get().str());
    } else {
        dbselectarea(rt, frame::area::Base);
    }
    dbgoto(rt, long(alias_field(rt, "tproto", "LRECNO").numberOr()));
    p.v.memofile.set(shownText(p, "FRAGE", "PSF"));
    p.v.mswin.set(p.v.mwin.get());
    p.v.mwin.set(Value(frame::window_kind::PreviousQuestion));
    frame::memo(p, 6, 6, 11, 73, false, false, false);
    p.v.mwin.set(p.v.mswin.get());
    dbselectarea(rt, frame::area::Protocol);
    std::string base = p.v.mdatei.get().strOr();
    frame::meldung(p, frame::msg::ShowAndWait, previousMessage(rt, other, base));
    if (other) {
        dbselectarea(rt, frame::area::PreviousBase);
        dbclosearea(rt);
    }
    dbselectarea(rt, frame::area::Protocol);
    dbskip(rt, 1);
    long current = long(fieldget(rt, "LRECNO").numberOr());
    dbselectarea(rt, frame::area::Base);
    dbgoto(rt, current);
}

}  // namespace

void bindAnswerKeys(Program& p) { frame::bindKeys(p, kAnswerKeys); }

void unbindAnswerKeys(Program& p) { frame::unbindKeys(p, kAnswerKeys); }

void fhelp(Program& p) {
    keyFrame(p, true, [&p] { showHelp(p, 14); });
}

void fhelpz(Program& p) {
    keyFrame(p, true, [&p] {
        clearForEnlarged(p.rt);
        showHelp(p, 6);
    });
}

void bemerk(Program& p) {
    keyFrame(p, false, [&p] { editRemark(p, 14); });
}

void bemerkz(Program& p) {
    keyFrame(p, false, [&p] {
        clearForEnlarged(p.rt);
        editRemark(p, 6);
    });
}

void vfrage(Program& p) {
    keyFrame(p, true, [&p] {
        Runtime& rt = p.rt;
        dbselectarea(rt, frame::area::Protocol);
        if (recno(rt) == 1)
            frame::meldung(p, frame::msg::ShowAndWait, cp850(u8"Startpunkt erreicht."));
        else
            showPrevious(p);
        dbselectarea(rt, frame::area::Base);
    });
}

}  // namespace knowledge

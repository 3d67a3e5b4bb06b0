// editor_keys — the parent-question and jump-target keys of the question form (see
// editor_keys.h).
#include "knowledge/editor_keys.h"

#include <string>

#include "frame/dialogs.h"
#include "frame/keys.h"
#include "frame/memo.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/pubval.h"
#include "knowledge/kbtable.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace knowledge {

using namespace platform;

namespace {

// ORDER: the binding order of the form.
const frame::KeyBinding kFormKeys[] = {
    {key::CtrlF10, frame::pgup}, {key::AltF10, frame::pgdn}, {key::F3, vfrage2}};

long num(Program& p, const char* field) { return long(fieldget(p.rt, field).numberOr()); }

// The place and colour of the interrupted edit or entry, restored when a key returns
// (`meldung2` selects curr_color again after its wait).
struct Interrupted {
    int mrow, mcol;
    std::string curr_color;
};

Interrupted noteInterrupted(Runtime& rt) { return {row(rt), col(rt), setcolor(rt)}; }

// Puts the cursor back by writing an empty text at the noted place.
void backToInterrupted(Runtime& rt, const Interrupted& at) {
    devpos(rt, at.mrow, at.mcol);
    devout(rt, Value(""));
}

// The parent's question in the window of the previous question, with the branch message.
void showParent(Program& p, long parent, const std::string& curr_color) {
    dbgoto(p.rt, parent);
    p.v.memofile.set(Value(shownText(p, "FRAGE", "PSF")));
    p.v.mswin.set(p.v.mwin.get());
    p.v.mwin.set(Value(frame::window_kind::PreviousQuestion));
    frame::memo(p, 6, 6, 11, 73, false, false, false);
    p.v.mwin.set(p.v.mswin.get());
    const char8_t* msg = frame::isTrue(p.v.mverzja) ? u8"Vorherige Frage zum JA-Zweig."
                                                    : u8"Vorherige Frage zum NEIN-Zweig.";
    frame::meldung2(p, frame::msg::ShowAndWait, cp850(msg), curr_color);
}

// One side of the jump entry: the yes page (mteil 5) or the no page.
struct JumpSide {
    const char8_t* prompt;
    const char* field;
    int col;  // one column after the prompt
};
const JumpSide kJumpYes{u8"Bei Antwort <JA> Sprung nach: ", "NSJA", 31};
const JumpSide kJumpNo{u8"Bei Antwort <NEIN> Sprung nach: ", "NSNEIN", 33};

// Clears row 0 and puts the cursor at its start.
void clearRow0(Runtime& rt) {
    scroll(rt, 0, 0, 0, maxcol(rt));
    setpos(rt, 0, 0);
}

// Reads the jump target into the field of the current record; a confirmed value is written
// at once, Esc leaves the field as it was, a negative value cannot be confirmed. The entry
// is as wide as the field.
void readTarget(Program& p, const JumpSide& s) {
    Runtime& rt = p.rt;
    frame::say(p, 0, 0, cp850(s.prompt));
    Accessor acc{[&rt, &s] { return fieldget(rt, s.field); },
                 [&rt, &s](const Value& v) { fieldput(rt, s.field, v); }};
    std::string width = replicate("9", fieldlen(rt, fieldpos(rt, s.field)));
    GetList form;
    form.aadd(qrget(rt, 0, s.col, acc, s.field, width,
                    [](const Value& v) { return v.isNumber() && v.number() >= 0; }));
    frame::readEntry(p, form,
                     {.caller = "SPRUNG",
                      .invalid = cp850(u8"Bitte eine Satznummer ab 0 eingeben!"),
                      .cursor = false});
}

// Whether the entered target names a record of the table (deleted records count); if not,
// the message, and the entry is asked again.
bool targetExists(Program& p, const JumpSide& s) {
    Runtime& rt = p.rt;
    long mpsprung = num(p, s.field);
    long mprecno = recno(rt);
    long mprecnt = reccount(rt);
    dbgoto(rt, mprecno);
    if (mpsprung <= mprecnt) return true;
    setcursor(rt, 0);
    frame::meldung(p, frame::msg::ShowAndWait, cp850(u8"Diese Frage wurde noch nicht erstellt."));
    setcursor(rt, 1);
    return false;
}

}  // namespace

void bindFormKeys(Program& p) { frame::bindKeys(p, kFormKeys); }

void unbindFormKeys(Program& p) { frame::unbindKeys(p, kFormKeys); }

void bindJumpKey(Program& p) { setkey(p.rt, key::F9, frame::keyProc(p, sprung)); }

void unbindJumpKey(Program& p) { setkey(p.rt, key::F9, {}); }

// The form goes back to the edited question by its record number. When the question hangs
// on branch mverzja of its parent, as f_neu and f_bearb make it, that is the record the
// parent's link on that branch names; where the links disagree, the form still stays on the
// question it edits instead of storing into another record.
void vfrage2(Program& p) {
    Runtime& rt = p.rt;
    Interrupted at = noteInterrupted(rt);
    setcursor(rt, 0);
    unbindFormKeys(p);
    std::string saved = savescreen(rt, 0, 0, maxrow(rt), maxcol(rt));
    long edited = recno(rt);
    long parent = num(p, "AUSVJA") > 0 ? num(p, "AUSVJA") : num(p, "AUSVNEIN");
    if (edited == 1 || parent <= 0)
        frame::meldung2(p, frame::msg::ShowAndWait, cp850(u8"Startpunkt erreicht."), at.curr_color);
    else
        showParent(p, parent, at.curr_color);
    dbgoto(rt, edited);
    restscreen(rt, 0, 0, maxrow(rt), maxcol(rt), saved);
    setcursor(rt, 1);
    bindFormKeys(p);
    backToInterrupted(rt, at);
}

void sprung(Program& p) {
    Runtime& rt = p.rt;
    readkill(rt, true);
    Interrupted at = noteInterrupted(rt);
    unbindFormKeys(p);
    clearRow0(rt);
    const JumpSide& s = frame::numOf(p.v.mteil) == 5 ? kJumpYes : kJumpNo;
    do {
        frame::meldung(p, frame::msg::Show, "");
        readTarget(p, s);
    } while (!targetExists(p, s));
    clearRow0(rt);
    frame::meldung(p, frame::msg::Show, "");
    bindFormKeys(p);
    backToInterrupted(rt, at);
    p.v.mhelp.set(Value(true));
}

}  // namespace knowledge

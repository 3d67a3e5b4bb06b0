// keys — key reading, the beep, data characters, the menu callback and the J/N dialogs.
//
// Owns: `key_ready`, `read_key`, `beep`, `isdata`, `istdata`, `mu_func` (the callback of
// every menu and pick list, named "mu_func" for the choice list), and the four J/N dialogs
// on row 23: `neu`, `mehrneu`, `ende` (the exit dialog; on yes it closes every table and
// leaves the backup reminder) and `loeschen` (marks the current record deleted).
// Writes the publics `mtaste` (last key) and `mfrage` (the one-character answer).
// Does not own: the choice list itself (platform achoice), form input (platform get), what
// the main loop does after `ende` (start).
// Calls below: platform keyboard, get, screen_ops, workarea; messages (meldung 0).
#include "frame/keys.h"

#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/cp850.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace frame {

namespace {

using platform::key::Enter;
using platform::key::Esc;

// The J/N question of a dialog: `mfrage` := "N", the question at (23, 3) in colour 3, one
// upper-casing entry field at (23, col), read with the cursor on. Returns with colour 1
// current; the caller clears the row.
void askDialog(Program& p, std::string_view question, int col) {
    p.v.mfrage.set(Value("N"));
    syscolor(p, colour::Prompt);
    say(p, 23, 3, question);
    platform::Accessor acc{[&p] { return p.v.mfrage.get(); },
                           [&p](const Value& v) { p.v.mfrage.set(v); }};
    platform::GetList list;
    list.aadd(platform::qrget(p.rt, 23, col, acc, "mfrage", "!"));
    platform::setcursor(p.rt, 1);
    platform::readmodal(p.rt, list);
    platform::setcursor(p.rt, 0);
    syscolor(p, colour::Normal);
}

// Whether `mfrage` begins with "J".
bool answeredYes(Program& p) {
    std::string a = textOf(p.v.mfrage);
    return !a.empty() && a[0] == 'J';
}

// `neu` and `mehrneu`: clear the row, ask, clear the row, return the answer.
bool simpleDialog(Program& p, std::string_view question, int col) {
    preamble(p);
    meldung(p, msg::Show, "");
    askDialog(p, question, col);
    meldung(p, msg::Show, "");
    return answeredYes(p);
}

// What `ende` leaves on yes: a cleared screen with the backup reminder, the default colour,
// the cursor on and at (22, 0).
void backupReminder(Program& p) {
    platform::setcursor(p.rt, 1);
    platform::scroll(p.rt, 0, 0, 24, 79);
    platform::setpos(p.rt, 0, 0);
    syscolor(p, colour::Frame);
    platform::dispbox(p.rt, 10, 22, 13, 57, 1);
    syscolor(p, colour::Normal);
    say(p, 11, 28, "Wie sieht es mit einer");
    say(p, 12, 28, " Datensicherung aus ? ");
    platform::setcolor(p.rt, -1);
    say(p, 22, 0, "");
}

}  // namespace

bool key_ready(Program& p) {
    preamble(p);
    int k = platform::inkey(p.rt, 0);
    p.v.mtaste.set(Value(k));
    return k != 0;
}

int read_key(Program& p) {
    preamble(p);
    while (!key_ready(p)) {
    }
    return static_cast<int>(p.v.mtaste.get().number());
}

void beep(Program& p) {
    preamble(p);
    platform::tone(p.rt, 100, 2);
}

bool isdata(int k) { return 32 <= k && k < 249 && k != 219 && k != ';'; }

bool istdata(int k) { return isdata(k); }

int mu_func(Program& p, int amod, int /*sel*/, int /*rel*/) {
    preamble(p);
    namespace ac = platform::ac;
    if (amod == ac::NoItem) {
        p.v.mtaste.set(Value(platform::inkey(p.rt, 0)));
        return ac::Abort;
    }
    int k = platform::lastkey(p.rt);
    p.v.mtaste.set(Value(k));
    if (amod != ac::Exception) return ac::Continue;
    switch (k) {
        case Enter:
            return ac::Select;
        case Esc:
        case platform::key::F4:
        case platform::key::F7:
        case platform::key::F8:
            return ac::Abort;
        case platform::key::Home:
            // __keyboard
            platform::keyboard(p.rt, std::string(1, char(platform::key::CtrlPgUp)));
            return ac::Continue;
        case platform::key::End:
            // __keyboard
            platform::keyboard(p.rt, std::string(1, char(platform::key::CtrlPgDn)));
            return ac::Continue;
        default:
            return isdata(k) ? ac::Goto : ac::Continue;
    }
}

platform::ChoiceCallback muFuncCallback(Program& p) {
    return {"mu_func", [&p](platform::Runtime&, int amod, int sel, int rel) {
                return mu_func(p, amod, sel, rel);
            }};
}

bool neu(Program& p) { return simpleDialog(p, platform::cp850(u8"Neueinfügung <J/N> ?"), 24); }

bool mehrneu(Program& p) {
    return simpleDialog(p, platform::cp850(u8"Weitere Daten einfügen <J/N> ?"), 35);
}

bool ende(Program& p) {
    preamble(p);
    askDialog(p, "E N D E <J/N> ?", 20);
    // The typed answer fills the field and ends the read before the screen reached the
    // terminal again; show it now, so that a terminal which keeps the program's last screen
    // after the end shows the answer given rather than the preset "N".
    p.rt.terminal().flush(p.rt.screen);
    meldung(p, msg::Show, "");
    if (!answeredYes(p)) return false;
    platform::dbcloseall(p.rt);
    backupReminder(p);
    return true;
}

void loeschen(Program& p) {
    preamble(p);
    meldung(p, msg::Show, "");
    askDialog(p, platform::cp850(u8"LÖSCHEN  <J/N> ?"), 20);
    if (answeredYes(p)) platform::dbdelete(p.rt);
    meldung(p, msg::Show, "");
}

platform::KeyProc keyProc(Program& p, void (*proc)(Program&)) {
    return [&p, proc](platform::Runtime&, const std::string&, int, const std::string&) { proc(p); };
}

void bindKeys(Program& p, std::span<const KeyBinding> keys) {
    for (const KeyBinding& b : keys) platform::setkey(p.rt, b.key, keyProc(p, b.proc));
}

void unbindKeys(Program& p, std::span<const KeyBinding> keys) {
    for (const KeyBinding& b : keys) platform::setkey(p.rt, b.key, {});
}

int menuChoice(Program& p, std::string_view title, const std::vector<std::string>& items,
               int bottom) {
    mainw(p);
    winmit(p, title, 6, 46);
    syscolor(p, colour::Menu);
    int choice = platform::achoice(p.rt, 10, 10, bottom, 36, items, true, muFuncCallback(p));
    syscolor(p, colour::Normal);
    return choice;
}

}  // namespace frame

// dialogs — the shared dialogs and the program's read of a form (see dialogs.h).
#include "frame/dialogs.h"

#include <algorithm>

#include "frame/keys.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr int kMessageRow = 23;

// What row 23 says about a refused value; "" for a refused byte (or one past the end of a
// field without a text for that), which only beeps.
std::string refusalText(platform::Refusal what, const Entry& e) {
    switch (what) {
        case platform::Refusal::Date:
            return platform::cp850(u8"Ungültiges Datum: bitte Tag, Monat und Jahr prüfen!");
        case platform::Refusal::Invalid:
            return e.invalid;
        case platform::Refusal::Full:
            return e.full;
        case platform::Refusal::Byte:
            break;
    }
    return {};
}

// The refusals of one read: beeps, says a refused value on row 23, and puts the row back
// once the read has ended (`done`).
class Refusals {
  public:
    Refusals(Program& p, const Entry& e, bool quietRow)
        : p_(p),
          e_(e),
          quietRow_(quietRow),
          row_(platform::savescreen(p.rt, kMessageRow, 0, kMessageRow, 79)) {}

    void done() {
        if (said_) platform::restscreen(p_.rt, kMessageRow, 0, kMessageRow, 79, row_);
    }

    void operator()(platform::Refusal what) {
        std::string text = refusalText(what, e_);
        if (what == platform::Refusal::Invalid && text.empty()) return;  // said by the field
        beep(p_);
        if (text.empty() || quietRow_) return;
        std::string colour = platform::setcolor(p_.rt);
        syscolor(p_, colour::Prompt);
        meldung(p_, msg::Show, text);
        platform::setcolor(p_.rt, colour);
        said_ = true;
    }

  private:
    Program& p_;
    const Entry& e_;
    bool quietRow_;
    std::string row_;
    bool said_ = false;
};

bool readsOnMessageRow(const platform::GetList& form) {
    return std::any_of(form.items.begin(), form.items.end(),
                       [](const platform::Get& g) { return g.row() == kMessageRow; });
}

// `neu` and `mehrneu`: clear the row, ask, clear the row, return the answer.
bool simpleDialog(Program& p, std::string_view question, int col) {
    meldung(p, msg::Show, "");
    bool yes = askYesNo(p, question, col);
    meldung(p, msg::Show, "");
    return yes;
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

bool answeredYes(Program& p) { return textOf(p.v.mfrage).starts_with("J"); }

void readEntry(Program& p, platform::GetList& form, const Entry& e) {
    Refusals refusals(p, e, readsOnMessageRow(form));
    platform::ReadOptions options{.keepAtEnds = !e.movesOut,
                                  .refused = [&refusals](platform::Refusal r) { refusals(r); }};
    if (e.cursor) platform::setcursor(p.rt, 1);
    platform::readmodal(p.rt, form, e.caller, options);
    refusals.done();
    if (e.cursor) platform::setcursor(p.rt, 0);
}

bool askYesNo(Program& p, std::string_view question, int col, const std::string& caller) {
    p.v.mfrage.set(Value("N"));
    syscolor(p, colour::Prompt);
    say(p, kMessageRow, 3, question);
    platform::GetList form;
    form.aadd(
        platform::qrget(p.rt, kMessageRow, col, platform::Accessor::of(p.v.mfrage), "mfrage", "!"));
    readEntry(p, form, {.caller = caller});
    syscolor(p, colour::Normal);
    return answeredYes(p);
}

platform::Get yesNoField(Program& p, int row, int col, const Var& var) {
    return platform::qrget(
        p.rt, row, col, platform::Accessor::of(var), var.name(), "!",
        [](const Value& v) { return v.isChar() && (v.str() == "J" || v.str() == "N"); });
}

std::string yesNoRefused() { return "Bitte J oder N eingeben!"; }

std::string readName(Program& p, const NameField& f) {
    Runtime& rt = p.rt;
    syscolor(p, colour::Prompt);
    p.v.mdatei.set(Value(platform::space(f.width)));
    if (f.hint) meldung(p, msg::FileListKeys);
    platform::GetList form;
    form.aadd(platform::qrget(rt, 0, f.col, platform::Accessor::of(p.v.mdatei), "mdatei"));
    platform::setkey(rt, platform::key::F7, keyProc(p, f.picker));
    readEntry(p, form, {.caller = f.caller});
    platform::setkey(rt, platform::key::F7, {});
    syscolor(p, colour::Normal);
    if (platform::lastkey(rt) == platform::key::Esc || platform::empty(p.v.mdatei.get())) return {};
    return platform::upper(platform::trim(textOf(p.v.mdatei)));
}

void failure(Program& p, std::u8string_view msg) {
    meldung(p, msg::ShowAndWait, platform::cp850(msg));
    meldung(p, msg::Show, "");
}

bool neu(Program& p) { return simpleDialog(p, platform::cp850(u8"Neueinfügung <J/N> ?"), 24); }

bool mehrneu(Program& p) {
    return simpleDialog(p, platform::cp850(u8"Weitere Daten einfügen <J/N> ?"), 35);
}

bool ende(Program& p) {
    meldung(p, msg::Show, "");  // no earlier report stays beside the question
    bool yes = askYesNo(p, "E N D E <J/N> ?", 20);
    // Show the answer given now, so that a terminal which keeps the program's last screen
    // after the end shows it rather than the preset "N".
    p.rt.terminal().flush(p.rt.screen);
    meldung(p, msg::Show, "");
    if (!yes) return false;
    platform::dbcloseall(p.rt);
    backupReminder(p);
    return true;
}

void loeschen(Program& p) {
    meldung(p, msg::Show, "");
    if (askYesNo(p, platform::cp850(u8"LÖSCHEN  <J/N> ?"), 20)) platform::dbdelete(p.rt);
    meldung(p, msg::Show, "");
}

int menuChoice(Program& p, std::string_view title, const std::vector<std::string>& items) {
    constexpr int top = 10;
    int bottom = top + int(items.size()) - 1;
    mainw(p);
    winmit(p, title, 6, 46);
    syscolor(p, colour::Menu);
    int choice = platform::achoice(p.rt, top, 10, bottom, 36, items, true, muFuncCallback(p));
    syscolor(p, colour::Normal);
    return choice;
}

}  // namespace frame

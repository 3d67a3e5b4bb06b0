// tinst — the installation menu and `pruefday`. See tinst.h for what this unit owns.
//
// Every form is drawn in colour 1 and read by the program's rule (dialogs: readEntry); Enter
// goes to the next field, F10 ends the read, Esc abandons the field being edited, Up and Down
// move between the fields and stay in the form at its ends. Fields already left keep what
// was typed, and items 4 and 5 save their memory file however the read ended. A full
// password field waits for Enter, F10 or Esc.
//
// Passwords are never kept in the clear, so item 4 cannot show the current ones: a set
// password's field shows a mask of ten middle dots (code 250), a password not set shows ten
// blanks. Both are stand-ins (platform get): the first key that edits a field clears it, and
// a field left without an edit stores nothing and keeps its password. A field left after an
// edit shows what the typed text sets: the mask for a password, blanks for none. What an edited
// field holds is exactly what was typed ("a·b" stays "a·b"), stored through passwordStore, so a
// field emptied removes the password and typing "neu" over the mask sets the password "neu".
// The typed text is held in locals of the form, never in a public variable (no memory-file
// skeleton reaches it), and blanked once it is stored. upass.mem is written for its owner
// only (platform files, Access::Owner), as it holds the password hashes.
#include "frame/tinst.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/dialogs.h"
#include "frame/kopf1.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/passwords.h"
#include "frame/tind.h"
#include "frame/windows.h"
#include "platform/achoice.h"
#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/memfile.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr int kPassLength = 10;
constexpr int kConfirmLength = 10;
constexpr int kLineLength = 70;
const char* const kDefaultHead = ">>>  Z V - T E R V A N - S H E L L  <<<";
const std::string kPassMask(kPassLength, '\xFA');  // ten middle dots

// --- form helpers ----------------------------------------------------------------------

// Adds an entry field without picture at (row, col).
void field(Program& p, platform::GetList& form, int row, int col, platform::Accessor acc,
           const std::string& name) {
    form.aadd(platform::qrget(p.rt, row, col, std::move(acc), name));
}

// Rows 6 to 21 cleared, with a double frame around them.
void formFrame(Program& p) {
    platform::scroll(p.rt, 6, 0, 21, 79);
    platform::setpos(p.rt, 6, 0);
    platform::dispbox(p.rt, 6, 0, 21, 79, 2);
}

void sayCentred(Program& p, int row, const std::string& text) { say(p, row, center(text), text); }

// Saves "m2*" to upass.mem, readable and writable by its owner only.
void savePasswords(Program& p) {
    platform::msave(p.rt, "upass", "m2*", true, platform::Access::Owner);
}

// --- item 1: Programminitialisierung ----------------------------------------------------

// The confirmation form; true when the entry, upper-cased and without trailing blanks,
// begins with "WEITER" (the `=` comparison of texts only looks at the length of the right
// side, so "WEITERXY" passes and " WEITER" does not).
bool confirmed(Program& p) {
    formFrame(p);
    p.v.mfrage.set(Value(platform::space(kConfirmLength)));
    sayCentred(p, 8, "WOLLEN SIE WIRKLICH DAS PROGRAMM NEU INITIALISIEREN ?");
    sayCentred(p, 9, "Wenn JA, dann tippen Sie bitte das Wort");
    sayCentred(p, 11, "\"WEITER\"");
    sayCentred(p, 13, "in das Eingabefeld ein.");
    sayCentred(p, 14, "Andernfalls beenden Sie diese Funktion mit <ESC>.");
    winmit(p, WinmitName::ueditieren4, 21);
    platform::GetList form;
    field(p, form, 17, 35, platform::Accessor::of(p.v.mfrage), "mfrage");
    readEntry(p, form);
    return platform::upper(platform::trim(textOf(p.v.mfrage))).starts_with("WEITER");
}

// Closes the current base and leaves the default base "TERV" (created when missing) open
// and empty in the current area.
void emptyDefaultBase(Program& p, const CreateBase& createBase) {
    auto& rt = p.rt;
    platform::dbclosearea(rt);
    p.v.mfdatei.set(Value("TERV"));
    if (!platform::file(rt, "TERV.DBF")) createBase(p, "TERV");
    platform::dbusearea(rt, false, "TERV");
    platform::dbzap(rt);
}

// Saves the default base's head, removes both passwords and blanks the six head lines.
void resetMemoryFiles(Program& p) {
    auto& rt = p.rt;
    p.v.d1kopf.set(Value(kDefaultHead));
    p.v.d1autor.set(Value(""));
    p.v.d1autoradr.set(Value(""));
    platform::msave(rt, "TERV", "d1*");
    platform::msave(rt, "udat", "mf*");
    p.v.m2pass1.set(Value(passwordStore(platform::space(kPassLength))));
    p.v.m2pass2.set(Value(passwordStore(platform::space(kPassLength))));
    savePasswords(p);
    for (int n = 1; n <= 6; ++n) p.v.mfzeile[n].set(Value(platform::space(kLineLength)));
    platform::msave(rt, "udat", "mf*");
}

void initialise(Program& p, const CreateBase& createBase) {
    if (!confirmed(p)) return;
    meldung(p, msg::PleaseWait);
    emptyDefaultBase(p, createBase);
    resetMemoryFiles(p);
    meldung(p, msg::Show, "");
    kopf1(p);
}

// --- item 2: Dateienreorganisation --------------------------------------------------------

void reorganise(Program& p) {
    meldung(p, msg::PleaseWait);
    tind(p);
    meldung(p, msg::Show, "");
}

// --- item 3: Programmdatum ändern ----------------------------------------------------------

platform::Date dayOf(Program& p) {
    const Value& d = p.v.day.get();
    return d.isDate() ? d.date() : platform::Date{};
}

void changeDate(Program& p) {
    formFrame(p);
    say(p, 11, 20, "AKTUELLES DATUM :");
    say(p, 11, 45, platform::dtoc(p.rt, dayOf(p)));
    say(p, 13, 20, "NEUES DATUM :");
    winmit(p, WinmitName::ueditieren, 21);
    platform::GetList form;
    field(p, form, 13, 45, platform::Accessor::of(p.v.day), "day");
    readEntry(p, form);
    p.v.day.set(Value(pruefday(p, dayOf(p))));
    kopf1(p);
}

// --- item 4: Passwörter ändern ---------------------------------------------------------------

// What a password field shows: the mask while a password is set (the stored one, or the one
// just typed), blanks while none is.
Value passwordShown(bool set) { return Value(set ? kPassMask : platform::space(kPassLength)); }

// The entry field of a password at (row, 40): shows the mask or blanks (see the file header)
// and puts what the user typed, if anything, into `typed`. A field left after typing shows
// what the typed text sets.
void passwordField(Program& p, platform::GetList& form, int row, const Var& stored,
                   const char* name, std::optional<std::string>& typed) {
    bool wasSet = passwordSet(stored.get());
    platform::Accessor acc{
        [wasSet, &typed] {
            return passwordShown(typed ? !platform::trim(*typed).empty() : wasSet);
        },
        [&typed](const Value& v) { typed = v.isChar() ? v.str() : ""; }};
    form.aadd(platform::qrget(p.rt, row, 40, std::move(acc), name).standIn());
}

// Stores the typed entry, if any, as the password's stored form, then blanks it. When no
// hash can be made the error handler reports it; skipping it keeps the password as it was.
void storeEntry(Program& p, const Var& stored, std::optional<std::string>& typed) {
    if (!typed) return;
    stored.set(
        platform::guard(p.rt.err, stored.get(), [&typed] { return Value(passwordStore(*typed)); }));
    std::fill(typed->begin(), typed->end(), ' ');
}

void changePasswords(Program& p) {
    formFrame(p);
    std::optional<std::string> typed1, typed2;
    platform::GetList form;
    say(p, 11, 25, "PASSWORT 1 :");
    passwordField(p, form, 11, p.v.m2pass1, "m2pass1", typed1);
    say(p, 13, 25, "PASSWORT 2 :");
    passwordField(p, form, 13, p.v.m2pass2, "m2pass2", typed2);
    winmit(p, WinmitName::ueditieren, 21);
    readEntry(p, form);
    storeEntry(p, p.v.m2pass1, typed1);
    storeEntry(p, p.v.m2pass2, typed2);
    savePasswords(p);
}

// --- item 5: Persönliche Daten ----------------------------------------------------------------

void personalForm(Program& p, platform::GetList& form) {
    clearScreen(p);
    platform::dispbox(p.rt, 1, 1, 23, 78, 2);
    say(p, 2, 14, platform::cp850(u8"Geben Sie bitte hier Ihre gewünschten persönlichen"));
    say(p, 3, 14, platform::cp850(u8"      Daten ein oder übernehmen Sie diese :       "));
    say(p, 4, 2, platform::replicate("-", 76));
    for (int n = 1; n <= 6; ++n) {
        int row = 5 + 3 * (n - 1);
        say(p, row, 5, "Kopfzeile " + std::to_string(n) + " :");
        field(p, form, row + 1, 5, platform::Accessor::of(p.v.mfzeile[n]),
              "mfzeile" + std::to_string(n));
    }
    winmit(p, WinmitName::ueditieren, 23);
}

void personalData(Program& p) {
    std::string screen = platform::savescreen(p.rt, 0, 0, 24, 79);
    platform::GetList form;
    personalForm(p, form);
    readEntry(p, form);
    platform::msave(p.rt, "udat", "mf*");
    platform::restscreen(p.rt, 0, 0, 24, 79, screen);
}

// --- the menu ---------------------------------------------------------------------------------

// Draws the menu screen and returns the chosen item (0 after Esc).
int choose(Program& p) {
    int choice = menuChoice(p, winmitText(WinmitName::oinst), p.menus.ainst);
    p.v.mzunter.set(Value(choice));
    return choice;
}

}  // namespace

void tinst(Program& p, const CreateBase& createBase) {
    for (;;) {
        switch (choose(p)) {
            case 1:
                initialise(p, createBase);
                break;
            case 2:
                reorganise(p);
                break;
            case 3:
                changeDate(p);
                break;
            case 4:
                changePasswords(p);
                break;
            case 5:
                personalData(p);
                break;
            default:
                return;
        }
    }
}

platform::Date pruefday(Program& p, platform::Date pDay) {
    int d = platform::day(pDay), m = platform::month(pDay), j = platform::year(pDay);
    if (j < 2000) j += 100;
    std::string text = platform::ltrim(platform::str(d, 2)) + "." +
                       platform::ltrim(platform::str(m, 2)) + "." +
                       platform::ltrim(platform::str(j, 4));
    return platform::ctod(p.rt, text);
}

}  // namespace frame

// messages — numbered status messages, key bars and window titles. See messages.h for what
// it owns.
//
// Texts are CP850 bytes; German literals go through platform::cp850.
#include "frame/messages.h"

#include <array>

#include "frame/keys.h"
#include "frame/out.h"
#include "frame/state.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

constexpr int kMessageRow = 23;
// The last column inside the foot box's frame: a message never writes beyond it.
constexpr int kMessageEnd = 78;

void clearMessageRow(Program& p) { say(p, kMessageRow, 1, platform::space(78)); }

bool waits(int nr) {
    return nr == msg::OneFieldOnly || nr == msg::NotFound || nr == msg::PrinterNotReady ||
           nr == msg::AccessDenied || nr == msg::IsEmpty || nr == msg::ShowAndWait ||
           nr == msg::NotPresent;
}

// The final text of message `nr` and its column, as `meldung` composes it before showing it:
// the caller's part and the message's own ending, which a message too long for the row keeps
// whole.
struct Composed {
    std::string text;
    int col = 3;
    std::string ending = {};
};

Composed centred(std::string text) {
    int col = center(text);
    return {std::move(text), col};
}

Composed compose(int nr, std::string_view text) {
    using platform::cp850;
    std::string trimmed = platform::trim(text);
    switch (nr) {
        case msg::PleaseWait:
            return {"Bitte warten ... "};
        case msg::OneFieldOnly:
            return {cp850(u8"Bitte nur ein Eingabefeld ausfüllen!")};
        case msg::EnterNewData:
            return centred(">>> Bitte die neuen Daten eingeben <<<");
        case msg::NotFound:
            return {trimmed, 3, " nicht gefunden!"};
        case msg::PrinterNotReady:
            return {"Drucker ist nicht bereit!"};
        case msg::EnterChanges:
            return centred(cp850(u8">>> Bitte die gewünschten Änderungen eingeben <<<"));
        case msg::FileListKeys:
            return centred(cp850(u8">>> <F7>=Dateiliste │ <ESC>=Abbruch <<<"));
        case msg::AccessDenied:
            return {"ZUGRIFF VERWEIGERT!"};
        case msg::IsEmpty:
            return {trimmed, 3, " ist leer!"};
        case msg::NotPresent:
        case msg::AskCreate:
            return {trimmed, 3, " ist nicht vorhanden!"};
        case msg::AskOverwrite:
            return {trimmed, 3, " ist bereits vorhanden!"};
        default:
            return {std::string(text)};
    }
}

// Writes the message at `col` of row 23, inside the frame: when it is too long, the
// caller's part is cut (marked "...") so that the ending, which says what happened and
// which key to press, stays whole; an ending too long by itself is cut at the frame.
void show(Program& p, int col, const std::string& text, const std::string& ending) {
    size_t room = size_t(kMessageEnd + 1 - col);
    std::string line = text + ending;
    if (line.size() > room) {
        size_t keep = ending.size() + 3 < room ? room - ending.size() - 3 : 0;
        line = keep > 0 ? text.substr(0, keep) + "..." + ending : line.substr(0, room);
    }
    say(p, kMessageRow, col, line);
}

// Beeps, shows the text with the Esc hint in colour 3, waits for Esc, clears the row.
void waitForEsc(Program& p, const std::string& text, int col, const std::string& ending = {}) {
    beep(p);
    syscolor(p, colour::Prompt);
    show(p, col, text, ending + " Weiter mit <ESC>.");
    syscolor(p, colour::Normal);
    while (read_key(p) != platform::key::Esc) {
    }
    clearMessageRow(p);
}

// Messages 12 and 13: the question, then J or N (either case) into `mfrage`; every other
// key is ignored and nothing is echoed.
void askJN(Program& p, const Composed& m, int nr) {
    beep(p);
    syscolor(p, colour::Prompt);
    std::string question = platform::cp850(nr == msg::AskOverwrite ? u8" Überschreiben [JN] ? "
                                                                   : u8" Erstellen [JN] ? ");
    show(p, m.col, m.text, m.ending + question);
    syscolor(p, colour::Normal);
    std::string answer;
    while (answer != "J" && answer != "N") {
        int k = platform::inkey(p.rt, 0);
        answer = (k >= 0 && k <= 255) ? platform::upper(platform::chr(k)) : "";
    }
    p.v.mfrage.set(Value(answer));
}

struct WinmitText {
    const char* name;
    const char8_t* text;
};

// The key bars (names beginning with "u") and window titles ("o"); names are compared
// exactly. Title texts keep their leading and trailing blank. ORDER: WinmitName.
constexpr std::array<WinmitText, kWinmitNames> kWinmitTexts{{
    {"usuchmenue", u8"│  <F10>=Aktion  │  <ESC>=Abbruch  │"},
    {"uedit", u8"│Bild o.│Bild u.│<F5>=Druck│<F6>=Weiter│<F9>=Edit│<ESC>=Abbruch│"},
    {"ueditieren", u8"│  <F10>=Speichern  │  <ESC>=Abbruch  │"},
    {"ueditieren2", u8"│ <F1>=Hilfe │ <F10>=Speichern │ <ESC>=Abbruch │"},
    {"ueditieren3", u8"│<F1>=Hilfe│<F3>=Vorher│[<Strg>-][<Alt>-]<F10>=Aktion│<ESC>=Abbruch│"},
    {"ueditieren3b", u8"│<F3>=Vorher│<F9>=Sprung│[<Strg>-][<Alt>-]<F10>=Aktion│<ESC>=Abbruch│"},
    {"ueditieren4", u8"│   <F10>=Aktion   │   <ESC>=Abbruch   │"},
    {"ueditieren5", u8"│ Bild o. │ Bild u. │ <F10>=Speichern │ <ESC>=Abbruch │"},
    {"uabfragen",
     u8"│[<Alt>-]<F1>=Hilfe│[<Alt>-]<F2>=Bemerkung│<F3>=Vorher│<F7>=KBaum│<F10>│<ESC>│"},
    {"utextlesen", u8"│Bild o.=Vorherige Seite│Bild u.=Nächste Seite│<ESC>=Weiter im Programm│"},
    {"ubrowse", u8"│Return Pfeil- u. Bildtasten=Aktion│<ESC>=Abbruch│"},
    {"ubrowsedr", u8"│Return Pfeil- u. Bildtasten=Aktion│<F7>=Druckerliste│<ESC>=Abbruch│"},
    {"ubrowsefo", u8"│Return Pfeil- u. Bildtasten=Aktion│<F7>=Schrift│<ESC>=Abbruch│"},
    {"ohelp", u8" > H I L F E T E X T < "},
    {"ohaupt", u8" > H A U P T M E N Ü < "},
    {"odruck", u8" > DRUCKMENÜ < "},
    {"okonf", u8" > DATEIMENÜ < "},
    {"oimp", u8" > IMPORTMENÜ < "},
    {"oinst", u8" > INSTALLATIONSMENÜ < "},
    {"oloesch", u8" > D A T E N S Ä T Z E   L Ö S C H E N < "},
    {"odruckkonf", u8" > D R U C K E R K O N F I G U R A T I O N < "},
    {"oini", u8" > P R O G R A M M I N I T I A L I S I E R U N G < "},
    {"odalo", u8" > D A T E N B A N K L Ö S C H U N G < "},
    {"opass", u8" > P A S S W O R T E I N G A B E < "},
    {"odatum", u8" > D A T U M S E I N G A B E < "},
    {"odruex", u8" > D R U C K E X E M P L A R E < "},
    {"okopf", u8" > P R O G R A M M K O P F < "},
    {"oeingabe", u8" > DATENSÄTZE BEARBEITEN / NEUEINFÜGEN < "},
}};

// Every entry is filled: a table shorter than WinmitName would leave empty entries.
constexpr bool tableFilled() {
    for (const WinmitText& t : kWinmitTexts)
        if (t.name == nullptr || t.text == nullptr) return false;
    return true;
}
static_assert(tableFilled());

// The text of a table name, or the argument itself when it names no entry.
std::string textOfName(std::string_view s) {
    for (const WinmitText& t : kWinmitTexts)
        if (s == t.name) return platform::cp850(t.text);
    return std::string(s);
}

}  // namespace

std::string winmitText(WinmitName name) { return platform::cp850(kWinmitTexts[size_t(name)].text); }

void meldung(Program& p, int nr, std::string_view text) {
    Composed m = compose(nr, text);
    clearMessageRow(p);
    if (waits(nr))
        waitForEsc(p, m.text, m.col, m.ending);
    else if (nr == msg::AskOverwrite || nr == msg::AskCreate)
        askJN(p, m, nr);
    else
        show(p, m.col, m.text, m.ending);
}

void meldung2(Program& p, int nr, std::string_view text, std::string_view currColor) {
    syscolor(p, colour::Normal);
    clearMessageRow(p);
    if (!waits(nr)) {
        show(p, 3, std::string(text), {});
        return;
    }
    waitForEsc(p, std::string(text), 3);
    platform::setcolor(p.rt, currColor);
}

void winmit(Program& p, std::string_view text, int row, int width) {
    std::string s = textOfName(text);
    bool widthPassed = width >= 0;
    if (!widthPassed) width = 80;
    int col = center(s, width);
    if (row == 21) say(p, 21, 1, platform::replicate(platform::chr(205), 78));
    if (row == 6 && widthPassed) say(p, 6, 2, platform::replicate(platform::chr(205), 44));
    say(p, row, col, s);
}

void winmit(Program& p, WinmitName name, int row, int width) {
    winmit(p, kWinmitTexts[size_t(name)].name, row, width);
}

// A text at least as wide as the width starts at column 0 of the width.
int center(std::string_view text, int width) {
    int n = static_cast<int>(platform::trim(text).size());
    return n < width ? (width - n) / 2 : 0;
}

// A text at least as wide as the width starts at column 0 of the width.
int rechts(std::string_view text, int width) {
    int n = static_cast<int>(platform::trim(text).size());
    return n < width ? width - n : 0;
}

}  // namespace frame

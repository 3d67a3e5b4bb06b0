// memo_help — `memohelp`, the full-screen key help of the memo editor (F1 under `mfunc`):
// the help lines (the editor's own keys on the left, the keys of mfunc on the right) in a
// single frame over the whole screen in colour 2, the lines in colour 3 from column 4, then
// status message 10 waiting for Esc. Part of the memo unit (memo.h).
#include <string>

#include "frame/memo.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "platform/cp850.h"
#include "platform/get.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

// The help lines by screen row; \x18 to \x1B are the arrows of the code page.
struct HelpLine {
    int row;
    const char8_t* text;
};
// clang-format off
constexpr HelpLine kHelp[] = {
    {2, u8"\x18" u8"/Strg+E           Eine Zeile höher    │ F5          Wortumbruch an/aus  "},
    {3, u8"\x19" u8"/Strg+X           Eine Zeile tiefer   │ F6          Scrollen    an/aus  "},
    {4, u8"\x1B" u8"/Strg+S           Ein Zeichen links   │ F7          Import              "},
    {5, u8"\x1A" u8"/Strg+D           Ein Zeichen rechts  │ Strg+F7     Import und anhängen "},
    {6, u8"Strg+\x1B" u8"/Strg+A      Ein Wort links      │ Alt+F7      Import und einfügen "},
    {7, u8"Strg+\x1A" u8"/Strg+F      Ein Wort rechts     │ F8          Export              "},
    {8, u8"Pos1               Zeilenanfang        │ Strg+F8     Export und anhängen "},
    {9, u8"Ende               Zeilenende          │ Alt+F8      Export und einfügen "},
    {10, u8"Strg+Pos1          Fenster oben links  │ "},
    {11, u8"Strg+Ende          Fenster unt. rechts │ Einfg/Alt+I Einfüg./Überschreib."},
    {12, u8"Bild\x18" u8"              Voriges Fenster     │ "},
    {13, u8"Bild\x19" u8"              Nächstes Fenster    │ "},
    {14, u8"Strg+Bild\x18" u8"         Dateianfang         │ "},
    {15, u8"Strg+Bild\x19" u8"         Dateiende           │ "},
    {16, u8"Return             Neue Zeile          │ "},
    {17, u8"Entf               Zeichen löschen     │ "},
    {18, u8"Rückschritt        Zeichen li. löschen │ Texteingabe beenden:"},
    {19, u8"Strg+N             Zeile einfügen      │ "},
    {20, u8"Strg+Y             Zeile löschen       │ ESC/Alt+X   Abbrechen           "},
    {21, u8"Strg+T             Wort rechts löschen │ F10/Alt+W   Sichern und beenden "},
};
// clang-format on

}  // namespace

void memohelp(Program& p) {
    Runtime& rt = p.rt;
    int mrow = platform::row(rt), mcol = platform::col(rt);
    platform::setcursor(rt, 0);
    std::string screen = platform::savescreen(rt, 0, 0, 24, 79);
    std::string alt_col = platform::setcolor(rt);
    syscolor(p, colour::Normal);
    platform::scroll(rt, 0, 0, 24, 79);
    platform::setpos(rt, 0, 0);
    platform::readkill(rt, true);  // the screen is cleared as a whole, pending fields too
    syscolor(p, colour::Frame);
    platform::dispbox(rt, 0, 0, 24, 79, 1);
    syscolor(p, colour::Prompt);
    for (const HelpLine& h : kHelp) say(p, h.row, 4, platform::cp850(h.text));
    meldung(p, msg::ShowAndWait, "");
    platform::setcolor(rt, alt_col);
    platform::restscreen(rt, 0, 0, 24, 79, screen);
    platform::setcursor(rt, 1);
    platform::setpos(rt, mrow, mcol);
}

}  // namespace frame

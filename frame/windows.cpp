// windows — the recurring screens and the framed windows with drop shadows. See windows.h
// for what it owns.
//
// A drop shadow of a frame (t, l)-(b, r) is column r+1 from row t+1 to b+1 and row b+1 from
// column l+1 to r, written as code 255 (a blank glyph).
#include "frame/windows.h"

#include <algorithm>

#include "frame/basename.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

// Clears a region in the current colour and puts the cursor at its top-left corner.
void clearRegion(Program& p, int t, int l, int b, int r) {
    platform::scroll(p.rt, t, l, b, r);
    platform::setpos(p.rt, t, l);
}

// The program date in the date format; "" while `day` holds no date.
std::string dayText(Program& p) {
    const Value& day = p.v.day.get();
    return day.isDate() ? platform::dtoc(p.rt, day.date()) : std::string();
}

// The shadow cells of a window in the current colour: a column right of it, one row lower,
// and a row below it, one column further right.
void shadow(Program& p, int t, int l, int b, int r) {
    const std::string blank = platform::chr(255);
    for (int ii = t + 1; ii <= b + 1; ++ii) say(p, ii, r + 1, blank);
    say(p, b + 1, l + 1, platform::replicate(blank, r - l));
}

// The shadow in colour 7, then the colour that was current before.
void shadowInColour7(Program& p, int t, int l, int b, int r) {
    std::string altCol = platform::setcolor(p.rt);
    syscolor(p, colour::Shadow);
    shadow(p, t, l, b, r);
    platform::setcolor(p.rt, altCol);
}

// The key hint of a pick-list window, written on its bottom frame line between the corners
// (`width` columns): in full where it fits, else without the arrows, else cut, so that it
// never runs over the frame's corner.
std::string hint(Program& p, int width) {
    std::string enter = platform::chr(180) + textOf(p.v.mreturn);
    std::string full = enter + platform::cp850(u8"│Pfeile│<ESC>├");
    if (full.size() <= size_t(width)) return full;
    return platform::left(enter + platform::cp850(u8"│<ESC>├"), width);
}

}  // namespace

void mainw(Program& p) {
    say(p, 0, 0, platform::space(80));
    clearRegion(p, 6, 0, 21, 79);
    platform::dispbox(p.rt, 6, 0, 21, 46, 2);
    helpw(p);
}

void helpw(Program& p) {
    using platform::cp850;
    platform::dispbox(p.rt, 6, 48, 21, 79, 2);
    say(p, 6, 57, " > BENUTZUNG < ");
    say(p, 8, 50, "Der  Balken  steht auf  der");
    say(p, 9, 50, "ersten Position.");
    say(p, 10, 50, "Benutzen Sie die Pfeiltasten,");
    say(p, 11, 50, "um eine andere Funktion zu");
    say(p, 12, 50, cp850(u8"wählen."));
    say(p, 14, 50, "Wenn der Balken auf dem ge-");
    say(p, 15, 50, cp850(u8"wünschten  Menüpunkt  steht,"));
    say(p, 16, 50, "dann  aktivieren Sie diesen");
    say(p, 17, 50, "mittels " + textOf(p.v.mreturn) + ".");
    say(p, 18, 50, "Mit <ESC> verlassen Sie das");
    say(p, 19, 50, cp850(u8"aktuelle Menü."));
}

void workw(Program& p) {
    clearRegion(p, 6, 0, 21, 79);
    platform::dispbox(p.rt, 6, 0, 21, 79, 2);
    winmit(p, p.mlo ? WinmitName::oloesch : WinmitName::oeingabe, 6);
    winmit(p, WinmitName::usuchmenue, 21);
}

void workw2(Program& p) {
    const std::string bar = platform::chr(179);
    clearRegion(p, 0, 0, 21, 79);
    platform::dispbox(p.rt, 1, 0, 3, 79, 2);
    say(p, 1, 4, bar + " " + currentBaseName(p) + " " + bar);
    say(p, 1, 64, bar + " " + dayText(p) + " " + bar);
    winmit(p, platform::alltrim(textOf(p.v.d1kopf)), 2);
    platform::dispbox(p.rt, 4, 0, 21, 79, 2);
}

bool w_schat(Program& p, int t, int l, int b, int r, bool first) {
    if (!first) {
        // Closing without an opening before (scr_buff still false) leaves the screen alone.
        const Value& saved = p.v.scr_buff.get();
        if (saved.isChar()) platform::restscreen(p.rt, t, l, b + 1, r + 1, saved.str());
        return true;
    }
    p.v.scr_buff.set(Value(platform::savescreen(p.rt, t, l, b + 1, r + 1)));
    syscolor(p, colour::PickList);
    clearRegion(p, t, l, b, r);
    platform::dispbox(p.rt, t, l, b, r, 1);
    say(p, b, l + 1, hint(p, r - l - 1));
    syscolor(p, colour::Normal);
    shadowInColour7(p, t, l, b, r);
    return true;
}

bool to_schat(Program& p, int t, int l, int b, int r, bool first) {
    if (!first) {
        shadow(p, t, l, b, r);
        return true;
    }
    clearRegion(p, t, l, b, r);
    platform::dispbox(p.rt, t, l, b, r, 1);
    shadowInColour7(p, t, l, b, r);
    return true;
}

void dtsystem(Program& p) {
    say(p, 0, 0, "Tag: " + dayText(p) + ", Zeit: " + platform::time(p.rt));
    platform::inkey(p.rt, 2);
    say(p, 0, 0, platform::space(80));
}

std::string pad(std::string_view s, int n) {
    return platform::left(std::string(s) + platform::space(n), n);
}

}  // namespace frame

// state — `init`, the colours, the module set-up and `fertig`. See state.h for what it owns.
//
// The graphic-mode steps of the module set-up (frame strings of the global settings array,
// the settings of the graphic mode, its default font) have no effect in terminal mode, the
// only mode this program runs in, and are left out.
#include "frame/state.h"

#include <iterator>

#include "frame/keys.h"
#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/setting.h"

namespace frame {

using platform::Set;

namespace {

// ORDER: rows follow the colour numbers 1 to 11; colour 12 is never assigned.
struct ColourRow {
    const char* colour;
    const char* mono;
};
constexpr ColourRow kColours[] = {
    {"W+/B,N/W,B", ""},              // 1 normal
    {"N/W", "I"},                    // 2 frames and boxes, help window
    {"G+/B,N/W,B", "W+"},            // 3 prompts and waiting messages
    {"W+/B,,,,W+/B", "W,,,,W"},      // 4 menus
    {"N/G,W+/R,,,B+/G", "W+,,,,W"},  // 5 pick lists
    {"W+/B, B/B, X", "W+/N, X"},     // 6 password entry (hidden text)
    {"N/N", "N/N"},                  // 7 drop shadows
    {"W+/N", "W+/N"},                // 8 memo editor status
    {"N/BG,BG/N,,,N/BG", ""},        // 9 question window
    {"GR+/RB,RB/GR+,,,GR+/RB", ""},  // 10 yes-answer window
    {"N/RB,RB/N,,,N/RB", ""},        // 11 no-answer window
};
static_assert(std::size(kColours) == 11);

bool holds(const std::string& param, const char* sw) {
    return platform::upper(param).find(sw) != std::string::npos;
}

// Whether init uses the colour scheme: from the argument holding "/C" or "/M" and the kind
// of display.
bool colourSchemeChosen(Program& p, const std::string& param1, std::string param2) {
    if (holds(param1, "/C") || holds(param1, "/M")) param2 = param1;
    return (platform::iscolor(p.rt) || holds(param2, "/C")) && !holds(param2, "/M");
}

// The settings init makes for the whole run.
void initSettings(Program& p) {
    platform::set_(p.rt, Set::Decimals, Value(0));
    platform::set_(p.rt, Set::DelimiterChars, Value("[]"));
    platform::set_(p.rt, Set::DeletedHidden, Value("ON"));
    platform::set_(p.rt, Set::DateFormat, Value(p.rt.set.century ? "dd.mm.yyyy" : "dd.mm.yy"));
    platform::setcursor(p.rt, 0);
}

}  // namespace

const char* colorTable(int n, bool colourScheme) {
    if (n < 1 || n > 11) return nullptr;
    return colourScheme ? kColours[n - 1].colour : kColours[n - 1].mono;
}

// The module set-up common to every module. These four settings are written here only and
// nothing changes them later, so running it once at start-up keeps them for the whole run.
static void preamble(Program& p) {
    platform::Settings& s = p.rt.set;
    platform::set_(p.rt, Set::OpenErrorReport, Value("OFF"));
    s.lowerfiles = true;
    s.pathlower = true;
    s.translext = true;
}

void tsh_preamble(Program& p) {
    preamble(p);
    platform::Settings& s = p.rt.set;
    if (platform::year(platform::date(p.rt)) >= 2000) platform::set_(p.rt, Set::Epoch, Value(1951));
    s.memcompat = true;
    platform::set_(p.rt, Set::Ansi, Value(false));
    platform::set_(p.rt, Set::DateFormat, Value(s.century ? "dd.mm.yyyy" : "dd.mm.yy"));
    s.century = false;
    platform::set_(p.rt, Set::DeletedHidden, Value("OFF"));
}

void init(Program& p, std::string param1, std::string param2) {
    declarePublics(p, PublicSet::Init);
    bool colour = colourSchemeChosen(p, param1, std::move(param2));
    for (int n = 1; n <= 11; ++n) p.v.color[n].set(Value(colorTable(n, colour)));
    syscolor(p, colour::Normal);
    p.v.mhelp.set(Value(false));
    p.v.mreturn.set(Value("<" + platform::chr(196) + platform::chr(217)));
    p.v.day.set(Value(platform::date(p.rt)));
    p.v.bframe.set(Value(std::string(platform::kFrameDouble)));
    initSettings(p);
    platform::setkey(p.rt, platform::key::F1, {});
    platform::setkey(p.rt, platform::key::F10, keyProc(p, fertig));
}

int syscolor(Program& p, int n) {
    if (n < 1 || n > 12) return 0;
    const Value& c = p.v.color[n].get();
    if (c.isChar()) platform::setcolor(p.rt, c.str());
    return 0;
}

void fertig(Program& p) {
    // __keyboard
    platform::keyboard(p.rt, std::string(1, char(platform::key::CtrlW)));
}

}  // namespace frame

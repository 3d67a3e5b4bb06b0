// kopf1 — `kopf1` and `clearScreen`. See kopf1.h for what this unit owns.
#include "frame/kopf1.h"

#include "frame/basename.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

constexpr const char* kBar = "\xB3";  // single vertical line, code 179

}  // namespace

// Blanks rows 0-24 and columns 0-79, puts the cursor home, and drops any pending entry fields.
void clearScreen(Program& p) {
    platform::scroll(p.rt, 0, 0, 24, 79);
    platform::setpos(p.rt, 0, 0);
    platform::readkill(p.rt, true);
}

std::string rightsNotice(int year) {
    return "(C) 1991-" + std::to_string(year) + " TERVAN-Entwickler";
}

// Frames rows 1-5 and 22-24, then writes the base name and the date into the top border; a `day`
// that holds no date leaves the date blank.
void kopf1(Program& p) {
    auto& rt = p.rt;
    clearScreen(p);
    platform::dispbox(rt, 1, 0, 5, 79, 2);
    platform::dispbox(rt, 22, 0, 24, 79, 2);
    say(p, 1, 4, std::string(kBar) + " " + currentBaseName(p) + " " + kBar);
    const auto& day = p.v.day.get();
    std::string date = day.isDate() ? platform::dtoc(rt, day.date()) : std::string();
    say(p, 1, 64, std::string(kBar) + " " + date + " " + kBar);
    winmit(p, platform::alltrim(textOf(p.v.d1kopf)), 2);
    winmit(p, "Eine Expertensystem-Anwendungs-Shell. Version " + textOf(p.v.mversion) + ".", 3);
    // The notice's closing year is read from the runtime clock each time the header is drawn.
    winmit(p, rightsNotice(rt.clock().now().year), 4);
}

}  // namespace frame

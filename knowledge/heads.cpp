// heads — `kopf1` and `kopf2`. See heads.h for what this unit owns.
#include "knowledge/heads.h"

#include "frame/messages.h"
#include "frame/out.h"
#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/screen_ops.h"

namespace knowledge {

namespace {

constexpr const char* kBar = "\xB3";  // single vertical line, code 179

int number(const platform::Var& v) {
    const auto& val = v.get();
    return val.isNumber() ? int(val.number()) : 0;
}

}  // namespace

void clearScreen(Program& p) {
    platform::scroll(p.rt, 0, 0, 24, 79);
    platform::setpos(p.rt, 0, 0);
    platform::readkill(p.rt, true);
}

std::string rightsNotice(int year) {
    return "(C) 1991-" + std::to_string(year) + " TERVAN-Entwickler";
}

void kopf1(Program& p) {
    auto& rt = p.rt;
    clearScreen(p);
    platform::dispbox(rt, 1, 0, 5, 79, 2);
    platform::dispbox(rt, 22, 0, 24, 79, 2);
    frame::say(p, 1, 4, std::string(kBar) + " " + frame::textOf(p.v.mfdatei) + " " + kBar);
    const auto& day = p.v.day.get();
    std::string date = day.isDate() ? platform::dtoc(rt, day.date()) : std::string();
    frame::say(p, 1, 64, std::string(kBar) + " " + date + " " + kBar);
    frame::winmit(p, platform::alltrim(frame::textOf(p.v.d1kopf)), 2);
    frame::winmit(
        p, "Eine Expertensystem-Anwendungs-Shell. Version " + frame::textOf(p.v.mversion) + ".", 3);
    frame::winmit(p, rightsNotice(rt.clock().now().year), 4);
}

void kopf2(Program& p) {
    frame::say(p, 3, 1, platform::replicate("\xCD", 78));
    int depth = number(p.v.mt_nr);
    if (depth <= 1) return;
    frame::say(p, 3, 4, std::string(kBar) + " ");
    int shown = depth > 10 ? 9 : depth - 1;
    for (int i = 0; i < shown && i < int(p.mt_dbf.size()); ++i)
        platform::devout(p.rt, p.mt_dbf[size_t(i)] + "->");
    platform::devout(p.rt, frame::textOf(p.v.mtdatei));
    if (depth > 10) platform::devout(p.rt, "-> ...");
    platform::devout(p.rt, std::string(" ") + kBar);
}

}  // namespace knowledge

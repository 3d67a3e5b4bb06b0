// heads — `kopf2`. See heads.h for what this unit owns.
#include "knowledge/heads.h"

#include <string>

#include "frame/out.h"
#include "platform/funcs.h"
#include "platform/screen_ops.h"

namespace knowledge {

namespace {

constexpr const char* kBar = "\xB3";  // single vertical line, code 179

}  // namespace

void kopf2(Program& p) {
    frame::say(p, 3, 1, platform::replicate("\xCD", 78));
    int depth = int(p.v.mt_nr.get().numberOr());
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

// kblinks — record links of a knowledge base (see kblinks.h).
#include "frame/kblinks.h"

#include <cmath>
#include <string_view>

#include "platform/funcs.h"
#include "platform/workarea.h"

namespace frame {

using platform::Value;

const std::vector<const char*>& recordLinkFields() {
    static const std::vector<const char*> fields = {"AUSVJA", "AUSVNEIN", "NVJA",   "NVNEIN",
                                                    "NSJA",   "NSNEIN",   "AUSSJA", "AUSSNEIN"};
    return fields;
}

long Renumbering::operator()(double old) const {
    if (old < 1 || old > double(to_.size()) || old != std::floor(old)) return 0;
    return to_[size_t(old) - 1];
}

namespace {

// The jump traces name a record of this base only while AUSSKB names no other base.
bool tracesElsewhere(platform::Runtime& rt) {
    return platform::fieldpos(rt, "AUSSKB") > 0 &&
           !platform::empty(platform::fieldget(rt, "AUSSKB"));
}

bool isTrace(std::string_view field) { return field.starts_with("AUSS"); }

}  // namespace

int mapRecordLinks(platform::Runtime& rt, const Renumbering& to) {
    int lost = 0;
    bool elsewhere = tracesElsewhere(rt);
    for (const char* f : recordLinkFields()) {
        if (platform::fieldpos(rt, f) == 0 || (elsewhere && isTrace(f))) continue;
        double link = platform::fieldget(rt, f).numberOr();
        if (link == 0) continue;
        long now = to(link);
        if (now == 0) ++lost;
        if (now != link) platform::fieldput(rt, f, Value(double(now)));
    }
    return lost;
}

}  // namespace frame

// kblinks — record links of a knowledge base (see kblinks.h).
#include "frame/kblinks.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/digits.h"
#include "platform/funcs.h"
#include "platform/workarea.h"

namespace frame {

using platform::Value;

const std::vector<const char*>& recordLinkFields() {
    static const std::vector<const char*> fields = {"AUSVJA", "AUSVNEIN", "NVJA",   "NVNEIN",
                                                    "NSJA",   "NSNEIN",   "AUSSJA", "AUSSNEIN"};
    return fields;
}

NewNumber appendedBehind(long held, long records, platform::dbf::Renumbering left) {
    return [held, records, left = std::move(left)](uint32_t old) -> uint32_t {
        uint32_t kept = old <= uint32_t(records) ? left.newNumber(old) : 0;
        return kept == 0 ? 0 : uint32_t(held) + kept;
    };
}

namespace {

// The jump traces name a record of this base only while AUSSKB names no other base.
bool tracesElsewhere(platform::Runtime& rt) {
    return platform::fieldpos(rt, "AUSSKB") > 0 &&
           !platform::empty(platform::fieldget(rt, "AUSSKB"));
}

bool isTrace(std::string_view field) { return field.starts_with("AUSS"); }

// The record number a link holds; 0 when it holds none (0, negative, not whole, or beyond
// any record number).
uint32_t recordNumber(double link) {
    return link >= 1 && link <= UINT32_MAX && link == std::floor(link) ? uint32_t(link) : 0;
}

}  // namespace

int mapRecordLinks(platform::Runtime& rt, const NewNumber& newNumber) {
    int lost = 0;
    bool elsewhere = tracesElsewhere(rt);
    for (const char* f : recordLinkFields()) {
        if (platform::fieldpos(rt, f) == 0 || (elsewhere && isTrace(f))) continue;
        double link = platform::fieldget(rt, f).numberOr();
        if (link == 0) continue;
        uint32_t old = recordNumber(link);
        double now = old == 0 ? 0 : newNumber(old);
        if (now == 0) ++lost;
        if (now != link) platform::fieldput(rt, f, Value(now));
    }
    return lost;
}

namespace dbf = platform::dbf;

namespace {

const dbf::Field* named(const std::vector<dbf::Field>& fields, std::string_view name) {
    for (const auto& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// The record number a link field holds; 0 when it holds none (blank, 0, not whole,
// negative, beyond any record number, or not a number at all). Read in place, without a
// value per field.
uint32_t linkIn(const dbf::Field& f, const char* record) {
    double v = 0;
    return dbf::readNumber(record + f.offset, f.len, v) ? recordNumber(v) : 0;
}

}  // namespace

KbLinks::KbLinks(const std::vector<dbf::Field>& fields) {
    const dbf::Field* otherBase = named(fields, "AUSSKB");
    for (const char* name : recordLinkFields()) {
        const dbf::Field* f = named(fields, name);
        if (!f || f->type != 'N') continue;
        if (!isTrace(name)) links_.push_back({*f});
        else if (otherBase) links_.push_back({*f, otherBase->offset, otherBase->len});
    }
}

int KbLinks::relink(char* record, const NewNumber& newNumber) const {
    int lost = 0;
    int noOtherBase = -1;  // whether AUSSKB is blank: read once, for the first trace link
    for (const Link& l : links_) {
        const dbf::Field& f = l.field;
        if (l.baseOffset >= 0) {
            if (noOtherBase < 0) noOtherBase = dbf::spacesOnly(record + l.baseOffset, l.baseLen);
            if (!noOtherBase) continue;
        }
        uint32_t old = linkIn(f, record);
        if (old == 0) continue;
        uint32_t now = newNumber(old);
        if (now == old) continue;
        lost += now == 0;
        dbf::encode(f, platform::Value(double(now)), record + f.offset, {});
    }
    return lost;
}

}  // namespace frame

// kblinks — record links of a knowledge base (see kblinks.h).
#include "frame/kblinks.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/digits.h"
#include "platform/funcs.h"

namespace frame {

using platform::Value;
namespace dbf = platform::dbf;

const std::vector<const char*>& recordLinkFields() {
    static const std::vector<const char*> fields = {"AUSVJA", "AUSVNEIN", "NVJA",   "NVNEIN",
                                                    "NSJA",   "NSNEIN",   "AUSSJA", "AUSSNEIN"};
    return fields;
}

uint32_t renumberedOne(uint32_t old, long held, long records, const dbf::Renumbering& left) {
    uint32_t kept = old <= uint32_t(records) ? left.newNumber(old) : 0;
    return kept == 0 ? 0 : uint32_t(held) + kept;
}

NewNumber renumbered(long held, long records, dbf::Renumbering left) {
    return [held, records, left = std::move(left)](uint32_t old) {
        return renumberedOne(old, held, records, left);
    };
}

namespace {

// The branch flags, in the order of KbLinks' flags, and where the branch links are among
// recordLinkFields.
enum Flag { kVerzJa, kVerzNein, kJaOk, kNeinOk };
const char* const kFlagFields[] = {"VERZJA", "VERZNEIN", "JAOK", "NEINOK"};
constexpr size_t kNvJa = 2, kNvNein = 3;

bool isTrace(std::string_view field) { return field.starts_with("AUSS"); }

// The record number a link holds; 0 when it holds none (0, negative, not whole, or beyond
// any record number).
uint32_t recordNumber(double link) {
    return link >= 1 && link <= UINT32_MAX && link == std::floor(link) ? uint32_t(link) : 0;
}

// A branch whose link became 0 leads nowhere: it is switched off as the editor switches a
// branch off, and a question left with neither branch has both settled.
template <class Record>
void switchOff(Record& r, bool yes, bool no) {
    if (yes) r.setFlag(kVerzJa, false);
    if (no) r.setFlag(kVerzNein, false);
    if (r.flag(kVerzJa) || r.flag(kVerzNein)) return;
    r.setFlag(kJaOk, true);
    r.setFlag(kNeinOk, true);
}

// The rule, on one record however it is held: `Record` reads a link (nullopt when the table
// lacks it or it holds no number) and a branch flag, and writes them.
template <class Record>
int moveLinks(Record& r, const NewNumber& newNumber) {
    int lost = 0;
    bool yesOff = false, noOff = false;
    const auto& names = recordLinkFields();
    for (size_t i = 0; i < names.size(); ++i) {
        if (isTrace(names[i]) && !r.tracesHere()) continue;
        std::optional<double> link = r.link(i);
        if (!link || *link == 0) continue;
        uint32_t old = recordNumber(*link);
        uint32_t now = old == 0 ? 0 : newNumber(old);
        if (now == *link) continue;
        r.setLink(i, now);
        if (now != 0) continue;
        ++lost;
        yesOff = yesOff || i == kNvJa;
        noOff = noOff || i == kNvNein;
    }
    if (yesOff || noOff) switchOff(r, yesOff, noOff);
    return lost;
}

// The current record of the current area; its links read from the record area `from` stands
// on when `from` is not 0.
class AreaRecord {
  public:
    AreaRecord(platform::Runtime& rt, int from) : rt_(rt), from_(from) {}
    bool tracesHere() {
        if (traces_ < 0)
            traces_ = platform::fieldpos(rt_, "AUSSKB") == 0 ||
                      platform::empty(platform::fieldget(rt_, "AUSSKB"));
        return traces_;
    }
    std::optional<double> link(size_t i) {
        const char* name = recordLinkFields()[i];
        int here = platform::select(rt_);
        if (from_) platform::dbselectarea(rt_, from_);
        std::optional<double> link;
        if (platform::fieldpos(rt_, name) > 0) {
            Value v = platform::fieldget(rt_, name);
            if (v.isNumber()) link = v.number();
        }
        platform::dbselectarea(rt_, here);
        return link;
    }
    void setLink(size_t i, uint32_t now) {
        platform::fieldput(rt_, recordLinkFields()[i], Value(double(now)));
    }
    bool flag(Flag f) {
        return platform::fieldpos(rt_, kFlagFields[f]) > 0 &&
               platform::fieldget(rt_, kFlagFields[f]).logicalOr();
    }
    void setFlag(Flag f, bool on) {
        if (platform::fieldpos(rt_, kFlagFields[f]) > 0)
            platform::fieldput(rt_, kFlagFields[f], Value(on));
    }

  private:
    platform::Runtime& rt_;
    int from_;
    int traces_ = -1;  // whether AUSSKB is blank: read once, for the first trace link
};

// A record's bytes in the layout KbLinks found.
class RecordBytes {
  public:
    using Slot = std::optional<dbf::Field>;
    RecordBytes(char* record, const std::vector<Slot>& links, const std::vector<Slot>& flags,
                const Slot& otherBase)
        : rec_(record), links_(links), flags_(flags), otherBase_(otherBase) {}
    bool tracesHere() {
        if (traces_ < 0)
            traces_ = !otherBase_ || dbf::spacesOnly(rec_ + otherBase_->offset, otherBase_->len);
        return traces_;
    }
    std::optional<double> link(size_t i) {
        double v = 0;
        const Slot& f = links_[i];
        if (!f || !dbf::readNumber(rec_ + f->offset, f->len, v)) return std::nullopt;
        return v;
    }
    void setLink(size_t i, uint32_t now) {
        const dbf::Field& f = *links_[i];
        dbf::encode(f, Value(double(now)), rec_ + f.offset, {});
    }
    bool flag(Flag f) { return flags_[f] && dbf::logicalTrue(rec_[flags_[f]->offset]); }
    void setFlag(Flag f, bool on) {
        if (flags_[f]) rec_[flags_[f]->offset] = on ? 'T' : 'F';
    }

  private:
    char* rec_;
    const std::vector<Slot>& links_;
    const std::vector<Slot>& flags_;
    const Slot& otherBase_;
    int traces_ = -1;
};

std::optional<dbf::Field> named(const std::vector<dbf::Field>& fields, std::string_view name,
                                char type) {
    for (const auto& f : fields) {
        if (f.name == name) return f.type == type ? std::optional<dbf::Field>(f) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int mapRecordLinks(platform::Runtime& rt, const NewNumber& newNumber, int from) {
    AreaRecord r(rt, from);
    return moveLinks(r, newNumber);
}

KbLinks::KbLinks(const std::vector<dbf::Field>& fields) {
    for (const char* name : recordLinkFields()) links_.push_back(named(fields, name, 'N'));
    for (const char* name : kFlagFields) flags_.push_back(named(fields, name, 'L'));
    otherBase_ = named(fields, "AUSSKB", 'C');
}

int KbLinks::relink(char* record, const NewNumber& newNumber) const {
    RecordBytes r(record, links_, flags_, otherBase_);
    return moveLinks(r, newNumber);
}

platform::Relink relinkKept(long records, int& lost) {
    struct Layout {
        std::optional<KbLinks> links;
        NewNumber to;
    };
    auto layout = std::make_shared<Layout>();
    return [layout, records, &lost](const std::vector<dbf::Field>& fields, char* record,
                                    const dbf::Renumbering& map) {
        if (!layout->links) {  // one layout and one renumbering for all records of a copy
            layout->links.emplace(fields);
            // The copy's map lives as long as the copy, so it is read where it is, not
            // copied: a million records' numbers are held once.
            layout->to = [records, &map](uint32_t old) {
                return renumberedOne(old, 0, records, map);
            };
        }
        lost += layout->links->relink(record, layout->to);
    };
}

}  // namespace frame

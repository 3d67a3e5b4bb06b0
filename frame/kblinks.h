// kblinks — the record links of a knowledge base and their mapping when records move.
//
// Owns: which fields of a knowledge base hold the number of another record of the same base
// (the branches NVJA, NVNEIN, the back links AUSVJA, AUSVNEIN, the record jumps NSJA, NSNEIN,
// and the consultation's jump traces AUSSJA, AUSSNEIN while AUSSKB names no other base), and
// rewriting them through a renumbering (platform dbf's, of a rewrite that leaves records
// out): an append behind the records a base held before (through a work area,
// `appendedBehind` and `mapRecordLinks`), a pack that drops the records marked deleted (on
// the record's bytes while the reorganisation writes them, `KbLinks`). A link to a record
// that is gone becomes 0. Marks (MARK, MA_JA, MA_NEIN) and jumps into other bases (KB_JA,
// KB_NEIN) name no record number and are never touched.
// Does not own: the table's field list (knowledge/kbtable), when records move (the append of
// knowledge/kbfiles, the reorganisation of frame/tind). It lives in frame because the
// reorganisation, which packs the base, is here.
// Calls below: platform workarea (fieldpos, fieldget, fieldput), dbf (the field codec), digits (a
// blank field read a word at a time), funcs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dbf.h"
#include "platform/runtime.h"

namespace frame {

// The numeric fields that hold a record number of the same base, in the table's order.
// AUSSJA and AUSSNEIN count only while AUSSKB of the record is blank (see mapRecordLinks).
const std::vector<const char*>& recordLinkFields();

// The new number of an old record number; 0 when that record is gone.
using NewNumber = std::function<uint32_t(uint32_t)>;

// Where the records of a table of `records` records go when appended behind `held` others,
// without those that `left` leaves out: old record n gets held + its number among the kept
// ones; 0 for a record left out, for 0 and for a number beyond the table.
NewNumber appendedBehind(long held, long records, platform::dbf::Renumbering left);

// Rewrites the links of the current record of the current area: each non-zero link becomes
// the new number of the record it named, and 0 when it names no record (below 1, not whole).
// Fields the table lacks are skipped. Returns how many non-zero links became 0 (they named
// a dropped record, or no record).
int mapRecordLinks(platform::Runtime& rt, const NewNumber& newNumber);

// The link fields of one table layout, found once, for many records of it.
class KbLinks {
  public:
    explicit KbLinks(const std::vector<platform::dbf::Field>& fields);

    // Gives every non-zero link of the record (its bytes in this layout) the number
    // `newNumber` returns for it; 0 from `newNumber` means the record is gone, and the link
    // becomes 0. Bytes that hold no whole record number are left as they are (reading the
    // question reports them). Returns how many links became 0.
    int relink(char* record, const NewNumber& newNumber) const;

  private:
    struct Link {
        platform::dbf::Field field;
        int baseOffset = -1, baseLen = 0;  // AUSSKB for AUSSJA/AUSSNEIN: a link only when blank
    };
    std::vector<Link> links_;
};

}  // namespace frame

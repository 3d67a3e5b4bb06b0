// kblinks — the record links of a knowledge base and the one rule by which they move with
// their records.
//
// Owns: which fields of a knowledge base hold the number of another record of the same base
// (the branches NVJA, NVNEIN, the back links AUSVJA, AUSVNEIN, the record jumps NSJA, NSNEIN,
// and the consultation's jump traces AUSSJA, AUSSNEIN while AUSSKB names no other base), and
// the rule that rewrites them when records move: a link that names a live record gets that
// record's new number, every other non-zero value (a record left out, a number past the last
// record, below 1 or not whole) becomes 0, and a branch whose link became 0 is switched off
// as the editor switches it off. The rule runs on an append behind the records a base held
// before (through a work area, `renumbered` and `mapRecordLinks`) and on the pack, rewrite
// and copy that leave the deleted records out (on the record's bytes as they are written,
// `KbLinks`, `relinkKept`). Marks (MARK, MA_JA, MA_NEIN) and jumps into other bases (KB_JA,
// KB_NEIN) name no record number and are never touched.
// Does not own: the table's field list (knowledge/kbtable), when records move (the append of
// knowledge/kbfiles, the reorganisation of frame/tind). It lives in frame because the
// reorganisation, which packs the base, is here.
// Calls below: platform workarea (fieldpos, fieldget, fieldput), dbf (the field codec), digits (a
// blank field read a word at a time), funcs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dbf.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

namespace frame {

// The numeric fields that hold a record number of the same base, in the table's order.
// AUSSJA and AUSSNEIN count only while AUSSKB of the record is blank (or the table has none).
const std::vector<const char*>& recordLinkFields();

// The new number of an old record number; 0 when that record is gone.
using NewNumber = std::function<uint32_t(uint32_t)>;

// Where the records of a table of `records` records go when those `left` names are left out
// and the others follow `held` records (0 for a pack or a copy): old record n gets held + its
// number among the kept ones; 0 for a record left out, for 0 and for a number past the table.
NewNumber renumbered(long held, long records, platform::dbf::Renumbering left);

// The same rule for one number, the records left out read where they are.
uint32_t renumberedOne(uint32_t old, long held, long records,
                       const platform::dbf::Renumbering& left);

// Moves the links of the current record of the current area by the rule (see above), the new
// numbers from `newNumber`. With `from` (a work area) the old links are read from the record
// that area stands on: the record this one was copied from, whose values the copy may have
// rounded to the field. Fields the table lacks are skipped. Returns how many non-zero links
// became 0.
int mapRecordLinks(platform::Runtime& rt, const NewNumber& newNumber, int from = 0);

// The link and branch fields of one table layout, found once, for many records of it.
class KbLinks {
  public:
    explicit KbLinks(const std::vector<platform::dbf::Field>& fields);

    // Moves the links of the record (its bytes in this layout) by the rule, the new numbers
    // from `newNumber`. Bytes that hold no number at all are left as they are (reading the
    // question reports them). Returns how many links became 0.
    int relink(char* record, const NewNumber& newNumber) const;

  private:
    using Slot = std::optional<platform::dbf::Field>;  // empty: the layout has no such field
    std::vector<Slot> links_;                          // in the order of recordLinkFields
    std::vector<Slot> flags_;                          // VERZJA, VERZNEIN, JAOK, NEINOK
    Slot otherBase_;                                   // AUSSKB
};

// The relink of a pack, rewrite or copy of a base of `records` records that leaves the
// records marked deleted out: each record kept gets its links moved by the rule; `lost`
// (which must outlive the copy) counts the links that became 0.
platform::Relink relinkKept(long records, int& lost);

}  // namespace frame

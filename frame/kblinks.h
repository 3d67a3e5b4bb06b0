// kblinks — the fields of a knowledge-base record that hold record numbers of the same base,
// and giving them new numbers when the records of the base are renumbered.
//
// Owns: which fields are such links (the branches NVJA/NVNEIN, the parents AUSVJA/AUSVNEIN,
// the jumps NSJA/NSNEIN, and the consultation's AUSSJA/AUSSNEIN while AUSSKB names no other
// base), and the rule that a link to a record that is gone becomes 0.
// Does not own: when records are renumbered (the reorganisation packs, the append adds the
// records of another base), marks and jumps into other bases (they name no record number and
// stay as they are), reading or writing tables (platform workarea and dbf).
// Calls below: platform dbf (the field codec).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dbf.h"

namespace frame {

// The link fields of one table layout, found once, for many records of it.
class KbLinks {
  public:
    explicit KbLinks(const std::vector<platform::dbf::Field>& fields);

    // Gives every non-zero link of the record (its bytes in this layout) the number
    // `newNumber` returns for it; 0 from `newNumber` means the record is gone, and the link
    // becomes 0. Bytes that hold no whole record number are left as they are (reading the
    // question reports them). Returns how many links became 0.
    int relink(char* record, const std::function<uint32_t(uint32_t)>& newNumber) const;

  private:
    struct Link {
        platform::dbf::Field field;
        int baseOffset = -1, baseLen = 0;  // AUSSKB for AUSSJA/AUSSNEIN: a link only when blank
    };
    std::vector<Link> links_;
};

}  // namespace frame

// paged_file — a file through one window of memory with one held byte; see paged_file.h.
#include "platform/paged_file.h"

#include <algorithm>
#include <cstring>

namespace platform {

PagedFile::PagedFile(DiskFile f) : f_(std::move(f)) { size_ = f_.size(); }

void PagedFile::read(uint64_t off, void* dst, size_t n) {
    if (n > kDirect) {
        if (readStraight(off, dst, n) < n) pastEnd(off + n);
        return;
    }
    std::memcpy(dst, at(off, n), n);
}

size_t PagedFile::readStraight(uint64_t off, void* dst, size_t n) {
    flush();
    size_t got = f_.readAt(dst, n, off);
    if (heldIn(off, got)) static_cast<char*>(dst)[holdAt_ - off] = heldTrue_;
    return got;
}

const char* PagedFile::at(uint64_t off, size_t n) {
    if (!covers(off, n)) load(off, n);
    if (!covers(off, n)) pastEnd(off + n);
    return &buf_[off - base_];
}

void PagedFile::write(uint64_t off, const void* src, size_t n) {
    if (n > kDirect) {
        writeDirect(off, src, n);
        return;
    }
    if (off < base_ || off > base_ + len_ || off + n - base_ > kLarge) load(off, n);
    size_t at = size_t(off - base_);
    if (at + n <= len_ && std::memcmp(&buf_[at], src, n) == 0) return;  // the file has them
    reserve(at + n);
    if (at > len_) std::memset(&buf_[len_], 0, at - len_);  // a gap before the new bytes
    std::memcpy(&buf_[at], src, n);
    if (heldIn(off, n)) heldTrue_ = static_cast<const char*>(src)[holdAt_ - off];
    dirtyLo_ = std::min(dirtyLo_, std::min(at, len_));
    dirtyHi_ = std::max(dirtyHi_, at + n);
    len_ = std::max(len_, at + n);
    size_ = std::max(size_, off + n);
}

// The window keeps the true byte; only the bytes handed to the file carry the stand-in, and
// the true byte is back in the window whether the write succeeds or fails.
void PagedFile::flush() {
    if (dirtyHi_ == 0) return;
    uint64_t lo = base_ + dirtyLo_;
    bool standIn = heldIn(lo, dirtyHi_ - dirtyLo_);
    if (standIn) buf_[holdAt_ - base_] = holdAs_;
    try {
        f_.writeAt(&buf_[dirtyLo_], dirtyHi_ - dirtyLo_, lo);
    } catch (...) {
        if (standIn) buf_[holdAt_ - base_] = heldTrue_;
        throw;
    }
    if (standIn) buf_[holdAt_ - base_] = heldTrue_;
    dirtyLo_ = SIZE_MAX;
    dirtyHi_ = 0;
}

void PagedFile::hold(uint64_t at, char as) {
    if (held_) return;
    held_ = true;
    holdAt_ = at;
    holdAs_ = heldTrue_ = as;
}

void PagedFile::release() {
    if (!held_) return;
    f_.writeAt(&heldTrue_, 1, holdAt_);
    held_ = false;
}

// Moves the window so that [off, off + n) lies in it, as far as the file reaches: from `off`
// on when moving forward, ending at `off + n` when moving backward (so a backward walk reuses
// it).
void PagedFile::load(uint64_t off, size_t n) {
    flush();
    uint64_t end = base_ + len_;
    bool forward = len_ > 0 && off >= base_ && off <= end + kSmall;
    bool backward = len_ > 0 && off < base_ && off + n + kSmall >= base_;
    span_ = forward || backward ? std::min(span_ * 2, kLarge) : kSmall;
    size_t want = std::max(span_, n);
    base_ = backward ? (off + n > want ? off + n - want : 0) : off;
    size_t fit = size_ > base_ ? size_t(std::min<uint64_t>(want, size_ - base_)) : 0;
    len_ = 0;
    reserve(std::max(fit, size_t(off + n - base_)));
    len_ = f_.readAt(buf_.get(), fit, base_);
    if (heldIn(base_, len_)) buf_[holdAt_ - base_] = heldTrue_;
}

// Room for `need` bytes from the window's start, keeping the bytes it holds.
void PagedFile::reserve(size_t need) {
    if (need <= cap_) return;
    size_t cap = std::max(need, std::min(kLarge, cap_ * 2));
    std::unique_ptr<char[]> grown(new char[cap]);
    if (len_ > 0) std::memcpy(grown.get(), buf_.get(), len_);
    buf_ = std::move(grown);
    cap_ = cap;
}

// A direct write over the held offset records the true byte and puts the stand-in back.
void PagedFile::writeDirect(uint64_t off, const void* src, size_t n) {
    flush();
    if (off < base_ + len_ && off + n > base_) len_ = 0;  // the window is now stale
    f_.writeAt(src, n, off);
    size_ = std::max(size_, off + n);
    if (heldIn(off, n)) {
        heldTrue_ = static_cast<const char*>(src)[holdAt_ - off];
        f_.writeAt(&holdAs_, 1, holdAt_);
    }
}

void PagedFile::pastEnd(uint64_t off) {
    fault(eg::Corruption, "Unerwartetes Dateiende", f_.path(), (long long)off);
}

}  // namespace platform

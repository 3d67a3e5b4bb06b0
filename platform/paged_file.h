// paged_file — a file read and written through one window of memory, with one held byte.
//
// Owns: the window (where it lies, how large it grows, which of its bytes are dirty), the
// rule of the held byte, and reading or writing large spans past the window.
// Does not own: what the bytes mean (dbf), opening, syncing and naming files (files).
// Calls below: platform files (DiskFile, Fault).
//
// The window is sized to the access: a random access loads a small window, a walk that goes
// on where the window ends (or, backward, where it starts) doubles it up to kLarge, and it
// never holds more than the file plus the bytes being written. Its buffer is allocated to that
// size and not zero-filled. Reads and writes of more than kDirect bytes go straight to the
// file. Dirty bytes are written by flush or when the window moves; bytes written as the
// window already holds them are not dirty (a pass that rewrites every record writes only the
// records it changes).
//
// One byte may be held: the file shows a stand-in at that offset until release() writes the
// true byte, whatever is flushed or written in between; reads see the true byte. A table
// holds its end mark in place this way while appended records are written, so the file never
// holds a whole record that its header does not count. A flush that fails leaves the true
// byte in the window, so the next flush writes the stand-in again.
//
// Errors: a read past the end of the file throws Fault (eg::Corruption) naming the file and
// the offset; a failed read or write throws the DiskFile's Fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files.h"

namespace platform {

class PagedFile {
  public:
    static constexpr size_t kSmall = 4096;
    // A walk reads a table's window and its memo file's window in turn: both together stay
    // within a core's cache, so the bytes a read copies in are still there when decoded.
    static constexpr size_t kLarge = 256 * 1024;
    static constexpr size_t kDirect = kLarge / 2;

    explicit PagedFile(DiskFile f);

    DiskFile& file() { return f_; }
    // The size of the file with the bytes written so far.
    uint64_t size() const { return size_; }

    // Copies `n` bytes at `off`; bytes past the end of the file are corruption.
    void read(uint64_t off, void* dst, size_t n);
    // Reads up to `n` bytes at `off` straight from the file into `dst`, past the window;
    // returns how many there were (fewer only at the end of the file).
    size_t readStraight(uint64_t off, void* dst, size_t n);
    // The `n` bytes at `off` (at most kDirect), seen in the window: valid until the next call.
    // Reading in place spares a walk over every field and text a copy of each.
    const char* at(uint64_t off, size_t n);
    // How many bytes from `off` on the window holds now (0 when it does not reach `off`):
    // after at(off, n) they may all be read in place, without moving the window.
    size_t inWindowFrom(uint64_t off) const {
        return covers(off, 0) ? size_t(base_ + len_ - off) : 0;
    }
    // Writes `n` bytes at `off`; past the end of the file the file grows (a gap reads zeros).
    void write(uint64_t off, const void* src, size_t n);
    // Writes the dirty bytes of the window, the stand-in at the held offset.
    void flush();

    // From now on the file shows `as` at `at` until release(); the first hold wins.
    void hold(uint64_t at, char as);
    bool holding() const { return held_; }
    // Writes the true byte of the held offset (call after flush).
    void release();

  private:
    bool covers(uint64_t off, size_t n) const { return off >= base_ && off + n <= base_ + len_; }
    void load(uint64_t off, size_t n);
    void reserve(size_t need);
    void writeDirect(uint64_t off, const void* src, size_t n);
    [[noreturn]] void pastEnd(uint64_t off);
    bool heldIn(uint64_t off, size_t n) const {
        return held_ && holdAt_ >= off && holdAt_ < off + n;
    }

    DiskFile f_;
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0;
    size_t span_ = kSmall;
    uint64_t base_ = 0;
    size_t len_ = 0;
    size_t dirtyLo_ = SIZE_MAX, dirtyHi_ = 0;
    uint64_t size_ = 0;
    bool held_ = false;
    uint64_t holdAt_ = 0;
    char holdAs_ = 0, heldTrue_ = 0;
};

}  // namespace platform

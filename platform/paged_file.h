// paged_file — a file read and written through one window of memory, with one held byte.
//
// Owns: the window (where it lies, how large it grows, which of its bytes are dirty), the
// rule of the held byte, and reading or writing large spans past the window.
// Does not own: what the bytes mean (dbf), opening, syncing and naming files (files).
// Calls below: files (DiskFile, Fault); std::thread for the read-ahead.
//
// The window is sized to the access: a random access loads a small window, a walk that goes
// on where the window ends (or, backward, where it starts) doubles it up to kLarge, and it
// never holds more than the file plus the bytes being written. Its buffer is allocated to that
// size and not zero-filled. Reads and writes of more than kDirect bytes go straight to the
// file. Dirty bytes are written by flush or when the window moves; bytes written as the
// window already holds them are not dirty (a pass that rewrites every record writes only the
// records it changes).
//
// Read-ahead: once a forward walk has grown the window to kLarge, a worker thread of this
// file (started then, asleep whenever there is nothing to read) reads the kLarge bytes after
// the window into a second buffer while the caller works on the window. The next forward load
// that those bytes and the window hold takes them instead of reading: the bytes of the old
// window from the load's offset on (at most kDirect, a record or text that straddles the old
// end) are copied in front of them, and the buffers swap. The read-ahead is given up (its
// bytes discarded) when this file writes past the window (a direct write, release), when the
// next load lies elsewhere, and when the file is destroyed. A flush writes only bytes of the
// window, which lie before it, and a write never extends a window with a read-ahead (that
// window is full, so such a write moves it), so neither concerns the read-ahead. A read that
// fails or comes back short is discarded, and the load reads itself (raising its fault).
// So every read sees the bytes it would see without read-ahead. A read the worker has not
// begun, or not finished within a short while, when the load needs it is not waited for: the
// load reads itself, so a worker that gets no processor holds a walk up only that while.
//
// One byte may be held: the file shows a stand-in at that offset until release() writes the
// true byte, whatever is flushed or written in between; reads see the true byte (in bytes read
// ahead as in loaded ones). A table holds its end mark in place this way while appended
// records are written, so the file never holds a whole record that its header does not
// count. A flush that fails leaves the true byte in the window, so the next flush writes the
// stand-in again.
//
// Errors: a read past the end of the file throws Fault (eg::Corruption) naming the file and
// the offset; a failed read or write throws the DiskFile's Fault, on the caller's thread.
// Threads: a PagedFile is used by one thread; its worker touches only the second buffer and
// reads the file through it while a read-ahead is in flight.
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
    ~PagedFile();  // the worker, if any, is stopped before the file closes
    PagedFile(const PagedFile&) = delete;
    PagedFile& operator=(const PagedFile&) = delete;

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
    // Writes `n` bytes at `off`; past the end of the file the file grows (a gap reads zeros).
    void write(uint64_t off, const void* src, size_t n);
    // Writes the dirty bytes of the window, the stand-in at the held offset.
    void flush();

    // Tests: every read ahead is waited for and taken, never withdrawn or abandoned because
    // its worker is slow to run, so that a test checks the bytes it brings whatever the load.
    static void waitForReadAhead(bool on);

    // From now on the file shows `as` at `at` until release(); the first hold wins.
    void hold(uint64_t at, char as);
    bool holding() const { return held_; }
    // Writes the true byte of the held offset (call after flush).
    void release();

  private:
    class Ahead;  // the read-ahead worker (paged_file.cpp)

    bool covers(uint64_t off, size_t n) const { return off >= base_ && off + n <= base_ + len_; }
    void load(uint64_t off, size_t n);
    bool takeAhead(uint64_t off, size_t n, size_t want);
    void readAhead();
    void dropAhead();
    void showHeld();
    char* win() { return buf_.get() + head_; }
    void reserve(size_t need);
    void writeDirect(uint64_t off, const void* src, size_t n);
    [[noreturn]] void pastEnd(uint64_t off);
    bool heldIn(uint64_t off, size_t n) const {
        return held_ && holdAt_ >= off && holdAt_ < off + n;
    }

    DiskFile f_;
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0;
    size_t head_ = 0;  // where the window starts in buf_ (bytes carried in front of read-ahead)
    size_t span_ = kSmall;
    uint64_t base_ = 0;
    size_t len_ = 0;
    size_t dirtyLo_ = SIZE_MAX, dirtyHi_ = 0;
    uint64_t size_ = 0;
    bool held_ = false;
    uint64_t holdAt_ = 0;
    char holdAs_ = 0, heldTrue_ = 0;
    std::unique_ptr<Ahead> ahead_;  // last: stopped before the rest goes
};

}  // namespace platform

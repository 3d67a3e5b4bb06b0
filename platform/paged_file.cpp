// paged_file — a file through one window of memory with one held byte; see paged_file.h.
#include "platform/paged_file.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

// --- Read-ahead ----------------------------------------------------------------------------

// The worker that reads the bytes after a walk's window into `room` (after kDirect bytes of
// head room for the bytes a load carries over from the old window). Caller and worker pass
// the turn through `state_`:
//   Idle     nothing asked, or the answer taken;
//   Asked    the caller asks for want_ bytes at from_: the worker's turn;
//   Reading  the worker has begun (from Asked only);
//   Done     got_ bytes are there: the caller's turn;
//   Stop     the worker ends.
// The worker touches `room` only while Reading; the caller swaps it only while no read is in
// flight. A worker that gets no processor must never hold the caller up longer than its own
// read would: a read not yet begun when the caller needs it is withdrawn (Asked -> Idle), and
// one not done within kPatience is abandoned (its bytes are never taken; no new read starts
// until it is done). The worker spins a short while after each read, as the next request
// usually comes within the time of decoding one window and a wake-up through the kernel
// costs a noticeable part of that; then it sleeps until asked.
class PagedFile::Ahead {
  public:
    static constexpr size_t kRoom = kDirect + kLarge;

    explicit Ahead(const DiskFile& f) : f_(f) {
        worker_ = std::thread([this] { run(); });
    }
    ~Ahead();

    // Starts reading `n` (at most kLarge) bytes at `from` into room + kDirect, unless an
    // abandoned read is still in flight.
    void start(uint64_t from, size_t n);
    // A read started and not yet taken.
    bool busy() const { return busy_; }
    uint64_t from() const { return from_; }
    // Ends the read started: returns the bytes it brought, or 0 when there are none to take
    // (withdrawn, abandoned, failed or short).
    size_t take();
    static inline bool patient = false;  // see PagedFile::waitForReadAhead

    // The second buffer: the caller's to swap with its window while no read is in flight.
    std::unique_ptr<char[]> room;
    size_t roomCap = 0;

  private:
    enum State { Idle, Asked, Reading, Done, Stop };
    static constexpr std::chrono::microseconds kIdleSpin{50}, kPatience{200};

    void run();
    bool reached(State s) const;
    bool spinUntil(State s, std::chrono::microseconds spin) const;
    void sleepUntil(State s, bool& asleep);
    void post(State s, const bool& otherAsleep);
    bool settled();

    const DiskFile& f_;
    uint64_t from_ = 0;
    size_t want_ = 0, got_ = 0;
    bool busy_ = false, inFlight_ = false;  // the caller's own
    std::atomic<int> state_{Idle};
    std::mutex m_;
    std::condition_variable cv_;
    bool workerAsleep_ = false, callerAsleep_ = false;  // guarded by m_
    std::thread worker_;
};

// An abandoned read is waited for: the worker may still be writing into `room`.
PagedFile::Ahead::~Ahead() {
    take();
    if (!settled()) sleepUntil(Done, callerAsleep_);
    post(Stop, workerAsleep_);
    worker_.join();
}

void PagedFile::Ahead::start(uint64_t from, size_t n) {
    if (!settled()) return;
    if (roomCap < kRoom) {
        room.reset(new char[kRoom]);
        roomCap = kRoom;
    }
    from_ = from;
    want_ = n;
    busy_ = inFlight_ = true;
    post(Asked, workerAsleep_);
}

size_t PagedFile::Ahead::take() {
    if (!busy_) return 0;
    busy_ = false;
    int asked = Asked;
    if (!patient && state_.compare_exchange_strong(asked, Idle)) {
        inFlight_ = false;
        return 0;
    }
    if (!spinUntil(Done, kPatience)) {
        if (!patient) return 0;  // abandoned
        sleepUntil(Done, callerAsleep_);
    }
    settled();
    return got_ == want_ ? got_ : 0;
}

// True when no read is in flight: a finished one is taken back from the worker.
bool PagedFile::Ahead::settled() {
    int done = Done;
    if (inFlight_ && state_.compare_exchange_strong(done, Idle)) inFlight_ = false;
    return !inFlight_;
}

// A failed read is left to the caller's own load, which raises the fault on its thread.
void PagedFile::Ahead::run() {
    for (;;) {
        if (!spinUntil(Asked, kIdleSpin)) sleepUntil(Asked, workerAsleep_);
        int asked = Asked;
        if (!state_.compare_exchange_strong(asked, Reading)) {
            if (asked == Stop) return;
            continue;  // withdrawn
        }
        try {
            got_ = f_.readAt(room.get() + kDirect, want_, from_);
        } catch (const Fault&) {
            got_ = 0;
        }
        post(Done, callerAsleep_);
    }
}

static inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

bool PagedFile::Ahead::reached(State s) const {
    int now = state_.load();
    return now == s || now == Stop;
}

// Spins for up to `spin` until the state is `s` or Stop; true when it is.
bool PagedFile::Ahead::spinUntil(State s, std::chrono::microseconds spin) const {
    auto until = std::chrono::steady_clock::now() + spin;
    while (!reached(s) && std::chrono::steady_clock::now() < until) relax();
    return reached(s);
}

// Sleeps until the state is `s` or Stop, with `asleep` set so that the other side wakes it.
void PagedFile::Ahead::sleepUntil(State s, bool& asleep) {
    std::unique_lock lock(m_);
    asleep = true;
    cv_.wait(lock, [&] { return reached(s); });
    asleep = false;
}

// The state is set before the lock is taken: a side that found it unset and went to sleep did
// so holding the lock, so it is seen asleep here and woken.
void PagedFile::Ahead::post(State s, const bool& otherAsleep) {
    state_.store(s);
    std::lock_guard lock(m_);
    if (otherAsleep) cv_.notify_all();
}

// --- The window ----------------------------------------------------------------------------

PagedFile::PagedFile(DiskFile f) : f_(std::move(f)) { size_ = f_.size(); }

PagedFile::~PagedFile() = default;

void PagedFile::waitForReadAhead(bool on) { Ahead::patient = on; }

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
    return win() + (off - base_);
}

void PagedFile::write(uint64_t off, const void* src, size_t n) {
    if (n > kDirect) {
        writeDirect(off, src, n);
        return;
    }
    if (off < base_ || off > base_ + len_ || off + n - base_ > kLarge) load(off, n);
    size_t at = size_t(off - base_);
    if (at + n <= len_ && std::memcmp(win() + at, src, n) == 0) return;  // the file has them
    reserve(at + n);
    if (at > len_) std::memset(win() + len_, 0, at - len_);  // a gap before the new bytes
    std::memcpy(win() + at, src, n);
    if (heldIn(off, n)) heldTrue_ = static_cast<const char*>(src)[holdAt_ - off];
    dirtyLo_ = std::min(dirtyLo_, std::min(at, len_));
    dirtyHi_ = std::max(dirtyHi_, at + n);
    len_ = std::max(len_, at + n);
    size_ = std::max(size_, off + n);
}

// The window keeps the true byte; only the bytes handed to the file carry the stand-in, and
// the true byte is back in the window whether the write succeeds or fails. The dirty bytes
// all lie in the window, before any bytes read ahead, so a flush leaves the read-ahead be.
void PagedFile::flush() {
    if (dirtyHi_ == 0) return;
    uint64_t lo = base_ + dirtyLo_;
    bool standIn = heldIn(lo, dirtyHi_ - dirtyLo_);
    if (standIn) win()[holdAt_ - base_] = holdAs_;
    try {
        f_.writeAt(win() + dirtyLo_, dirtyHi_ - dirtyLo_, lo);
    } catch (...) {
        if (standIn) win()[holdAt_ - base_] = heldTrue_;
        throw;
    }
    if (standIn) win()[holdAt_ - base_] = heldTrue_;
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
    dropAhead();
    f_.writeAt(&heldTrue_, 1, holdAt_);
    held_ = false;
}

// Moves the window so that [off, off + n) lies in it, as far as the file reaches: from `off`
// on when moving forward, ending at `off + n` when moving backward (so a backward walk reuses
// it). A forward walk with a full window reads on ahead.
void PagedFile::load(uint64_t off, size_t n) {
    flush();
    uint64_t end = base_ + len_;
    bool forward = len_ > 0 && off >= base_ && off <= end + kSmall;
    bool backward = len_ > 0 && off < base_ && off + n + kSmall >= base_;
    span_ = forward || backward ? std::min(span_ * 2, kLarge) : kSmall;
    size_t want = std::max(span_, n);
    if (!forward || !takeAhead(off, n, want)) {
        dropAhead();
        base_ = backward ? (off + n > want ? off + n - want : 0) : off;
        size_t fit = size_ > base_ ? size_t(std::min<uint64_t>(want, size_ - base_)) : 0;
        head_ = len_ = 0;
        reserve(std::max(fit, size_t(off + n - base_)));
        len_ = f_.readAt(win(), fit, base_);
        showHeld();
    }
    if (forward && span_ == kLarge) readAhead();
}

// Takes the window [off, off + want) from the read-ahead when the read in flight holds the
// bytes of [off, off + n) past the old window: those before it are carried in front.
bool PagedFile::takeAhead(uint64_t off, size_t n, size_t want) {
    uint64_t from = base_ + len_;  // where the bytes read ahead must start
    if (!ahead_ || !ahead_->busy() || ahead_->from() != from) return false;
    size_t carry = off < from ? size_t(from - off) : 0;
    if (carry > kDirect) return false;
    size_t got = ahead_->take();
    if (off + n > from + got) return false;
    size_t head = kDirect - carry + size_t(off + carry - from);
    if (carry > 0) std::memcpy(ahead_->room.get() + head, win() + (off - base_), carry);
    std::swap(buf_, ahead_->room);
    std::swap(cap_, ahead_->roomCap);
    head_ = head;
    base_ = off;
    len_ = size_t(std::min<uint64_t>(want, from + got - off));
    showHeld();
    return true;
}

// Starts reading the bytes after a full window, unless the file ends with it.
void PagedFile::readAhead() {
    uint64_t end = base_ + len_;
    if (len_ < kLarge || end >= size_) return;
    if (!ahead_) ahead_ = std::make_unique<Ahead>(f_);
    ahead_->start(end, size_t(std::min<uint64_t>(kLarge, size_ - end)));
}

// Gives the read-ahead up: its bytes are never taken.
void PagedFile::dropAhead() {
    if (ahead_) ahead_->take();
}

// Reads see the true byte of the held offset.
void PagedFile::showHeld() {
    if (heldIn(base_, len_)) win()[holdAt_ - base_] = heldTrue_;
}

// Room for `need` bytes from the window's start, keeping the bytes it holds.
void PagedFile::reserve(size_t need) {
    if (head_ + need <= cap_) return;
    size_t cap = std::max(need, std::min(kLarge, cap_ * 2));
    std::unique_ptr<char[]> grown(new char[cap]);
    if (len_ > 0) std::memcpy(grown.get(), win(), len_);
    buf_ = std::move(grown);
    cap_ = cap;
    head_ = 0;
}

// A direct write over the held offset records the true byte and puts the stand-in back.
void PagedFile::writeDirect(uint64_t off, const void* src, size_t n) {
    flush();
    dropAhead();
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

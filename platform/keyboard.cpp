// keyboard — the typed-ahead buffer, INKEY with its time-outs, lastkey and key bindings.
//
// Every key the program reads comes through here: first from the typed-ahead buffer
// (`__keyboard`), then from the terminal, after the screen has been flushed to it and every
// table's finished writes have been handed to the operating system (so a process killed
// while it waits, or a terminal closed then, loses nothing the user saw done). Work deferred
// to the next key read runs after the flush, before the key is taken.
// A time-out waits in steps on the injected clock, so a test clock passes the time at once.
#include <algorithm>

#include "platform/runtime.h"
#include "platform/workarea.h"

namespace platform {

namespace {

// Granularity of a timed wait: the terminal is polled this often.
constexpr double kPollSeconds = 0.05;

// Runs the work deferred to the next key read; true when there was any. Work that waits
// for a key itself (an error alert) reads it with the list already empty.
bool runDeferred(Runtime& rt) {
    auto tasks = rt.kbd.takeDeferred();
    for (auto& task : tasks) task();
    return !tasks.empty();
}

// A key from the typed-ahead buffer or, after a flush, from the terminal (kNoKey when none
// arrives within timeoutMs; < 0 waits without limit).
int nextKey(Runtime& rt, int timeoutMs) {
    if (rt.kbd.hasTypeahead()) {
        runDeferred(rt);
        return rt.kbd.popTypeahead();
    }
    flushAreas(rt);
    rt.terminal().flush(rt.screen);
    // the screen as the deferred work left it
    if (runDeferred(rt)) rt.terminal().flush(rt.screen);
    rt.files.releaseReplaced();  // while the user reads the screen
    return rt.terminal().readKey(timeoutMs);
}

int remember(Runtime& rt, int k) {
    if (k != kNoKey) rt.kbd.setLastkey(k);
    return k;
}

}  // namespace

void Keyboard::stuff(const std::vector<int>& keys) { buffer_.assign(keys.begin(), keys.end()); }

void Keyboard::stuff(std::string_view bytes) {
    buffer_.clear();
    for (unsigned char b : bytes) buffer_.push_back(b);
}

int Keyboard::popTypeahead() {
    int k = buffer_.front();
    buffer_.pop_front();
    return k;
}

KeyProc Keyboard::setkey(int k, KeyProc proc) {
    KeyProc old;
    if (auto it = bindings_.find(k); it != bindings_.end()) {
        old = std::move(it->second);
        bindings_.erase(it);
    }
    if (proc) bindings_[k] = std::move(proc);
    return old;
}

const KeyProc* Keyboard::binding(int k) const {
    auto it = bindings_.find(k);
    return it == bindings_.end() ? nullptr : &it->second;
}

int inkey(Runtime& rt, double seconds) {
    if (seconds < 0) return remember(rt, nextKey(rt, 0));
    if (seconds == 0) return waitKey(rt);
    for (double waited = 0;; waited += kPollSeconds) {
        if (int k = nextKey(rt, 0); k != kNoKey) return remember(rt, k);
        if (waited >= seconds) return kNoKey;
        rt.clock().sleep(std::min(kPollSeconds, seconds - waited));
    }
}

int waitKey(Runtime& rt) {
    for (;;)
        if (int k = nextKey(rt, -1); k != kNoKey) return remember(rt, k);
}

bool runSetKey(Runtime& rt, int k, const std::string& proc, int line, const std::string& var) {
    const KeyProc* bound = rt.kbd.binding(k);
    if (!bound) return false;
    KeyProc run = *bound;  // the procedure may bind or unbind keys while it runs
    run(rt, proc, line, var);
    return true;
}

void tone(Runtime& rt, double, double) { rt.terminal().beep(); }

// __keyboard
void keyboard(Runtime& rt, std::string_view keys) { rt.kbd.stuff(keys); }

int lastkey(Runtime& rt) { return rt.kbd.lastkey(); }

KeyProc setkey(Runtime& rt, int k, KeyProc proc) { return rt.kbd.setkey(k, std::move(proc)); }

const KeyProc* setkey(Runtime& rt, int k) { return rt.kbd.binding(k); }

}  // namespace platform

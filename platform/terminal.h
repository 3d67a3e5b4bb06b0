// terminal — where the screen model is shown and keys come from.
//
// Owns: the narrow interface between the runtime and a real or simulated terminal, and
// the headless implementation for tests. The curses implementation lives in
// terminal_curses.cpp and is the only file that includes curses.
// Does not own: the cells (screen) or key buffering and bindings (keyboard).
// Calls below: platform cp850, keymap.
#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/screen.h"

namespace platform {

// Returned by readKey when no key arrived within the time-out.
constexpr int kNoKey = 0;

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Shows the dirty rows of the screen and the cursor; marks the screen clean.
    virtual void flush(Screen& s) = 0;
    // Waits up to timeoutMs (< 0: without limit) for one key; returns its runtime key code
    // or kNoKey.
    virtual int readKey(int timeoutMs) = 0;
    virtual bool isColor() const = 0;
    virtual void beep() {}
};

// Thrown by a real terminal when its input has ended: standard input at end of file, or the
// terminal gone (hung up) while the hang-up signal is ignored. Nothing can be asked any
// more, so the program ends as it would when the terminal is lost; it unwinds to main.
struct InputEnded {};

// Thrown by makeCursesTerminal when the terminal cannot show the program: unknown, unable
// to place the cursor, or smaller than 80 x 25. what() is the message for the user (UTF-8).
class TerminalUnusable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown by the headless terminal when a key is awaited and the script is empty.
class ScriptExhausted : public std::runtime_error {
  public:
    ScriptExhausted() : std::runtime_error("key script exhausted while waiting for a key") {}
};

// A terminal for tests: keys from a script; waiting without limit on an empty script
// throws ScriptExhausted; a wait with a time-out on an empty script returns kNoKey.
class HeadlessTerminal : public Terminal {
  public:
    explicit HeadlessTerminal(bool color = true) : color_(color) {}
    void flush(Screen& s) override {
        s.clean();
        ++flushes_;
    }
    int readKey(int timeoutMs) override;
    bool isColor() const override { return color_; }
    void beep() override { ++beeps_; }

    void pushKeys(std::initializer_list<int> keys) { script_.insert(script_.end(), keys); }
    void pushKeys(const std::vector<int>& keys) {
        script_.insert(script_.end(), keys.begin(), keys.end());
    }
    // Pushes the bytes of a text (CP850) as key codes.
    void pushText(std::string_view bytes);
    size_t pending() const { return script_.size(); }
    int beeps() const { return beeps_; }
    int flushes() const { return flushes_; }

  private:
    std::deque<int> script_;
    bool color_;
    int beeps_ = 0, flushes_ = 0;
};

// Creates the curses terminal (ncursesw) on standard input and output. Throws
// TerminalUnusable, with the terminal as it was, before anything is shown.
std::unique_ptr<Terminal> makeCursesTerminal();

}  // namespace platform

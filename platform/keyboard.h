// keyboard — key codes, the typed-ahead buffer, INKEY, lastkey and key bindings (setkey).
//
// Owns: the buffer of keys typed ahead or stuffed with `__keyboard`, the last key read, and
// the bindings of keys to procedures. Reads new keys from the terminal (flushing the screen
// first, so the user sees what waits for him).
// Does not own: decoding terminal input (terminal) or running a binding inside a widget:
// each wait state (get, achoice, memoedit, dbedit) calls runSetKey for the keys it reads.
// Calls below: platform runtime, workarea.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Runtime;

// Key codes as the program sees them. Function keys are negative.
namespace key {
constexpr int Home = 1, CtrlRight = 2, PgDn = 3, Right = 4, Up = 5, End = 6, Del = 7, Backspace = 8,
              Tab = 9, Enter = 13, PgUp = 18, Left = 19, Ins = 22, CtrlEnd = 23, CtrlW = 23,
              Down = 24, CtrlLeft = 26, Esc = 27, F1 = 28, CtrlHome = 29, CtrlPgDn = 30,
              CtrlPgUp = 31;
constexpr int F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7, F9 = -8, F10 = -9;
constexpr int CtrlF1 = -20, CtrlF7 = -26, CtrlF8 = -27, CtrlF10 = -29;
constexpr int AltF1 = -30, AltF2 = -31, AltF7 = -36, AltF8 = -37, AltF10 = -39;
constexpr int ShiftTab = 271, AltW = 273, AltI = 279, AltX = 301;
constexpr int ctrl(char letter) { return letter & 0x1f; }  // Ctrl+A = 1 .. Ctrl+Z = 26
}  // namespace key

// A key procedure: (runtime, calling procedure, line, variable name).
using KeyProc = std::function<void(Runtime&, const std::string&, int, const std::string&)>;

class Keyboard {
  public:
    // `__keyboard`: replaces the typed-ahead keys; with no keys it empties the buffer.
    void stuff(const std::vector<int>& keys);
    void stuff(std::string_view bytes);
    bool hasTypeahead() const { return !buffer_.empty(); }
    int popTypeahead();

    int lastkey() const { return last_; }
    void setLastkey(int k) { last_ = k; }

    // `setkey`: binds (proc set), unbinds (empty proc); returns the previous binding.
    KeyProc setkey(int k, KeyProc proc);
    const KeyProc* binding(int k) const;

    // Work that may follow the drawing of the screen but must be done before the next key is
    // read (the start's save of the mark of an unclean end): it runs once, at the next key
    // read, after the screen has been shown and before the key is taken.
    void beforeNextKey(std::function<void()> task) { deferred_.push_back(std::move(task)); }
    // The deferred work, handed over once (the list is empty afterwards).
    std::vector<std::function<void()>> takeDeferred() { return std::exchange(deferred_, {}); }

  private:
    std::vector<std::function<void()>> deferred_;
    std::deque<int> buffer_;
    int last_ = 0;
    std::map<int, KeyProc> bindings_;
};

// `INKEY`: seconds < 0 (no argument): returns at once with a key or 0; 0: waits without
// limit; n > 0: waits up to n seconds. Sets lastkey when a key arrives.
int inkey(Runtime& rt, double seconds = -1);
// Waits for one key without limit (the wait of every wait state).
int waitKey(Runtime& rt);
// Runs the procedure bound to `k`, if any, with the wait state's three arguments.
// Returns true when a binding ran.
bool runSetKey(Runtime& rt, int k, const std::string& proc, int line, const std::string& var);
// `tone`: beeps the terminal.
void tone(Runtime& rt, double frequency, double duration);

// __keyboard: replaces the typed-ahead keys by the codes of `keys`; empty empties it.
void keyboard(Runtime& rt, std::string_view keys = {});
// lastkey: the code of the last key read.
int lastkey(Runtime& rt);
// setkey: binds `proc` to `k` (an empty proc unbinds); returns the previous binding.
KeyProc setkey(Runtime& rt, int k, KeyProc proc);
// setkey with one argument: the current binding of `k`, nullptr when none.
const KeyProc* setkey(Runtime& rt, int k);

}  // namespace platform

// memoedit — the memo editor MEMOEDIT: a text window with its keys and its user function.
//
// Owns: the editor's view (first line and column shown, cursor, what to redraw), the key map
// of its own keys, the scroll mode, and the user-function protocol.
// Does not own: the text's lines and word wrap (memo_text), the insert mode (the runtime's
// setting, shared with form input: `readinsert`), key bindings (keyboard: runSetKey), a frame
// or status row around the window (its callers draw those).
// Calls below: platform memo_text, screen, keyboard, runtime.
//
// The user-function protocol. The editor calls the user function with a mode:
//   3  at start-up, again and again until it returns 0;
//   0  idle: the window is drawn and no typed-ahead key waits;
//   1  a key arrived that the editor hands over (every key but the data characters and the
//      movement and plain editing keys: Ins, Ctrl+W, Esc, Ctrl+N, Ctrl+Y, Ctrl+T, function
//      keys, Alt keys, ...), the text unchanged in this run;
//   2  the same, with the text changed in this run.
// It answers with a code: 0 the key's default action (in mode 3: start-up done), 32 ignore
// the key, 34 toggle word wrap, 35 toggle scroll mode, and any other code the default action
// of the key with that code, so 22 toggles insert (Ins), 23 ends keeping the text (Ctrl+W)
// and 27 ends abandoning it (Esc).
// Keys bound with setkey run their procedure instead of reaching the editor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

// What the user function can read about the editor when it is called.
struct MemoStatus {
    int line = 1;          // text line of the cursor, from 1 (a wrapped line counts as a line)
    int col = 0;           // text column of the cursor, from 0
    int winRow = 0;        // cursor row inside the window, from 0
    int winCol = 0;        // cursor column inside the window, from 0
    bool changed = false;  // the text was changed in this run
    bool wrap = true;
    bool scroll = false;
};

// The user function: (runtime, mode, status) -> code.
using MemoUserFunc = std::function<int(Runtime&, int mode, const MemoStatus&)>;

namespace memo_mode {
constexpr int Idle = 0, KeyUnchanged = 1, KeyChanged = 2, Init = 3;
}
namespace memo_code {
constexpr int Default = 0, Insert = 22, Save = 23, Abandon = 27, Ignore = 32, ToggleWrap = 34,
              ToggleScroll = 35;
}

// The user-function argument of MEMOEDIT: false (draw the text and return at once), an empty
// name (the editor's own keys only) or a name with its callable. The name is what key
// procedures receive as the calling procedure.
struct MemoCallback {
    enum class Kind { Display, Own, Named };
    Kind kind = Kind::Own;
    std::string name;
    MemoUserFunc fn;

    static MemoCallback display() { return {Kind::Display, {}, {}}; }
    static MemoCallback own() { return {Kind::Own, {}, {}}; }
    static MemoCallback named(std::string name, MemoUserFunc fn) {
        return {Kind::Named, std::move(name), std::move(fn)};
    }
};

// MEMOEDIT: edits `text` in the window top..bottom, left..right (inclusive) and returns the
// result: the edited text with soft line breaks at wrapped line ends (word wrap on), or the
// original bytes when the run ended with Esc or code 27, or changed nothing.
// edit false: no key changes the text. lineLength < 1: the window width. The cursor starts
// at text line startLine (from 1) and column startCol (from 0), shown at row winRow and
// column winCol of the window (from 0).
std::string memoedit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right,
                     bool edit = true, const MemoCallback& userFunction = MemoCallback::own(),
                     int lineLength = 0, int tabSize = 4, int startLine = 1, int startCol = 0,
                     int winRow = 0, int winCol = 0);

}  // namespace platform

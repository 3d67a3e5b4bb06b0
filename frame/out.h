// out — the two small helpers every frame tool writes and reads texts with.
//
// Owns: the positioned write of a text (`devpos` then `devout`) and the text of a character
// public. Does not own: anything on the screen itself (platform screen_ops).
// Calls below: frame program; platform screen_ops (devpos, devout).
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"
#include "platform/screen_ops.h"

namespace frame {

// Writes `text` at (row, col) in the current colour; the cursor ends behind it.
inline void say(Program& p, int row, int col, std::string_view text) {
    platform::devpos(p.rt, row, col);
    platform::devout(p.rt, Value(std::string(text)));
}

// The text of a character public; "" while it holds no text (a new public is false).
inline std::string textOf(const Var& v) { return v.get().strOr(); }

}  // namespace frame

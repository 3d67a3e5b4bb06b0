// alert — the alert box: a message with a row of choices, centred on the screen.
//
// Owns: the layout of the box, its keys and putting back what it covered.
// Does not own: the texts (the caller's) or key reading (keyboard).
//
// Box: single frame in the standard colour; the message lines (";" starts a new line; a line
// wider than the screen allows is broken between words and goes on in the next, so the
// whole message shows) centred inside, a blank line, then the choices, each shown as
// " text " with two blanks between them; the highlighted choice in the enhanced colour.
// Keys: Left/Right move the highlight (wrapping), Enter takes it, the first letter of a
// choice (either case) takes that choice at once, Esc gives 0; other keys are ignored.
// Calls below: platform runtime, screen_ops.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Runtime;

// alert: shows the box until a choice is made; returns its number (1 = first) or 0 on Esc.
// The screen, the cursor and the colour are as before afterwards.
int alert(Runtime& rt, std::string_view message, const std::vector<std::string>& choices);

}  // namespace platform

// keymap — decoding of what a terminal sends into the runtime's key codes.
//
// Owns: the table of xterm-compatible escape sequences (CSI "ESC [ n ; m ~" and
// "ESC [ 1 ; m X", SS3 "ESC O X", the Linux console's "ESC [ [ A"), their modifiers
// (2 Shift, 3 Alt, 5 Ctrl), Alt as an ESC prefix (ESC x = Alt+x, ESC ESC [ ... = Alt+key),
// and typed characters: Unicode letters (umlauts) arrive as their CP850 codes, DEL (127)
// as Backspace, control characters (Ctrl+letters) as themselves. Besides the table, the
// sequences that the terminal's own description gives for F1 to F10 (vt100: "ESC O t" for
// F5 and so on), which come first.
// Does not own: reading the terminal (the curses terminal feeds the code points it reads).
// Calls below: platform cp850, keyboard.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct Decoded {
    int key = 0;      // runtime key code; 0 = input that is no key (dropped)
    size_t used = 0;  // code points used; 0 = an escape sequence not complete yet
};

// What the terminal sends for F1 to F10 by its description, in that order; empty where it
// names none. Only sequences that begin with ESC are used (a typed character stays itself).
using FunctionKeys = std::array<std::u32string, 10>;

// Decodes the key at the start of `in` (not empty). While `more` is true, more input may
// still arrive: an escape sequence cut short gives used 0, so the caller reads on. With
// `more` false a lone ESC is Esc and an unfinished sequence is dropped. A sequence of
// `fkeys` is its function key (after an ESC prefix: Alt with it), before the table.
Decoded decodeInput(std::u32string_view in, bool more, const FunctionKeys& fkeys = {});

}  // namespace platform

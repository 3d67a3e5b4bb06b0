// screen_ops — the screen operations of the runtime as the program calls them.
//
// Owns: positioned output with its routing (`devpos`/`devout` go to the printer when
// setting 20 is "PRINTER"), console output (`qout6`, `qqout6`: screen when setting 17 is
// on, printer when setting 23 is on), frames, regions, cursor and colour selection, and
// `__wait`.
// Does not own: the cells and colour parsing (screen), the printer byte rules (printer),
// keys (keyboard), the alert box (alert), form input (get) or lists (achoice).
//
// Output writes CP850 bytes as they are; text past column 79 is cut. The cursor follows
// the output: after a write it stands behind the last character written.
// Calls below: platform printer, runtime.
#pragma once

#include <string>
#include <string_view>

#include "platform/value.h"

namespace platform {

class Runtime;

// Frame strings: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
inline constexpr std::string_view kFrameSingle = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr std::string_view kFrameDouble = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";

// --- positioned output --------------------------------------------------------------
// devpos: moves the cursor, or the printer head when the device is the printer.
void devpos(Runtime& rt, int row, int col);
// devout: writes a value at the cursor (or to the printer) in the standard colour of the
// current colour string, or of `color` when given. Texts as they are; numbers right-aligned
// in 10 places (with the decimals of setting 3 when not whole); logicals as "T"/"F";
// dates in the date format of setting 4.
void devout(Runtime& rt, const Value& v);
void devout(Runtime& rt, const Value& v, std::string_view color);
// setpos
void setpos(Runtime& rt, int row, int col);
// row
int row(Runtime& rt);
// col
int col(Runtime& rt);
// maxrow
int maxrow(Runtime& rt);
// maxcol
int maxcol(Runtime& rt);

// --- regions ------------------------------------------------------------------------
// SCROLL: scrolls the region up by n lines (down when n < 0); 0 clears it. New lines are
// blanks in the standard colour.
void scroll(Runtime& rt, int top, int left, int bottom, int right, int n = 0);
// dispbox: draws a frame from an 8-character frame string (a 9th character fills the
// inside) in the standard colour of `color`, or of the current colour string when empty.
// The cursor goes to the first cell inside the frame.
void dispbox(Runtime& rt, int top, int left, int bottom, int right, std::string_view frame,
             std::string_view color = {});
// dispbox with a frame kind: 1 single, 2 double lines.
void dispbox(Runtime& rt, int top, int left, int bottom, int right, int kind,
             std::string_view color = {});
// SAVESCREEN
std::string savescreen(Runtime& rt, int top, int left, int bottom, int right);
// RESTSCREEN: puts back a region saved with the same corners.
void restscreen(Runtime& rt, int top, int left, int bottom, int right, std::string_view saved);

// --- cursor and colours -------------------------------------------------------------
// setcursor: the cursor shape (0 hidden, 1 normal); with a shape sets it and returns the old.
int setcursor(Runtime& rt);
int setcursor(Runtime& rt, int shape);
// setcolor: the current colour string; with a string sets it ("" = the default colours) and
// returns the previous one; a number (the program passes -1) selects the default colours.
std::string setcolor(Runtime& rt);
std::string setcolor(Runtime& rt, std::string_view colorText);
std::string setcolor(Runtime& rt, int);
// iscolor: whether the terminal shows colours.
bool iscolor(Runtime& rt);

// --- console output -----------------------------------------------------------------
// qout6: a new line, then the text (screen and/or printer by settings 17 and 23). On the
// screen a new line below the last row scrolls the screen up.
void qout6(Runtime& rt, std::string_view text = {});
// qqout6: the text at the current position (screen and/or printer).
void qqout6(Runtime& rt, std::string_view text);
// __wait: shows "Weiter mit beliebiger Taste..." on a new line and waits for one key;
// returns its code.
int wait_(Runtime& rt);

}  // namespace platform

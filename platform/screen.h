// screen — the 25 x 80 character screen as a model of cells, and the colour strings.
//
// Owns: the cells (a CP850 byte and an attribute each) with a dirty flag per row, the
// cursor position and shape, the current colour string and its parsed attributes.
// Does not own: putting cells on a real terminal (terminal) or reading keys (keyboard).
// Nothing here includes curses. Drawing is clipped: text past column 79 or row 24 is cut.
//
// Attribute layout (16 bits): bits 0-3 foreground (bit 3 = bright), bits 4-6 background,
// bit 7 bright background, bit 8 underline ("U"), bit 9 invisible ("X": shown as blanks).
// Calls below: nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Attr = std::uint16_t;

namespace attr {
constexpr Attr Underline = 0x100;
constexpr Attr Hidden = 0x200;
constexpr Attr make(int fg, int bg) { return Attr((fg & 15) | ((bg & 15) << 4)); }
constexpr int fg(Attr a) { return a & 15; }
constexpr int bg(Attr a) { return (a >> 4) & 15; }
}  // namespace attr

// DOS colour numbers, the order of the colour letters N B G BG R RB GR W.
enum Colour { N = 0, B = 1, G = 2, BG = 3, R = 4, RB = 5, GR = 6, W = 7 };

struct Cell {
    std::uint8_t ch = ' ';
    Attr attr = attr::make(W, N);
    bool operator==(const Cell&) const = default;
};

// The five parts of a colour string: standard, enhanced, border, background, unselected.
struct ColorSet {
    Attr standard = attr::make(W, N);
    Attr enhanced = attr::make(N, W);
    Attr border = attr::make(N, N);
    Attr background = attr::make(N, N);
    Attr unselected = attr::make(W, N);
};

// Parses one part ("W+/B", "I", "U", "X", "GR+/N", "" keeps `dflt`).
Attr parseColorPart(std::string_view part, Attr dflt);
// Parses a whole colour string; empty parts keep the default colours.
ColorSet parseColorString(std::string_view colorText);

class Screen {
  public:
    static constexpr int Rows = 25, Cols = 80;

    Screen();

    // --- cells -------------------------------------------------------------------
    const Cell& at(int row, int col) const { return cells_[row][col]; }
    // Writes bytes from (row, col) in one attribute; clipped to the screen.
    void put(int row, int col, std::string_view bytes, Attr a);
    // Fills the rectangle (inclusive corners, clipped) with one byte in one attribute.
    void fill(int top, int left, int bottom, int right, std::uint8_t ch, Attr a);
    // Sets only the attributes of a rectangle, keeping the characters (shadows).
    void paint(int top, int left, int bottom, int right, Attr a);
    // Scrolls a region up (n > 0) or down (n < 0); n == 0 clears it. New lines are blank.
    void scroll(int top, int left, int bottom, int right, int n, Attr blank);
    // SAVESCREEN / RESTSCREEN of a region: 2 bytes per cell in the saved text
    // (character, then attribute low byte; the high attribute bits are kept in a third
    // byte-plane after the cells, so a restore is exact).
    std::string save(int top, int left, int bottom, int right) const;
    void restore(int top, int left, int bottom, int right, std::string_view saved);

    // --- cursor ------------------------------------------------------------------
    int row() const { return row_; }
    int col() const { return col_; }
    void setpos(int row, int col) {
        row_ = row;
        col_ = col;
    }
    int cursor() const { return cursorShape_; }  // 0 = hidden (SC_NONE), 1 = normal
    int setcursor(int shape);                    // returns the previous shape

    // --- colours -----------------------------------------------------------------
    // `setcolor`: sets a colour string ("" restores the default) and returns the previous.
    std::string setcolor(std::string_view colorText);
    const std::string& colorString() const { return colorString_; }
    const ColorSet& colors() const { return colors_; }

    // --- change tracking (for the terminal) ----------------------------------------
    bool dirty(int row) const { return dirty_[row]; }
    void markAllDirty() { dirty_.fill(true); }
    void clean() { dirty_.fill(false); }

  private:
    std::array<std::array<Cell, Cols>, Rows> cells_;
    std::array<bool, Rows> dirty_{};
    int row_ = 0, col_ = 0;
    int cursorShape_ = 1;
    std::string colorString_;
    ColorSet colors_;
};

}  // namespace platform

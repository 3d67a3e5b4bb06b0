// screen — cells, clipping, save/restore and colour strings of the screen model.
//
// Colour string syntax, one part: a foreground and an optional background letter group
// separated by "/", each a letter code of N B G BG R RB GR W; "+" after a colour makes that
// colour bright (so "RB/GR+" is magenta on bright yellow), "*" anywhere makes the background
// bright; "I" alone is inverse (N/W), "U" underline, "X" invisible (the cells show blanks).
// Blanks around a part are ignored; a part without a background has black (N) behind it.
#include "platform/screen.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// ORDER: the letter groups follow enum Colour.
constexpr std::string_view kLetters[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// One side of a part ("GR+", "b", "W*"): the colour number with bit 3 set when bright;
// -1 when no colour letter is present. `blink` is set by "*".
int parseSide(std::string_view side, bool& blink) {
    std::string letters;
    bool bright = false;
    for (char c : side) {
        if (c == '+')
            bright = true;
        else if (c == '*')
            blink = true;
        else if (c != ' ')
            letters.push_back(static_cast<char>(std::toupper(c)));
    }
    for (int n = 0; n < 8; ++n)
        if (letters == kLetters[n]) return n | (bright ? 8 : 0);
    return -1;
}

// The single-letter forms "I", "U" and "X"; -1 when `part` is none of them.
int specialPart(std::string_view part) {
    if (part.size() != 1) return -1;
    switch (std::toupper(part[0])) {
        case 'I':
            return attr::make(N, W);
        case 'U':
            return attr::make(W, N) | attr::Underline;
        case 'X':
            return attr::make(N, N) | attr::Hidden;
        default:
            return -1;
    }
}

}  // namespace

Attr parseColorPart(std::string_view part, Attr dflt) {
    part = trim(part);
    if (part.empty()) return dflt;
    if (int special = specialPart(part); special >= 0) return static_cast<Attr>(special);
    size_t slash = part.find('/');
    bool blink = false;
    int fg = parseSide(part.substr(0, slash), blink);
    int bg = slash == std::string_view::npos ? N : parseSide(part.substr(slash + 1), blink);
    if (fg < 0) fg = attr::fg(dflt);
    if (bg < 0) bg = N;
    if (blink) bg |= 8;
    return attr::make(fg, bg);
}

ColorSet parseColorString(std::string_view colorText) {
    ColorSet set;
    Attr* slots[5] = {&set.standard, &set.enhanced, &set.border, &set.background, &set.unselected};
    for (Attr* slot : slots) {
        size_t comma = colorText.find(',');
        *slot = parseColorPart(colorText.substr(0, comma), *slot);
        if (comma == std::string_view::npos) break;
        colorText.remove_prefix(comma + 1);
    }
    return set;
}

Screen::Screen() { dirty_.fill(true); }

void Screen::put(int row, int col, std::string_view bytes, Attr a) {
    if (row < 0 || row >= Rows) return;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int c = col + static_cast<int>(i);
        if (c >= Cols) break;
        if (c >= 0) cells_[row][c] = Cell{static_cast<std::uint8_t>(bytes[i]), a};
    }
    dirty_[row] = true;
}

void Screen::fill(int top, int left, int bottom, int right, std::uint8_t ch, Attr a) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1), right = std::min(right, Cols - 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) cells_[r][c] = Cell{ch, a};
        dirty_[r] = true;
    }
}

void Screen::paint(int top, int left, int bottom, int right, Attr a) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1), right = std::min(right, Cols - 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) cells_[r][c].attr = a;
        dirty_[r] = true;
    }
}

void Screen::scroll(int top, int left, int bottom, int right, int n, Attr blank) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1), right = std::min(right, Cols - 1);
    int height = bottom - top + 1;
    if (height <= 0 || left > right) return;
    if (n == 0 || n >= height || -n >= height) return fill(top, left, bottom, right, ' ', blank);
    // Copy in the direction that never reads a row already overwritten.
    for (int i = 0; i < height - std::abs(n); ++i) {
        int to = n > 0 ? top + i : bottom - i;
        std::copy(&cells_[to + n][left], &cells_[to + n][right] + 1, &cells_[to][left]);
        dirty_[to] = true;
    }
    if (n > 0)
        fill(bottom - n + 1, left, bottom, right, ' ', blank);
    else
        fill(top, left, top - n - 1, right, ' ', blank);
}

// Layout of a saved region of n cells: n pairs (character, attribute bits 0-7), then n
// bytes holding attribute bits 8-15. A text of any other length restores nothing.
std::string Screen::save(int top, int left, int bottom, int right) const {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1), right = std::min(right, Cols - 1);
    std::string pairs, high;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const Cell& cell = cells_[r][c];
            pairs.push_back(static_cast<char>(cell.ch));
            pairs.push_back(static_cast<char>(cell.attr & 0xFF));
            high.push_back(static_cast<char>(cell.attr >> 8));
        }
    return pairs + high;
}

void Screen::restore(int top, int left, int bottom, int right, std::string_view saved) {
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1), right = std::min(right, Cols - 1);
    size_t n = size_t(std::max(0, bottom - top + 1)) * size_t(std::max(0, right - left + 1));
    if (n == 0 || saved.size() != 3 * n) return;
    size_t i = 0;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c, ++i) {
            auto hi = static_cast<unsigned char>(saved[2 * n + i]);
            auto lo = static_cast<unsigned char>(saved[2 * i + 1]);
            cells_[r][c] = Cell{static_cast<std::uint8_t>(saved[2 * i]), Attr(hi << 8 | lo)};
        }
        dirty_[r] = true;
    }
}

int Screen::setcursor(int shape) {
    int old = cursorShape_;
    cursorShape_ = shape;
    return old;
}

std::string Screen::setcolor(std::string_view colorText) {
    std::string old = colorString_;
    colorString_ = std::string(colorText);
    colors_ = parseColorString(colorText);
    return old;
}

}  // namespace platform

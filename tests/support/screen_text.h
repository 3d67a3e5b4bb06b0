// screen_text — test helpers that read the screen model back as readable text.
//
// rowText gives a row (or part of it) as UTF-8, through the CP850 table: umlauts and box
// lines read as themselves, code 255 as a no-break space (U+00A0).
// colorName gives an attribute as colour letters: "W+/B" (bright white on blue), "RB/GR+"
// (bright background), "X" for invisible cells, " U" appended for underline.
#pragma once

#include <string>

#include "platform/cp850.h"
#include "platform/screen.h"

namespace tervan_test {

inline std::string rowText(const platform::Screen& s, int row, int col = 0,
                           int len = platform::Screen::Cols) {
    std::string bytes;
    for (int c = col; c < col + len && c < platform::Screen::Cols; ++c)
        bytes.push_back(static_cast<char>(s.at(row, c).ch));
    return platform::cp850ToUtf8(bytes);
}

inline std::string colorName(platform::Attr a) {
    static const char* const letters[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
    if (a & platform::attr::Hidden) return "X";
    int fg = platform::attr::fg(a), bg = platform::attr::bg(a);
    std::string s = std::string(letters[fg & 7]) + (fg & 8 ? "+" : "") + "/" + letters[bg & 7] +
                    (bg & 8 ? "+" : "");
    if (a & platform::attr::Underline) s += " U";
    return s;
}

inline std::string cellColor(const platform::Screen& s, int row, int col) {
    return colorName(s.at(row, col).attr);
}

}  // namespace tervan_test

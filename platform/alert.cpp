// alert — layout, drawing and keys of the alert box.
#include "platform/alert.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime.h"
#include "platform/screen_ops.h"

namespace platform {

namespace {

// Room for text inside the screen: frame and one blank each side.
constexpr int kMaxText = Screen::Cols - 4;
constexpr int kMaxLines = Screen::Rows - 6;

struct Layout {
    std::vector<std::string> lines;
    int top = 0, left = 0, bottom = 0, right = 0;
    int choicesCol = 0;  // where the row of choices starts
};

// Appends `line` as lines of at most kMaxText characters, broken at the last blank that
// fits (the blank is dropped) or, in a word longer than a line, at the edge.
void wrapLine(std::string_view line, std::vector<std::string>& lines) {
    while (line.size() > size_t(kMaxText)) {
        size_t cut = line.rfind(' ', size_t(kMaxText));
        size_t next = cut;
        if (cut == std::string_view::npos || cut == 0)
            cut = next = size_t(kMaxText);
        else
            next = cut + 1;
        lines.emplace_back(line.substr(0, cut));
        line.remove_prefix(next);
    }
    lines.emplace_back(line);
}

// The lines of the message: ";" starts a new line, a line too long for the box goes on in
// the next. What the screen cannot hold is left out.
std::vector<std::string> splitLines(std::string_view message) {
    std::vector<std::string> lines;
    for (;;) {
        size_t semi = message.find(';');
        wrapLine(message.substr(0, semi), lines);
        if (semi == std::string_view::npos) break;
        message.remove_prefix(semi + 1);
    }
    if (lines.size() > size_t(kMaxLines)) lines.resize(size_t(kMaxLines));
    return lines;
}

int choicesWidth(const std::vector<std::string>& choices) {
    int w = 0;
    for (const auto& c : choices) w += int(c.size()) + 2;
    return std::min(w + 2 * (int(choices.size()) - 1), kMaxText);
}

Layout layout(std::string_view message, const std::vector<std::string>& choices) {
    Layout l;
    l.lines = splitLines(message);
    int inner = choicesWidth(choices);
    for (const auto& line : l.lines) inner = std::max(inner, int(line.size()));
    int height = int(l.lines.size()) + 4, width = inner + 4;
    l.top = (Screen::Rows - height) / 2, l.left = (Screen::Cols - width) / 2;
    l.bottom = l.top + height - 1, l.right = l.left + width - 1;
    l.choicesCol = l.left + (width - choicesWidth(choices)) / 2;
    return l;
}

void drawBox(Runtime& rt, const Layout& l) {
    Screen& s = rt.screen;
    std::string frame = std::string(kFrameSingle) + ' ';
    dispbox(rt, l.top, l.left, l.bottom, l.right, frame);
    int inner = l.right - l.left - 1;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        int col = l.left + 1 + (inner - int(l.lines[i].size())) / 2;
        s.put(l.top + 1 + int(i), col, l.lines[i], s.colors().standard);
    }
}

void drawChoices(Runtime& rt, const Layout& l, const std::vector<std::string>& choices, int sel) {
    Screen& s = rt.screen;
    int col = l.choicesCol, r = l.bottom - 1;
    for (size_t i = 0; i < choices.size(); ++i) {
        Attr a = int(i) == sel ? s.colors().enhanced : s.colors().standard;
        std::string text = " " + choices[i] + " ";
        text = text.substr(0, size_t(std::max(0, l.right - col)));
        s.put(r, col, text, a);
        col += int(text.size()) + 2;
    }
}

// The number of the first choice that starts with the typed character, or 0.
int byFirstLetter(const std::vector<std::string>& choices, int k) {
    if (k < 32 || k > 255) return 0;
    auto up = [](int c) { return std::toupper(c & 0xFF); };
    for (size_t i = 0; i < choices.size(); ++i)
        if (!choices[i].empty() && up(static_cast<unsigned char>(choices[i][0])) == up(k))
            return int(i) + 1;
    return 0;
}

// Reads keys until a choice is taken; returns its number or 0 for Esc.
int choose(Runtime& rt, const Layout& l, const std::vector<std::string>& choices) {
    int n = int(choices.size()), sel = 0;
    for (;;) {
        drawChoices(rt, l, choices, sel);
        int k = waitKey(rt);
        if (k == key::Esc) return 0;
        if (k == key::Enter) return sel + 1;
        if (k == key::Left)
            sel = (sel + n - 1) % n;
        else if (k == key::Right)
            sel = (sel + 1) % n;
        else if (int hit = byFirstLetter(choices, k))
            return hit;
    }
}

// Puts back the covered region, the cursor and its shape when the alert ends, also when
// a key wait throws.
class CoverGuard {
  public:
    CoverGuard(Screen& s, const Layout& l)
        : s_(s),
          l_(l),
          saved_(s.save(l.top, l.left, l.bottom, l.right)),
          row_(s.row()),
          col_(s.col()),
          cursor_(s.setcursor(0)) {}
    ~CoverGuard() {
        s_.restore(l_.top, l_.left, l_.bottom, l_.right, saved_);
        s_.setcursor(cursor_);
        s_.setpos(row_, col_);
    }
    CoverGuard(const CoverGuard&) = delete;
    CoverGuard& operator=(const CoverGuard&) = delete;

  private:
    Screen& s_;
    const Layout& l_;
    std::string saved_;
    int row_, col_, cursor_;
};

}  // namespace

int alert(Runtime& rt, std::string_view message, const std::vector<std::string>& choices) {
    if (choices.empty()) return 0;
    Layout l = layout(message, choices);
    CoverGuard guard(rt.screen, l);
    drawBox(rt, l);
    return choose(rt, l, choices);
}

}  // namespace platform

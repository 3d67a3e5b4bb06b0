// memo_text — display lines, word wrap and editing of the memo editor's text.
// See memo_text.h for the layout invariants.
#include "platform/memo_text.h"

#include <algorithm>

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without its soft line breaks.
std::string dropSoftBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kSoftCR && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string hardcr(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == kSoftCR && out[i + 1] == '\n') out[i] = '\r';
    }
    return out;
}

MemoText::MemoText(std::string_view text, int width, bool wrap)
    : text_(dropSoftBreaks(text)), width_(width > 0 ? size_t(width) : 0), wrap_(wrap) {
    layout(0, text_.size(), lines_);
}

void MemoText::setWrap(bool on) {
    wrap_ = on;
    lines_.clear();
    layout(0, text_.size(), lines_);
}

std::string MemoText::withSoftBreaks() const {
    std::string out;
    out.reserve(text_.size() + lines_.size() * 2);
    for (const MemoLine& l : lines_) {
        out.append(text_, l.start, l.len + endBytes(l));
        if (l.end == LineEnd::Soft) out += "\x8D\n";
    }
    return out;
}

size_t MemoText::endBytes(const MemoLine& l) const {
    switch (l.end) {
        case LineEnd::CrLf:
            return 2;
        case LineEnd::Lf:
            return 1;
        default:
            return 0;
    }
}

// The last line that starts at or before pos.
size_t MemoText::lineOf(size_t pos) const {
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](size_t p, const MemoLine& l) { return p < l.start; });
    return size_t(it - lines_.begin()) - 1;
}

size_t MemoText::offset(MemoPlace p) const {
    const MemoLine& l = lines_[std::min(p.line, lines_.size() - 1)];
    return l.start + std::min(p.col, l.len);
}

MemoPlace MemoText::place(size_t pos, size_t preferLine) const {
    size_t i = lineOf(pos);
    const MemoLine& l = lines_[i];
    if (pos == l.start && i > 0 && lines_[i - 1].end == LineEnd::Soft &&
        lines_[i - 1].len < width_ && preferLine < i) {
        return {i - 1, lines_[i - 1].len};
    }
    return {i, std::min(pos - l.start, l.len)};
}

size_t MemoText::hardEndAt(size_t pos) const {
    if (pos >= text_.size()) return 0;
    if (text_[pos] == '\n') return 1;
    return text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n' ? 2 : 0;
}

size_t MemoText::hardEndBefore(size_t pos) const {
    if (pos == 0 || text_[pos - 1] != '\n') return 0;
    return pos > 1 && text_[pos - 2] == '\r' ? 2 : 1;
}

// Replaces n bytes at pos, then lays out again the paragraphs from the one holding pos to
// the one holding pos + n (old text), and shifts the starts of the lines after them.
MemoChange MemoText::replace(size_t pos, size_t n, std::string_view bytes) {
    size_t a = lineOf(pos);
    while (a > 0 && lines_[a - 1].end == LineEnd::Soft) --a;
    size_t b = lineOf(pos + n);
    while (lines_[b].end == LineEnd::Soft) ++b;
    const size_t from = lines_[a].start;
    const size_t oldTo = lines_[b].stop() + endBytes(lines_[b]);
    // A region that reaches the text end also takes the empty last line after a final
    // line end: layout() lays that line out again.
    if (oldTo == text_.size()) b = lines_.size() - 1;
    text_.replace(pos, n, bytes);
    const size_t newTo = oldTo - n + bytes.size();

    std::vector<MemoLine> fresh;
    layout(from, newTo, fresh);
    for (size_t i = b + 1; i < lines_.size(); ++i)
        lines_[i].start = lines_[i].start - n + bytes.size();
    const size_t oldCount = b - a + 1;
    lines_.erase(lines_.begin() + long(a), lines_.begin() + long(b) + 1);
    lines_.insert(lines_.begin() + long(a), fresh.begin(), fresh.end());
    return {a, a + fresh.size() - 1, fresh.size() != oldCount};
}

// Lays out [from, to): from starts a paragraph; to ends one after its hard line end, or is
// the end of the text (which always gets a last line, empty after a final line end).
void MemoText::layout(size_t from, size_t to, std::vector<MemoLine>& out) const {
    size_t s = from;
    for (;;) {
        size_t nl = text_.find('\n', s);
        if (nl == std::string::npos || nl >= to) {
            if (s < to || to == text_.size()) wrapParagraph(s, to, LineEnd::None, out);
            return;
        }
        bool cr = nl > s && text_[nl - 1] == '\r';
        wrapParagraph(s, cr ? nl - 1 : nl, cr ? LineEnd::CrLf : LineEnd::Lf, out);
        s = nl + 1;
        if (s == to && to != text_.size()) return;
    }
}

// Cuts one paragraph [from, to) into lines of at most width bytes (wrap on), each cut after
// the last blank that fits, or hard at the width when a line has no blank.
void MemoText::wrapParagraph(size_t from, size_t to, LineEnd end,
                             std::vector<MemoLine>& out) const {
    size_t s = from;
    while (wrap_ && width_ > 0 && to - s > width_) {
        size_t cut = s + width_;
        for (size_t j = s + width_; j-- > s;) {
            if (text_[j] == ' ') {
                cut = j + 1;
                break;
            }
        }
        out.push_back({s, cut - s, LineEnd::Soft});
        s = cut;
    }
    out.push_back({s, to - s, end});
}

size_t MemoText::wordRight(size_t pos) const {
    size_t p = pos, n = text_.size();
    while (p < n && !isBlank(text_[p])) ++p;
    while (p < n && isBlank(text_[p])) ++p;
    return p;
}

size_t MemoText::wordLeft(size_t pos) const {
    size_t p = pos;
    while (p > 0 && isBlank(text_[p - 1])) --p;
    while (p > 0 && !isBlank(text_[p - 1])) --p;
    return p;
}

size_t MemoText::wordRightInParagraph(size_t pos) const {
    size_t p = pos, n = text_.size();
    while (p < n && text_[p] != ' ' && hardEndAt(p) == 0) ++p;
    while (p < n && text_[p] == ' ') ++p;
    return p - pos;
}

}  // namespace platform

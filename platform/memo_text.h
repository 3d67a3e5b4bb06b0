// memo_text — the text of the memo editor as bytes plus a table of display lines.
//
// Owns: the edited bytes, their division into display lines (hard line ends CR LF or a
// lone LF, and word wrap at the line length), editing at a byte offset, word movement,
// and `hardcr`.
// Does not own: the window, keys, cursor keeping or drawing (memoedit).
//
// The stored text holds no soft line breaks: a soft break (0x8D 0x0A) is layout only. It is
// dropped when a text is loaded and put back by withSoftBreaks() at every wrapped line end,
// so the layout always matches the current line length.
//
// Invariants:
//   1. lines() is never empty and covers the text in order: line i+1 starts at line i's
//      start + len + the bytes of its end (0 for Soft, 2 for CrLf, 1 for Lf).
//   2. Only the last line ends with None; it ends at text().size().
//   3. With wrap on, every line holds at most `width` bytes; a paragraph (the bytes between
//      hard ends) is cut after its last blank that keeps the line within the width, or hard
//      at the width when the line has no such blank.
// An edit re-wraps only the paragraphs it touches and shifts the later line starts, so a
// keystroke costs the length of one paragraph, not of the whole text.
// Calls below: nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr char kSoftCR = '\x8D';

// `hardcr`: turns every soft line break (0x8D 0x0A) into a hard one (0x0D 0x0A). A lone 0x8D
// is a character of the code page and stays.
std::string hardcr(std::string_view text);

enum class LineEnd : std::uint8_t { None, Soft, CrLf, Lf };

struct MemoLine {
    size_t start = 0;
    size_t len = 0;  // bytes of text, the line end not included
    LineEnd end = LineEnd::None;
    size_t stop() const { return start + len; }
};

// The display lines touched by an edit, in the new layout.
struct MemoChange {
    size_t firstLine = 0;
    size_t lastLine = 0;        // last re-laid line
    bool countChanged = false;  // lines after lastLine moved up or down
};

// A cursor place: display line and column, both from 0.
struct MemoPlace {
    size_t line = 0;
    size_t col = 0;
    bool operator==(const MemoPlace&) const = default;
};

class MemoText {
  public:
    // Loads `text` (soft breaks dropped). width < 1 means no wrap.
    MemoText(std::string_view text, int width, bool wrap);

    // --- content -------------------------------------------------------------------
    const std::string& text() const { return text_; }
    // The text as the editor returns it: soft breaks at wrapped line ends.
    std::string withSoftBreaks() const;
    bool wrap() const { return wrap_; }
    // Switches wrapping on or off and lays the whole text out again.
    void setWrap(bool on);

    // --- lines ---------------------------------------------------------------------
    size_t lineCount() const { return lines_.size(); }
    const MemoLine& line(size_t i) const { return lines_[i]; }
    // The byte offset of a place; the column is clamped to the line's length.
    size_t offset(MemoPlace p) const;
    // The place of a byte offset. An offset where a wrapped line meets the next one is shown
    // at the end of the upper line when that line has room and preferLine (the line the
    // cursor stood on) is not below it; otherwise at the start of the lower line.
    MemoPlace place(size_t pos, size_t preferLine = 0) const;

    // --- editing (offsets must lie on a character or a line end) -----------------------
    MemoChange replace(size_t pos, size_t n, std::string_view bytes);
    MemoChange insert(size_t pos, std::string_view bytes) { return replace(pos, 0, bytes); }
    MemoChange erase(size_t pos, size_t n) { return replace(pos, n, {}); }
    // Bytes of the hard line end that starts at pos (2, 1) or 0.
    size_t hardEndAt(size_t pos) const;
    // Bytes of the hard line end that ends just before pos (2, 1) or 0.
    size_t hardEndBefore(size_t pos) const;

    // --- words ---------------------------------------------------------------------
    // Start of the next word after pos (line ends count as blanks); the text end if none.
    size_t wordRight(size_t pos) const;
    // Start of the word before pos; 0 if none.
    size_t wordLeft(size_t pos) const;
    // Bytes from pos to the start of the next word within pos's paragraph.
    size_t wordRightInParagraph(size_t pos) const;

  private:
    size_t lineOf(size_t pos) const;
    size_t endBytes(const MemoLine& l) const;
    void layout(size_t from, size_t to, std::vector<MemoLine>& out) const;
    void wrapParagraph(size_t from, size_t to, LineEnd end, std::vector<MemoLine>& out) const;

    std::string text_;
    std::vector<MemoLine> lines_;
    size_t width_;
    bool wrap_;
};

}  // namespace platform

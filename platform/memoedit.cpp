// memoedit — the view and keys of MEMOEDIT over a MemoText.
//
// A key becomes a command through one table; commands run in one flat switch. Every command
// leaves the cursor on a line of the text with a column within it, then the view follows the
// cursor, and only the lines an edit touched are drawn again (the whole window only when the
// view moved or the line count changed below the edit).
#include "platform/memoedit.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "platform/memo_text.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace platform {

namespace {

enum class Cmd {
    None,
    Char,
    Up,
    Down,
    Left,
    Right,
    WordLeft,
    WordRight,
    Home,
    End,
    WinTop,
    PgUp,
    PgDn,
    TextTop,
    TextEnd,
    Enter,
    Del,
    Backspace,
    Tab,
    InsLine,
    DelLine,
    DelWord,
    Insert,
    Save,
    Abandon
};

struct KeyCmd {
    int key;
    Cmd cmd;
    bool toUser;  // handed to the user function before the default action
};

// The editor's own keys. Ctrl+E/X/S/D, Ctrl+A/F and Ctrl+End have the codes of Up, Down,
// Left, Right, Home, End and Ctrl+W, so they need no rows of their own.
constexpr KeyCmd kKeys[] = {
    {key::Up, Cmd::Up, false},
    {key::Down, Cmd::Down, false},
    {key::Left, Cmd::Left, false},
    {key::Right, Cmd::Right, false},
    {key::CtrlLeft, Cmd::WordLeft, false},
    {key::CtrlRight, Cmd::WordRight, false},
    {key::Home, Cmd::Home, false},
    {key::End, Cmd::End, false},
    {key::CtrlHome, Cmd::WinTop, false},
    {key::PgUp, Cmd::PgUp, false},
    {key::PgDn, Cmd::PgDn, false},
    {key::CtrlPgUp, Cmd::TextTop, false},
    {key::CtrlPgDn, Cmd::TextEnd, false},
    {key::Enter, Cmd::Enter, false},
    {key::Del, Cmd::Del, false},
    {key::Backspace, Cmd::Backspace, false},
    {key::Tab, Cmd::Tab, false},
    {key::ctrl('N'), Cmd::InsLine, true},
    {key::ctrl('Y'), Cmd::DelLine, true},
    {key::ctrl('T'), Cmd::DelWord, true},
    {key::Ins, Cmd::Insert, true},
    {key::CtrlW, Cmd::Save, true},
    {key::Esc, Cmd::Abandon, true},
};

bool isDataChar(int k) { return k >= 32 && k <= 255; }

KeyCmd lookup(int k) {
    for (const KeyCmd& kc : kKeys)
        if (kc.key == k) return kc;
    return {k, isDataChar(k) ? Cmd::Char : Cmd::None, !isDataChar(k)};
}

enum class Outcome { Go, Save, Abandon };

class MemoEditor {
  public:
    MemoEditor(Runtime& rt, std::string_view text, int top, int left, int bottom, int right,
               bool edit, const MemoCallback& uf, int lineLength, int tabSize)
        : rt_(rt),
          original_(text),
          doc_(text, lineLength > 0 ? lineLength : right - left + 1, true),
          top_(top),
          left_(left),
          height_(size_t(std::max(1, bottom - top + 1))),
          width_(size_t(std::max(1, right - left + 1))),
          edit_(edit),
          uf_(uf),
          tabSize_(size_t(std::max(1, tabSize))) {}

    void start(int startLine, int startCol, int winRow, int winCol);
    std::string run();
    void drawAll() {
        dirtyAll_ = true;
        draw();
    }

  private:
    // --- protocol ----
    void startup();
    int callUser(int mode);
    Outcome onKey(int k);
    Outcome applyCode(int code, Cmd cmd, int k);
    std::string result() const;
    // --- commands ----
    Outcome exec(Cmd cmd, int k);
    void editCmd(Cmd cmd, int k);
    void moveVert(long delta);
    void scrollVert(long delta);
    void page(long delta);
    void moveTo(MemoPlace p);
    void typeChar(char c);
    void enter();
    void tab();
    void deleteLine();
    void edit(size_t pos, size_t n, std::string_view bytes, size_t newPos);
    void toggleWrap();
    // --- view ----
    size_t pos() const { return doc_.offset(cur_); }
    size_t lineLen(size_t i) const { return doc_.line(i).len; }
    void follow();
    void markLines(size_t from, size_t to);
    void draw();
    void drawLine(size_t i);
    void showCursor();

    Runtime& rt_;
    std::string original_;
    MemoText doc_;
    int top_, left_;
    size_t height_, width_;
    bool edit_;
    const MemoCallback& uf_;
    size_t tabSize_;

    MemoPlace cur_;
    size_t goalCol_ = 0;  // column kept over up and down moves
    size_t topLine_ = 0;  // first text line shown
    size_t leftCol_ = 0;  // first text column shown
    bool scroll_ = false;
    bool changed_ = false;
    bool dirtyAll_ = true;
    size_t dirtyFrom_ = 1, dirtyTo_ = 0;  // lines to draw again (empty when from > to)
};

void MemoEditor::start(int startLine, int startCol, int winRow, int winCol) {
    size_t line = size_t(std::clamp<long>(startLine - 1, 0, long(doc_.lineCount()) - 1));
    cur_ = {line, std::min(size_t(std::max(0, startCol)), lineLen(line))};
    goalCol_ = cur_.col;
    topLine_ = cur_.line - std::min(cur_.line, size_t(std::max(0, winRow)));
    leftCol_ = cur_.col - std::min(cur_.col, size_t(std::max(0, winCol)));
    follow();
    drawAll();
}

std::string MemoEditor::run() {
    startup();
    for (;;) {
        draw();
        if (uf_.kind == MemoCallback::Kind::Named && !rt_.kbd.hasTypeahead()) {
            callUser(memo_mode::Idle);
            showCursor();
        }
        int k = waitKey(rt_);
        std::string proc = uf_.kind == MemoCallback::Kind::Named ? uf_.name : "MEMOEDIT";
        if (runSetKey(rt_, k, proc, 0, "")) continue;
        Outcome o = onKey(k);
        if (o == Outcome::Save) return result();
        if (o == Outcome::Abandon) return original_;
    }
}

// Mode 3 until the user function answers 0; its toggles take effect at once.
void MemoEditor::startup() {
    if (uf_.kind != MemoCallback::Kind::Named) return;
    for (int code; (code = callUser(memo_mode::Init)) != memo_code::Default;) {
        if (code == memo_code::Insert) rt_.set.insert = !rt_.set.insert;
        if (code == memo_code::ToggleWrap) toggleWrap();
        if (code == memo_code::ToggleScroll) scroll_ = !scroll_;
        draw();
    }
}

int MemoEditor::callUser(int mode) {
    showCursor();
    MemoStatus st;
    st.line = int(cur_.line) + 1;
    st.col = int(cur_.col);
    st.winRow = int(cur_.line - topLine_);
    st.winCol = int(cur_.col - leftCol_);
    st.changed = changed_;
    st.wrap = doc_.wrap();
    st.scroll = scroll_;
    return uf_.fn(rt_, mode, st);
}

Outcome MemoEditor::onKey(int k) {
    KeyCmd kc = lookup(k);
    if (uf_.kind != MemoCallback::Kind::Named || !kc.toUser) return exec(kc.cmd, k);
    int mode = changed_ ? memo_mode::KeyChanged : memo_mode::KeyUnchanged;
    return applyCode(callUser(mode), kc.cmd, k);
}

Outcome MemoEditor::applyCode(int code, Cmd cmd, int k) {
    switch (code) {
        case memo_code::Default:
            return exec(cmd, k);
        case memo_code::Ignore:
            return Outcome::Go;
        case memo_code::ToggleWrap:
            toggleWrap();
            return Outcome::Go;
        case memo_code::ToggleScroll:
            scroll_ = !scroll_;
            return Outcome::Go;
        default:
            return exec(lookup(code).cmd, code);
    }
}

std::string MemoEditor::result() const { return changed_ ? doc_.withSoftBreaks() : original_; }

// One flat dispatch: movement here, changes of the text in editCmd.
Outcome MemoEditor::exec(Cmd cmd, int k) {
    switch (cmd) {
        case Cmd::Up:
            scroll_ ? scrollVert(-1) : moveVert(-1);
            break;
        case Cmd::Down:
            scroll_ ? scrollVert(1) : moveVert(1);
            break;
        case Cmd::Left:
            if (cur_.col > 0)
                moveTo({cur_.line, cur_.col - 1});
            else if (cur_.line > 0)
                moveTo({cur_.line - 1, lineLen(cur_.line - 1)});
            break;
        case Cmd::Right:
            if (cur_.col < lineLen(cur_.line))
                moveTo({cur_.line, cur_.col + 1});
            else if (cur_.line + 1 < doc_.lineCount())
                moveTo({cur_.line + 1, 0});
            break;
        case Cmd::WordLeft:
            moveTo(doc_.place(doc_.wordLeft(pos()), cur_.line));
            break;
        case Cmd::WordRight:
            moveTo(doc_.place(doc_.wordRight(pos()), cur_.line));
            break;
        case Cmd::Home:
            moveTo({cur_.line, 0});
            break;
        case Cmd::End:
            moveTo({cur_.line, lineLen(cur_.line)});
            break;
        case Cmd::WinTop:
            moveTo({topLine_, 0});
            break;
        case Cmd::PgUp:
            page(-long(height_));
            break;
        case Cmd::PgDn:
            page(long(height_));
            break;
        case Cmd::TextTop:
            moveTo({0, 0});
            break;
        case Cmd::TextEnd:
            moveTo({doc_.lineCount() - 1, lineLen(doc_.lineCount() - 1)});
            break;
        case Cmd::Insert:
            if (edit_) rt_.set.insert = !rt_.set.insert;
            break;
        case Cmd::Save:
            return Outcome::Save;
        case Cmd::Abandon:
            return Outcome::Abandon;
        case Cmd::None:
            break;
        default:
            if (edit_) editCmd(cmd, k);
            break;
    }
    return Outcome::Go;
}

// The commands that change the text (edit mode only).
void MemoEditor::editCmd(Cmd cmd, int k) {
    size_t p = pos();
    switch (cmd) {
        case Cmd::Char:
            typeChar(char(k));
            break;
        case Cmd::Enter:
            enter();
            break;
        case Cmd::Tab:
            tab();
            break;
        case Cmd::Del: {
            size_t n = doc_.hardEndAt(p);
            if (n == 0 && p < doc_.text().size()) n = 1;
            if (n > 0) edit(p, n, {}, p);
            break;
        }
        case Cmd::Backspace: {
            size_t n = p == 0 ? 0 : std::max<size_t>(1, doc_.hardEndBefore(p));
            if (n > 0) edit(p - n, n, {}, p - n);
            break;
        }
        case Cmd::InsLine: {
            size_t start = doc_.line(cur_.line).start;
            edit(start, 0, "\r\n", start);
            break;
        }
        case Cmd::DelLine:
            deleteLine();
            break;
        case Cmd::DelWord: {
            size_t n = doc_.wordRightInParagraph(p);
            if (n > 0)
                edit(p, n, {}, p);
            else
                editCmd(Cmd::Del, k);
            break;
        }
        default:
            break;
    }
}

void MemoEditor::moveVert(long delta) {
    long line = long(cur_.line) + delta;
    if (line < 0 || line >= long(doc_.lineCount())) return;
    cur_ = {size_t(line), std::min(goalCol_, lineLen(size_t(line)))};
    follow();
}

// Scroll mode: the text moves under a cursor that keeps its row in the window.
void MemoEditor::scrollVert(long delta) {
    long top = long(topLine_) + delta;
    if (top < 0 || top >= long(doc_.lineCount())) return moveVert(delta);
    topLine_ = size_t(top);
    dirtyAll_ = true;
    moveVert(delta);
}

// PgUp and PgDn: the view and the cursor move by one window height.
void MemoEditor::page(long delta) {
    long last = long(doc_.lineCount()) - 1;
    long top = std::clamp(long(topLine_) + delta, 0L, std::max(0L, last));
    long line = std::clamp(long(cur_.line) + delta, 0L, last);
    if (top != long(topLine_)) dirtyAll_ = true;
    topLine_ = size_t(top);
    cur_ = {size_t(line), std::min(goalCol_, lineLen(size_t(line)))};
    follow();
}

void MemoEditor::moveTo(MemoPlace p) {
    cur_ = p;
    goalCol_ = p.col;
    follow();
}

// Insert mode inserts; overwrite mode replaces the character under the cursor, but never a
// line end.
void MemoEditor::typeChar(char c) {
    size_t p = pos();
    bool over = !rt_.set.insert && p < doc_.text().size() && doc_.hardEndAt(p) == 0;
    edit(p, over ? 1 : 0, std::string_view(&c, 1), p + 1);
}

// Insert mode breaks the line; overwrite mode goes to the next line's start and adds a line
// only at the end of the text.
void MemoEditor::enter() {
    if (!rt_.set.insert && cur_.line + 1 < doc_.lineCount()) return moveTo({cur_.line + 1, 0});
    size_t p = rt_.set.insert ? pos() : doc_.text().size();
    edit(p, 0, "\r\n", p + 2);
}

// Tab: blanks up to the next tab stop (insert mode), or the cursor moves there.
void MemoEditor::tab() {
    size_t n = tabSize_ - cur_.col % tabSize_;
    if (!rt_.set.insert) return moveTo({cur_.line, std::min(cur_.col + n, lineLen(cur_.line))});
    size_t p = pos();
    edit(p, 0, std::string(n, ' '), p + n);
}

// Ctrl+Y: the line goes with its hard line end; the cursor stands at the start of what
// follows.
void MemoEditor::deleteLine() {
    const MemoLine& l = doc_.line(cur_.line);
    size_t n = l.len + doc_.hardEndAt(l.stop());
    if (n > 0) edit(l.start, n, {}, l.start);
}

void MemoEditor::edit(size_t p, size_t n, std::string_view bytes, size_t newPos) {
    MemoChange ch = doc_.replace(p, n, bytes);
    changed_ = true;
    markLines(ch.firstLine, ch.countChanged ? topLine_ + height_ : ch.lastLine);
    moveTo(doc_.place(newPos, cur_.line));
}

void MemoEditor::toggleWrap() {
    size_t p = pos();
    doc_.setWrap(!doc_.wrap());
    cur_ = doc_.place(p, 0);
    goalCol_ = cur_.col;
    dirtyAll_ = true;
    follow();
}

// Moves the view so that the cursor is inside the window.
void MemoEditor::follow() {
    size_t top = topLine_, left = leftCol_;
    if (cur_.line < topLine_) topLine_ = cur_.line;
    if (cur_.line >= topLine_ + height_) topLine_ = cur_.line - height_ + 1;
    // Columns: back to the first one whenever the cursor fits without shifting, so that the
    // shift for a cursor standing after a full wrapped line lasts one keystroke only.
    if (cur_.col < width_) leftCol_ = 0;
    if (cur_.col < leftCol_) leftCol_ = cur_.col;
    if (cur_.col >= leftCol_ + width_) leftCol_ = cur_.col - width_ + 1;
    if (top != topLine_ || left != leftCol_) dirtyAll_ = true;
}

void MemoEditor::markLines(size_t from, size_t to) {
    if (dirtyFrom_ > dirtyTo_) {
        dirtyFrom_ = from;
        dirtyTo_ = to;
        return;
    }
    dirtyFrom_ = std::min(dirtyFrom_, from);
    dirtyTo_ = std::max(dirtyTo_, to);
}

void MemoEditor::draw() {
    size_t from = dirtyAll_ ? topLine_ : std::max(dirtyFrom_, topLine_);
    size_t to = dirtyAll_ ? topLine_ + height_ - 1 : std::min(dirtyTo_, topLine_ + height_ - 1);
    for (size_t i = from; i <= to && from <= to; ++i) drawLine(i);
    dirtyAll_ = false;
    dirtyFrom_ = 1;
    dirtyTo_ = 0;
    showCursor();
}

// One window row: the line's bytes from the first column shown, blank-padded; a tab shows
// as one blank.
void MemoEditor::drawLine(size_t i) {
    std::string row(width_, ' ');
    if (i < doc_.lineCount()) {
        const MemoLine& l = doc_.line(i);
        for (size_t c = leftCol_; c < l.len && c - leftCol_ < width_; ++c) {
            char ch = doc_.text()[l.start + c];
            row[c - leftCol_] = ch == '\t' ? ' ' : ch;
        }
    }
    rt_.screen.put(top_ + int(i - topLine_), left_, row, rt_.screen.colors().standard);
}

void MemoEditor::showCursor() {
    rt_.screen.setpos(top_ + int(cur_.line - topLine_), left_ + int(cur_.col - leftCol_));
}

}  // namespace

// MEMOEDIT
std::string memoedit(Runtime& rt, std::string_view text, int top, int left, int bottom, int right,
                     bool edit, const MemoCallback& userFunction, int lineLength, int tabSize,
                     int startLine, int startCol, int winRow, int winCol) {
    MemoEditor ed(rt, text, top, left, bottom, right, edit, userFunction, lineLength, tabSize);
    ed.start(startLine, startCol, winRow, winCol);
    if (userFunction.kind == MemoCallback::Kind::Display) return std::string(text);
    return ed.run();
}

}  // namespace platform

// dbedit — the browse core (cell cursor, column layout, drawing, the user-function loop) and
// DBEDIT, the browse over the current work area.
//
// The window: headings on the top row, the heading separator line below them, one record per
// row under it. Columns are laid out from the first column shown; a column wider than the
// window is cut to its width. The browse keeps the window row of the current record
// (rowPos) and draws the other rows by walking from the current record up to the first
// row and then down, so only as many records as the window shows are ever read.
#include "platform/dbedit.h"

#include <algorithm>

#include "platform/dates.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/workarea.h"

namespace platform {

namespace {

// Box bytes of the code page: separators between columns and under the headings.
constexpr char kVert = '\xB3';       // │
constexpr char kDouble = '\xCD';     // ═
constexpr char kDoubleTee = '\xCB';  // ╦ (the code page has no single-down double tee)
constexpr size_t kSepWidth = 3;      // " │ " between two columns

struct Placed {
    size_t column;
    size_t x;  // offset from the window's left column
    size_t w;
};

class Browser {
  public:
    Browser(Runtime& rt, int top, int left, int bottom, int right, BrowseRows& rows,
            const std::vector<std::string>& headings, const DbeditCallback& uf);
    void run();

  private:
    enum class Move { None, Done, HitTop, HitBottom };
    Move cursorKey(int k);
    Move vertical(long n);
    void horizontal(size_t newCol);
    void pan(int dir);
    bool callUser(int mode);
    // --- layout and drawing ----
    std::vector<Placed> layout() const;
    void keepColumnVisible();
    void draw();
    void drawHeadings(const std::vector<Placed>& cols);
    void drawRows(const std::vector<Placed>& cols);
    void drawRow(size_t r, const std::vector<Placed>& cols, bool current);
    void placeCursor();

    Runtime& rt_;
    BrowseRows& rows_;
    std::vector<std::string> headings_;
    const DbeditCallback& uf_;
    int top_, left_;
    size_t width_, dataRows_;
    std::vector<size_t> widths_;
    size_t col_ = 0, firstCol_ = 0;
    long rowPos_ = 0;  // window row (from 0, below the separator) of the current record
    bool redrawAll_ = true, redrawRow_ = false;
};

Browser::Browser(Runtime& rt, int top, int left, int bottom, int right, BrowseRows& rows,
                 const std::vector<std::string>& headings, const DbeditCallback& uf)
    : rt_(rt),
      rows_(rows),
      headings_(headings),
      uf_(uf),
      top_(top),
      left_(left),
      width_(size_t(std::max(1, right - left + 1))),
      dataRows_(size_t(std::max(1, bottom - top - 1))) {
    headings_.resize(rows.columns());
    for (size_t c = 0; c < rows.columns(); ++c)
        widths_.push_back(
            std::clamp<size_t>(std::max(headings_[c].size(), rows.width(c)), 1, width_));
}

void Browser::run() {
    if (rows_.columns() == 0) return;
    for (;;) {
        draw();
        if (!rt_.kbd.hasTypeahead()) {
            if (!callUser(rows_.atEnd() ? dbedit_mode::Empty : dbedit_mode::Idle)) return;
            draw();
        }
        int k = waitKey(rt_);
        if (runSetKey(rt_, k, uf_.name, 0, "")) continue;
        Move m = cursorKey(k);
        int mode = m == Move::None        ? dbedit_mode::Key
                   : m == Move::HitTop    ? dbedit_mode::Top
                   : m == Move::HitBottom ? dbedit_mode::Bottom
                                          : -1;
        if (mode >= 0 && !callUser(mode)) return;
    }
}

// The browse's own keys: one flat dispatch. Ctrl+End has the code of Ctrl+W.
Browser::Move Browser::cursorKey(int k) {
    const std::vector<Placed> cols = layout();
    switch (k) {
        case key::Up:
            return vertical(-1);
        case key::Down:
            return vertical(1);
        case key::PgUp:
            return vertical(-long(dataRows_));
        case key::PgDn:
            return vertical(long(dataRows_));
        case key::CtrlPgUp:
            rows_.goTop();
            rowPos_ = 0;
            redrawAll_ = true;
            return Move::Done;
        case key::CtrlPgDn:
            rows_.goBottom();
            rowPos_ = long(dataRows_) - 1;
            redrawAll_ = true;
            return Move::Done;
        case key::Left:
            horizontal(col_ > 0 ? col_ - 1 : 0);
            return Move::Done;
        case key::Right:
            horizontal(std::min(col_ + 1, rows_.columns() - 1));
            return Move::Done;
        case key::Home:
            horizontal(cols.front().column);
            return Move::Done;
        case key::End:
            horizontal(cols.back().column);
            return Move::Done;
        case key::CtrlHome:
            horizontal(0);
            return Move::Done;
        case key::CtrlEnd:
            horizontal(rows_.columns() - 1);
            return Move::Done;
        case key::CtrlLeft:
            pan(-1);
            return Move::Done;
        case key::CtrlRight:
            pan(1);
            return Move::Done;
        default:
            return Move::None;
    }
}

// Up and down by n records; a move that gets nowhere reports the table's edge.
Browser::Move Browser::vertical(long n) {
    long moved = rows_.skip(n);
    if (moved == 0) return n < 0 ? Move::HitTop : Move::HitBottom;
    rowPos_ = std::clamp(rowPos_ + moved, 0L, long(dataRows_) - 1);
    redrawAll_ = true;
    return Move::Done;
}

void Browser::horizontal(size_t newCol) {
    col_ = newCol;
    redrawRow_ = true;
}

// Ctrl+Left/Right: the columns shown move by one; the cursor stays on a shown column.
void Browser::pan(int dir) {
    std::vector<Placed> cols = layout();
    if (dir < 0 && firstCol_ > 0) --firstCol_;
    if (dir > 0 && cols.back().column + 1 < rows_.columns()) ++firstCol_;
    cols = layout();
    col_ = std::clamp(col_, cols.front().column, cols.back().column);
    redrawAll_ = true;
}

// Calls the user function with the cursor at the start of the current cell. Returns false
// when it ends the browse; otherwise the current row (or all, after a move) is read again.
bool Browser::callUser(int mode) {
    placeCursor();
    long rec = rows_.recno();
    int code = uf_.fn(rt_, mode, int(col_) + 1);
    if (code == 0) return false;
    if (rows_.recno() != rec) redrawAll_ = true;
    redrawRow_ = true;
    return true;
}

std::vector<Placed> Browser::layout() const {
    std::vector<Placed> out;
    size_t x = 0;
    for (size_t c = firstCol_; c < widths_.size(); ++c) {
        if (!out.empty() && x + widths_[c] > width_) break;
        out.push_back({c, x, widths_[c]});
        x += widths_[c] + kSepWidth;
    }
    return out;
}

void Browser::keepColumnVisible() {
    size_t first = firstCol_;
    if (col_ < firstCol_) firstCol_ = col_;
    while (layout().back().column < col_) ++firstCol_;
    if (first != firstCol_) redrawAll_ = true;
}

void Browser::draw() {
    keepColumnVisible();
    const std::vector<Placed> cols = layout();
    if (redrawAll_) {
        drawHeadings(cols);
        drawRows(cols);
    } else if (redrawRow_ && !rows_.atEnd()) {
        drawRow(size_t(rowPos_), cols, true);
    }
    redrawAll_ = redrawRow_ = false;
    placeCursor();
}

void Browser::drawHeadings(const std::vector<Placed>& cols) {
    std::string head(width_, ' '), line(width_, kDouble);
    for (size_t i = 0; i < cols.size(); ++i) {
        const Placed& p = cols[i];
        head.replace(p.x, p.w, padr(headings_[p.column], long(p.w)));
        if (i + 1 < cols.size()) {
            head[p.x + p.w + 1] = kVert;
            line[p.x + p.w + 1] = kDoubleTee;
        }
    }
    const Attr a = rt_.screen.colors().standard;
    rt_.screen.put(top_, left_, head, a);
    rt_.screen.put(top_ + 1, left_, line, a);
}

// Walks up from the current record to the first row, draws downwards, then comes back.
void Browser::drawRows(const std::vector<Placed>& cols) {
    const Attr a = rt_.screen.colors().standard;
    const int first = top_ + 2;
    rt_.screen.fill(first, left_, first + int(dataRows_) - 1, left_ + int(width_) - 1, ' ', a);
    if (rows_.atEnd()) return;
    const long rec = rows_.recno();
    rowPos_ = -rows_.skip(-rowPos_);
    for (size_t r = 0; r < dataRows_; ++r) {
        if (r > 0 && rows_.skip(1) == 0) break;
        drawRow(r, cols, long(r) == rowPos_);
    }
    rows_.go(rec);
}

// One row from the record under the pointer; the current cell in the enhanced colour.
void Browser::drawRow(size_t r, const std::vector<Placed>& cols, bool current) {
    const Attr normal = rt_.screen.colors().standard, enh = rt_.screen.colors().enhanced;
    const int row = top_ + 2 + int(r);
    std::string line(width_, ' ');
    for (size_t i = 0; i + 1 < cols.size(); ++i) line[cols[i].x + cols[i].w + 1] = kVert;
    rt_.screen.put(row, left_, line, normal);
    for (const Placed& p : cols) {
        std::string v = rows_.cell(p.column);
        v.resize(p.w, ' ');
        rt_.screen.put(row, left_ + int(p.x), v, current && p.column == col_ ? enh : normal);
    }
}

void Browser::placeCursor() {
    for (const Placed& p : layout())
        if (p.column == col_) rt_.screen.setpos(top_ + 2 + int(rowPos_), left_ + int(p.x));
}

// The rows of DBEDIT: the current work area, its fields by name. Movement goes through the
// area's navigation, which hides deleted (and filtered) records; a step past the last record
// comes back to it, so the pointer never rests on the end-of-file record while records show.
class WorkAreaRows : public BrowseRows {
  public:
    WorkAreaRows(Runtime& rt, const std::vector<std::string>& fields);
    long skip(long n) override;
    void goTop() override { dbgotop(rt_); }
    void goBottom() override { dbgobottom(rt_); }
    bool atEnd() override { return eof(rt_); }
    long recno() override { return platform::recno(rt_); }
    void go(long rec) override { dbgoto(rt_, rec); }
    size_t width(size_t c) override;
    std::string cell(size_t c) override;

  private:
    Runtime& rt_;
    std::vector<int> pos_;  // field position per column
};

// A memo cell shows this marker; its text is never read for the browse.
constexpr std::string_view kMemoMarker = "<Memo>";

WorkAreaRows::WorkAreaRows(Runtime& rt, const std::vector<std::string>& fields)
    : BrowseRows(fields.size()), rt_(rt) {
    for (const std::string& name : fields) {
        int pos = fieldpos(rt, name);
        // The table lacks the field: the area's own error names the field and the table's
        // file; skipped, the column stays empty.
        if (pos == 0) fieldget(rt, name);
        pos_.push_back(pos);
    }
}

long WorkAreaRows::skip(long n) {
    long moved = 0;
    for (; n > 0 && !eof(rt_); --n, ++moved) {
        dbskip(rt_, 1);
        if (eof(rt_)) {
            dbskip(rt_, -1);
            break;
        }
    }
    for (; n < 0 && !eof(rt_); ++n, --moved) {
        dbskip(rt_, -1);
        if (bof(rt_)) break;
    }
    return moved;
}

size_t WorkAreaRows::width(size_t c) {
    int pos = pos_[c];
    switch (pos ? fieldtype(rt_, pos) : 'C') {
        case 'M':
            return kMemoMarker.size();
        case 'D':
            return dtoc(rt_, Date{}).size();
        case 'L':
            return 1;
        default:
            return pos ? size_t(fieldlen(rt_, pos)) : 0;
    }
}

// The value formatted by its type: texts as stored, numbers right-aligned in the field's
// width and decimals, dates in the date format, logicals T/F.
std::string WorkAreaRows::cell(size_t c) {
    int pos = pos_[c];
    if (pos == 0) return {};
    char type = fieldtype(rt_, pos);
    if (type == 'M') return std::string(kMemoMarker);
    Value v = fieldget(rt_, pos);
    switch (type) {
        case 'N':
            return str(v.number(), fieldlen(rt_, pos), fielddec(rt_, pos));
        case 'D':
            return dtoc(rt_, v.date());
        case 'L':
            return v.logical() ? "T" : "F";
        default:
            return v.str();
    }
}

}  // namespace

void browse(Runtime& rt, int top, int left, int bottom, int right, BrowseRows& rows,
            const std::vector<std::string>& headings, const DbeditCallback& userFunction) {
    Browser(rt, top, left, bottom, right, rows, headings, userFunction).run();
}

// DBEDIT
void dbedit(Runtime& rt, int top, int left, int bottom, int right,
            const std::vector<std::string>& fields, const DbeditCallback& userFunction,
            const std::vector<std::string>& headings) {
    WorkAreaRows rows(rt, fields);
    browse(rt, top, left, bottom, right, rows, headings.empty() ? fields : headings, userFunction);
}

}  // namespace platform

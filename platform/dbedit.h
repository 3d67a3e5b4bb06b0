// dbedit — the table browse DBEDIT: one record per row, one field per column, a cell cursor
// and a user function.
//
// Owns: the browse window (headings, heading separator, rows of cells, horizontal scrolling
// over columns wider than the window), the cell cursor and its keys, and the user-function
// protocol.
// Does not own: the records. The browse walks the current work area relative to its current
// record through BrowseRows (never loading the table); navigation that hides deleted records
// belongs to the work area. Key bindings are the keyboard's (runSetKey).
// Calls below: platform screen, keyboard, dates, funcs, runtime, workarea.
//
// The user-function protocol. The browse calls the user function with a mode and the number
// of the current column (from 1):
//   0  idle: the screen is complete and no typed-ahead key waits;
//   1  the user tried to move above the first record;
//   2  the user tried to move below the last record;
//   3  idle with no record to show;
//   4  a key arrived that the browse does not handle itself (anything but the cursor keys:
//      arrows, PgUp, PgDn, Home, End, Ctrl+Left/Right, Ctrl+Home/End, Ctrl+PgUp/PgDn).
// It answers 0 to end the browse or 1 to go on, after which the browse reads and draws the
// current row again (all rows when the user function moved the record pointer). When it
// runs, the screen cursor stands at the start of the current cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Runtime;

namespace dbedit_mode {
constexpr int Idle = 0, Top = 1, Bottom = 2, Empty = 3, Key = 4;
}

// The user function: (runtime, mode, column from 1) -> 0 end, 1 go on.
struct DbeditCallback {
    std::string name;  // what key procedures receive as the calling procedure
    std::function<int(Runtime&, int mode, int column)> fn;
};

// What the browse needs of its rows: a walker over the shown records of a table.
class BrowseRows {
  public:
    virtual ~BrowseRows() = default;
    // Moves by n shown records, stopping at the first or last one; returns how many it moved
    // (negative backwards). With no shown record it moves nothing.
    virtual long skip(long n) = 0;
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    // True when the pointer stands on no shown record (empty table, all hidden, end of file).
    virtual bool atEnd() = 0;
    virtual long recno() = 0;
    virtual void go(long recno) = 0;
    // The display width of column c's values, and its value in the current record,
    // formatted by the field's type.
    virtual size_t width(size_t c) = 0;
    virtual std::string cell(size_t c) = 0;
    size_t columns() const { return count_; }

  protected:
    explicit BrowseRows(size_t count) : count_(count) {}

  private:
    size_t count_;
};

// The browse over any row source: window top..bottom, left..right (inclusive), headings per
// column (missing ones are empty). Returns when the user function answers 0.
void browse(Runtime& rt, int top, int left, int bottom, int right, BrowseRows& rows,
            const std::vector<std::string>& headings, const DbeditCallback& userFunction);

// DBEDIT over the current work area: one column per field named in `fields`, under
// `headings` (the field names when none are given). Column pictures, heading, column and
// footing separators are not taken: headings are separated from the records by a double
// line, columns by a vertical line, and there are no footings. A memo field shows a marker,
// not its text. A field the table lacks raises an error (eg::NoVar).
void dbedit(Runtime& rt, int top, int left, int bottom, int right,
            const std::vector<std::string>& fields, const DbeditCallback& userFunction,
            const std::vector<std::string>& headings = {});

}  // namespace platform

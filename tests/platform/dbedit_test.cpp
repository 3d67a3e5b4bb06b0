// Tests of the table browse, headless: layout of headings, separators and cells, the cell
// cursor over more rows and columns than the window, the user-function protocol mode by mode,
// an empty table, hidden deleted records, and a value written by the user function.
#include "platform/dbedit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dates.h"
#include "platform/runtime.h"
#include "tests/support/screen_text.h"
#include "tests/support/setup.h"

using namespace platform;
using tervan_test::rowText;

namespace {

// Window rows 2-7 (headings 2, separator 3, records 4-7), columns 1-30.
constexpr int T = 2, L = 1, B = 7, R = 30;
constexpr int kRows = B - T - 1;

// Rows in memory: one string per cell, a deleted flag per record, deleted records hidden.
// Counts how many cells were read, to show that the browse reads only what it shows.
class FakeRows : public BrowseRows {
  public:
    // Calls goTop so the pointer starts on the first shown record. Tests that mark records deleted
    // after construction call goTop again, because the flags start all false.
    FakeRows(std::vector<std::vector<std::string>> recs, size_t columns)
        : BrowseRows(columns), recs_(std::move(recs)), deleted_(recs_.size(), false) {
        goTop();
    }
    // Moves one shown record at a time and stops at either end. It returns the signed count
    // actually moved: from record 1 of 2, skip(5) moves once and returns 1. With the pointer off
    // the end, next() gives npos and nothing moves.
    long skip(long n) override {
        long moved = 0;
        for (; n > 0 && next(1) != npos; --n, ++moved) pos_ = next(1);
        for (; n < 0 && next(-1) != npos; ++n, --moved) pos_ = next(-1);
        return moved;
    }
    // Gives npos when every record is deleted or there are none, so atEnd() is then true at once.
    void goTop() override { pos_ = first(0, 1); }
    // On an empty table, size() - 1 wraps to the largest size_t, so first() fails its bound check
    // and returns npos.
    void goBottom() override { pos_ = first(recs_.size() - 1, -1); }
    bool atEnd() override { return pos_ == npos; }
    // Off the end it reports count + 1, for example 3 with two records.
    long recno() override { return pos_ == npos ? long(recs_.size()) + 1 : long(pos_) + 1; }
    void go(long rec) override {
        // Any number outside 1..count leaves the pointer off the end. A number inside the range is
        // taken even if that record is deleted.
        pos_ = rec >= 1 && rec <= long(recs_.size()) ? size_t(rec - 1) : npos;
    }
    // Takes the widest cell over all records, deleted ones included; an empty table gives 0.
    size_t width(size_t c) override {
        size_t w = 0;
        for (auto& r : recs_) w = std::max(w, r[c].size());
        return w;
    }
    // Reads at pos_ without a check, so the caller must not ask for a cell while atEnd() is true.
    std::string cell(size_t c) override {
        ++reads;
        return recs_[pos_][c];
    }

    // These are public so tests can change cells and deleted flags under the browse.
    std::vector<std::vector<std::string>> recs_;
    std::vector<bool> deleted_;
    int reads = 0;

  private:
    static constexpr size_t npos = size_t(-1);
    // The next shown record from pos_ in direction dir, or npos.
    size_t next(int dir) const {
        if (pos_ == npos) return npos;
        // For dir -1, size_t(dir) wraps so the addition steps back one. From index 0 it wraps to
        // the largest size_t, which fails the bound check in first() and ends the backward scan.
        return first(pos_ + size_t(dir), dir);
    }
    size_t first(size_t from, int dir) const {
        for (size_t i = from; i < recs_.size(); i += size_t(dir))
            if (!deleted_[i]) return i;
        return npos;
    }
    size_t pos_ = npos;
};

// n records of `cols` columns: cell (r, c) = "r<r>c<c>".
FakeRows table(int n, int cols) {
    std::vector<std::vector<std::string>> recs;
    for (int r = 1; r <= n; ++r) {
        recs.emplace_back();
        for (int c = 1; c <= cols; ++c)
            recs.back().push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    return FakeRows(std::move(recs), size_t(cols));
}

// A snapshot taken at each user-function call. It holds the mode and column passed in, the last
// key, the record number, and the screen cursor position at that moment.
struct Call {
    int mode, column, key;
    long recno;
    int row, col;
};

// A user function that records each call and ends on Esc in mode 4.
struct Recorder {
    std::vector<Call> calls;
    BrowseRows* rows = nullptr;
    std::function<int(Runtime&, int mode, int col)> onKey;

    // The name "UF" is what a bound key's handler receives as the running procedure. Returning 0
    // ends the browse and 1 continues it. An onKey handler replaces the Esc rule in mode 4 only,
    // so it must return 0 on Esc itself.
    DbeditCallback callback() {
        return {"UF", [this](Runtime& rt, int mode, int col) {
                    // Dereferences rows, so rows must be set before the browse runs.
                    calls.push_back(
                        {mode, col, lastkey(rt), rows->recno(), rt.screen.row(), rt.screen.col()});
                    if (mode == dbedit_mode::Key && onKey) return onKey(rt, mode, col);
                    return mode == dbedit_mode::Key && lastkey(rt) == key::Esc ? 0 : 1;
                }};
    }
    std::vector<int> modes() const {
        std::vector<int> m;
        for (auto& c : calls) m.push_back(c.mode);
        return m;
    }
    const Call& last() const { return calls.back(); }
};

// Appends Esc so every browse ends after the given keys. Without headings it uses H1..Hn.
void run(Runtime& rt, FakeRows& rows, Recorder& rec, std::vector<int> keys,
         std::vector<std::string> heads = {}) {
    rec.rows = &rows;
    keys.push_back(key::Esc);
    rt.headless()->pushKeys(keys);
    if (heads.empty())
        for (size_t c = 1; c <= rows.columns(); ++c) heads.push_back("H" + std::to_string(c));
    browse(rt, T, L, B, R, rows, heads, rec.callback());
}

// The window is R - L + 1 = 30 columns wide.
std::string line(Runtime& rt, int row) { return rowText(rt.screen, row, L, R - L + 1); }

// A window row without its trailing blanks.
std::string trimmed(Runtime& rt, int row) {
    std::string s = line(rt, row);
    // A wholly blank row gives npos from find_last_not_of. npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Dbedit, DrawsHeadingsSeparatorAndRows) {
    Runtime rt;
    FakeRows rows = table(2, 3);
    Recorder rec;
    run(rt, rows, rec, {}, {"NAME", "X", "LONGHEADING"});
    // Each column takes the wider of its heading and its widest cell, with " │ " between columns.
    // Here the widths are NAME 4, X widened to 4 by r1c2, and LONGHEADING 11, which gives
    // 4+3+4+3+11 = 25 columns, padded to 30.
    EXPECT_EQ(line(rt, T), "NAME │ X    │ LONGHEADING     ");
    EXPECT_EQ(line(rt, T + 1), "═════╦══════╦═════════════════");
    EXPECT_EQ(line(rt, T + 2), "r1c1 │ r1c2 │ r1c3            ");
    EXPECT_EQ(line(rt, T + 3), "r2c1 │ r2c2 │ r2c3            ");
    EXPECT_EQ(line(rt, T + 4), "                              ");
    // The current cell starts at column 1; the second column starts at L + 4 + 3 = L + 7.
    EXPECT_EQ(tervan_test::cellColor(rt.screen, T + 2, L), "N/W");  // current cell
    EXPECT_EQ(tervan_test::cellColor(rt.screen, T + 2, L + 7), "W/N");
}

TEST(Dbedit, ModesAndCursorAtCellStart) {
    Runtime rt;
    FakeRows rows = table(3, 3);
    Recorder rec;
    run(rt, rows, rec, {key::Right, key::Enter, key::Down, 'a', key::F7});
    // idle before every key; Right and Down are the browse's own.
    std::vector<int> want = {0, 0, 4, 0, 0, 4, 0, 4, 0, 4};
    EXPECT_EQ(rec.modes(), want);
    // calls[2] is the Enter call. After Right, column 2 is current and its cell starts at L + 7.
    const Call& enter = rec.calls[2];
    EXPECT_EQ(enter.key, key::Enter);
    EXPECT_EQ(enter.column, 2);
    EXPECT_EQ(enter.recno, 1);
    EXPECT_EQ(enter.row, T + 2);
    EXPECT_EQ(enter.col, L + 7);
    // calls[5] is 'a', on record 2 after Down, one row lower.
    const Call& a = rec.calls[5];
    EXPECT_EQ(a.key, 'a');
    EXPECT_EQ(a.recno, 2);
    EXPECT_EQ(a.row, T + 3);
    EXPECT_EQ(rec.calls[7].key, key::F7);
    EXPECT_EQ(rec.last().key, key::Esc);
}

TEST(Dbedit, EdgesReportModesOneAndTwo) {
    Runtime rt;
    FakeRows rows = table(2, 2);
    Recorder rec;
    run(rt, rows, rec, {key::Up, key::Down, key::Down, key::PgDn});
    // Up at the top adds mode 1. The first Down moves to record 2 with no edge call. The second
    // Down and the PgDn each add mode 2. Esc ends the run with mode 4.
    std::vector<int> want = {0, 1, 0, 0, 2, 0, 2, 0, 4};
    EXPECT_EQ(rec.modes(), want);
    // calls[4] is the mode-2 call after the second Down.
    EXPECT_EQ(rec.calls[4].recno, 2);  // stays on the last record, appends nothing
    EXPECT_EQ(rows.recs_.size(), 2u);
}

TEST(Dbedit, MoreRowsThanTheWindow) {
    Runtime rt;
    FakeRows rows = table(20, 2);
    Recorder rec;
    run(rt, rows, rec, {key::Down, key::Down, key::Down, key::Down, key::Down});
    // The window holds 4 records. Three Downs bring the cursor to the bottom row on record 4, and
    // the fourth and fifth scroll by one each, so the window shows records 3-6 with the cursor on
    // row T + 5.
    EXPECT_EQ(line(rt, T + 2).substr(0, 5), "r3c1 ");
    EXPECT_EQ(line(rt, T + 5).substr(0, 5), "r6c1 ");
    EXPECT_EQ(rec.last().recno, 6);
    EXPECT_EQ(rec.last().row, T + 5);

    Recorder rec2;
    // Puts the pointer back on record 1 so that the second browse starts from the top.
    rows.goTop();
    run(rt, rows, rec2, {key::PgDn, key::CtrlPgDn});
    // PgDn then CtrlPgDn reach record 20; the window shows 17-20 with the last record on the
    // bottom row.
    EXPECT_EQ(line(rt, T + 2).substr(0, 6), "r17c1 ");
    EXPECT_EQ(line(rt, T + 5).substr(0, 6), "r20c1 ");
    EXPECT_EQ(rec2.last().recno, 20);
    // Only the rows shown are read, never the whole table.
    rows.reads = 0;
    Recorder rec3;
    run(rt, rows, rec3, {key::CtrlPgUp});
    EXPECT_EQ(line(rt, T + 2).substr(0, 5), "r1c1 ");
    EXPECT_LE(rows.reads, 3 * kRows * 2);
}

TEST(Dbedit, MoreColumnsThanTheWindow) {
    Runtime rt;
    FakeRows rows = table(2, 33);
    Recorder rec;
    run(rt, rows, rec, {key::Right, key::Right, key::Right, key::Right, key::Right});
    // Columns of 4 with 3 between: 4 fit in 30; the sixth shifts the columns by two.
    EXPECT_EQ(trimmed(rt, T), "H3   │ H4   │ H5   │ H6");
    EXPECT_EQ(trimmed(rt, T + 2), "r1c3 │ r1c4 │ r1c5 │ r1c6");
    // Three cells of 4 plus three separators of 3 put column 6 at L + 21.
    EXPECT_EQ(rec.last().column, 6);
    EXPECT_EQ(rec.last().col, L + 21);

    Recorder rec2;
    // CtrlEnd goes to column 33. Columns 30-33 are 5 wide, and 4 × 5 + 3 × 3 = 29 fits in 30.
    run(rt, rows, rec2, {key::CtrlEnd});
    EXPECT_EQ(trimmed(rt, T + 2), "r1c30 │ r1c31 │ r1c32 │ r1c33");
    EXPECT_EQ(rec2.last().column, 33);
    Recorder rec3;
    // CtrlHome returns to column 1; End then goes to the last column that fits in the window,
    // which is column 4.
    run(rt, rows, rec3, {key::CtrlHome, key::End});
    EXPECT_EQ(line(rt, T + 2).substr(0, 5), "r1c1 ");
    EXPECT_EQ(rec3.last().column, 4);
    Recorder rec4;
    run(rt, rows, rec4, {key::CtrlRight, key::CtrlRight});
    EXPECT_EQ(line(rt, T + 2).substr(0, 5), "r1c3 ");
    EXPECT_EQ(rec4.last().column, 3);
}

TEST(Dbedit, ColumnWiderThanTheWindowIsCut) {
    Runtime rt;
    // One record whose first cell is 40 wide, more than the window. With column 2 current, only
    // "y" is shown; back on column 1, the cell is cut to 30.
    FakeRows rows({{std::string(40, 'x'), "y"}}, 2);
    Recorder rec;
    run(rt, rows, rec, {key::Right});
    EXPECT_EQ(line(rt, T + 2), "y                             ");
    Recorder rec2;
    run(rt, rows, rec2, {key::Left});
    EXPECT_EQ(line(rt, T + 2), std::string(30, 'x'));
}

TEST(Dbedit, EmptyTableIdlesInModeThree) {
    Runtime rt;
    FakeRows rows({}, 2);
    Recorder rec;
    run(rt, rows, rec, {key::Down, key::Enter});
    // An empty table idles in mode 3 instead of mode 0. Down reports mode 2, and Enter and Esc
    // each report mode 4.
    std::vector<int> want = {3, 2, 3, 4, 3, 4};
    EXPECT_EQ(rec.modes(), want);
    EXPECT_EQ(trimmed(rt, T), "H1 │ H2");
    EXPECT_EQ(line(rt, T + 2), std::string(30, ' '));
}

TEST(Dbedit, DeletedRecordsAreHidden) {
    Runtime rt;
    FakeRows rows = table(4, 1);
    // Hides record 2 and moves the pointer to the first shown record before browsing.
    rows.deleted_[1] = true;
    rows.goTop();
    Recorder rec;
    run(rt, rows, rec, {key::Down});
    EXPECT_EQ(line(rt, T + 2).substr(0, 4), "r1c1");
    EXPECT_EQ(line(rt, T + 3).substr(0, 4), "r3c1");
    EXPECT_EQ(line(rt, T + 4).substr(0, 4), "r4c1");
    EXPECT_EQ(rec.last().recno, 3);

    FakeRows all = table(2, 1);
    // With every record deleted, goTop finds nothing, so the browse treats the table as empty and
    // idles in mode 3.
    all.deleted_ = {true, true};
    all.goTop();
    Recorder rec2;
    run(rt, all, rec2, {key::Enter});
    EXPECT_EQ(rec2.modes(), (std::vector<int>{3, 4, 3, 4}));
}

TEST(Dbedit, ValueWrittenByUserFunctionShownAfterOne) {
    Runtime rt;
    FakeRows rows = table(3, 2);
    Recorder rec;
    // Writes into the current record at the 1-based column passed in. After Down, Right and Enter,
    // that is record 2, column 2.
    rec.onKey = [&](Runtime&, int, int col) {
        if (lastkey(rt) == key::Esc) return 0;
        rows.recs_[size_t(rows.recno() - 1)][size_t(col - 1)] = "NEW";
        return 1;
    };
    run(rt, rows, rec, {key::Down, key::Right, key::Enter});
    EXPECT_EQ(trimmed(rt, T + 3), "r2c1 │ NEW");
}

TEST(Dbedit, UserFunctionMovingThePointerRedrawsAll) {
    Runtime rt;
    FakeRows rows = table(10, 1);
    Recorder rec;
    // Moves the pointer to record 8 and changes its cell. The browse follows the pointer, so the
    // last call sees record 8 and its new text is drawn in the window.
    rec.onKey = [&](Runtime&, int, int) {
        if (lastkey(rt) == key::Esc) return 0;
        rows.go(8);
        rows.recs_[7][0] = "EIGHT";
        return 1;
    };
    run(rt, rows, rec, {key::Enter});
    EXPECT_EQ(rec.last().recno, 8);
    EXPECT_NE(line(rt, T + 2).find("EIGHT"), std::string::npos);
}

TEST(Dbedit, BoundKeyRunsInside) {
    Runtime rt;
    FakeRows rows = table(3, 1);
    Recorder rec;
    std::string procSeen;
    // The handler runs inside the browse and sees "UF" as the procedure. It puts a Down key into
    // the keyboard buffer, which moves the browse to record 2.
    setkey(rt, key::F3, [&](Runtime& r, const std::string& proc, int, const std::string&) {
        procSeen = proc;
        keyboard(r, std::string(1, char(key::Down)));
    });
    run(rt, rows, rec, {key::F3});
    EXPECT_EQ(procSeen, "UF");
    EXPECT_EQ(rec.last().recno, 2);
    // F3 is taken by its bound handler and never reaches the user function.
    for (const Call& c : rec.calls) EXPECT_NE(c.key, key::F3);
}

}  // namespace

// --- DBEDIT over a work area ------------------------------------------------------------

namespace {

class DbeditTable : public support::InWorkDir {
  protected:
    // Makes the browse skip deleted records of the work area.
    void SetUp() override { rt.set.deletedHidden = true; }
    // Closes every work area after each test.
    void TearDown() override { dbcloseall(rt); }
    // A table "t" with `cols` character fields F1.. of width 6 and `recs` records whose cell
    // (r, c) is "r<r>c<c>".
    void wide(int cols, int recs) {
        std::vector<dbf::FieldDef> defs;
        // Character fields of width 6, so "r1c1" is stored padded to six characters.
        for (int c = 1; c <= cols; ++c) defs.push_back({"F" + std::to_string(c), 'C', 6, 0});
        dbcreate(rt, "t", defs);
        dbusearea(rt, false, "t");
        for (int r = 1; r <= recs; ++r) {
            dbappend(rt);
            for (int c = 1; c <= cols; ++c)
                fieldput(rt, c, Value("r" + std::to_string(r) + "c" + std::to_string(c)));
        }
        // Leaves the pointer on record 1, where the browse starts.
        dbgotop(rt);
    }
    std::vector<std::string> names(int cols) {
        std::vector<std::string> n;
        for (int c = 1; c <= cols; ++c) n.push_back("F" + std::to_string(c));
        return n;
    }
    // Runs DBEDIT in the window of the print manager (rows 8-20, columns 1-78).
    Recorder browseKeys(std::vector<std::string> fields, std::vector<int> keys,
                        std::function<int(Runtime&, int, int)> onKey = {}) {
        Recorder rec;
        // Only atEnd and recno of the probe read the work area; its moves do nothing. This gives
        // the recorder the work area's position after dbedit has moved it.
        WorkAreaProbe probe(rt);
        rec.rows = &probe;
        rec.onKey = std::move(onKey);
        keys.push_back(key::Esc);
        rt.headless()->pushKeys(keys);
        // Rows 8-20 hold the headings on row 8, the separator on row 9 and records on rows 10-20,
        // which makes 11 records.
        dbedit(rt, 8, 1, 20, 78, fields, rec.callback());
        rec.rows = nullptr;  // the probe ends here
        return rec;
    }
    std::string row(int r) { return trimmed(rt, r); }

    // Gives the recorder the record number of the work area.
    struct WorkAreaProbe : BrowseRows {
        explicit WorkAreaProbe(Runtime& r) : BrowseRows(0), rt(r) {}
        long skip(long) override { return 0; }
        void goTop() override {}
        void goBottom() override {}
        bool atEnd() override { return eof(rt); }
        long recno() override { return platform::recno(rt); }
        void go(long) override {}
        size_t width(size_t) override { return 0; }
        std::string cell(size_t) override { return {}; }
        Runtime& rt;
    };

    Runtime rt;
};

std::string trimmedAt(Runtime& rt, int row) {
    std::string s = rowText(rt.screen, row, 1, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST_F(DbeditTable, ThirtyThreeColumnsAndMoreRowsThanTheWindow) {
    wide(33, 30);
    Recorder rec = browseKeys(names(33), {});
    // Each column takes 6 + 3 = 9 columns of the screen, so eight take 72 and F9 starts at offset
    // 72.
    EXPECT_EQ(trimmedAt(rt, 8),
              "F1     │ F2     │ F3     │ F4     │ F5     │ F6     │ F7     │ F8     │ F9");
    EXPECT_EQ(trimmedAt(rt, 10).substr(0, 7), "r1c1   ");
    // With 11 record rows, record 11 is on row 20.
    EXPECT_EQ(trimmedAt(rt, 20).substr(0, 7), "r11c1  ");
    EXPECT_EQ(rec.last().row, 10);
    EXPECT_EQ(rec.last().col, 1);

    Recorder end = browseKeys(names(33), {key::CtrlEnd, key::CtrlPgDn});
    EXPECT_EQ(end.last().column, 33);
    EXPECT_EQ(end.last().recno, 30);
    EXPECT_EQ(trimmedAt(rt, 20).substr(trimmedAt(rt, 20).size() - 6), "r30c33");
    EXPECT_EQ(end.last().row, 20);
    EXPECT_EQ(recno(rt), 30);  // the pointer stays where the user left it
}

TEST_F(DbeditTable, ValuesFormattedByType) {
    dbcreate(rt, "v",
             {{"NAME", 'C', 5, 0},
              {"NUM", 'N', 7, 2},
              {"DAT", 'D', 8, 0},
              {"OK", 'L', 1, 0},
              {"TXT", 'M', 10, 0}});
    dbusearea(rt, false, "v");
    dbappend(rt);
    fieldput(rt, "NAME", Value("ab"));
    fieldput(rt, "NUM", Value(3.5));
    fieldput(rt, "DAT", Value(dateFromYmd(2024, 2, 29)));
    fieldput(rt, "OK", Value(true));
    fieldput(rt, "TXT", Value("a long memo text"));
    dbgotop(rt);
    browseKeys({"NAME", "NUM", "DAT", "OK", "TXT"}, {});
    // The widths follow the field lengths: NUM 7, DAT 8, and OK widened to 2 by its heading. A
    // memo is shown as <Memo>, a number right-aligned with its 2 decimals, and a date as dd.mm.yy.
    EXPECT_EQ(trimmedAt(rt, 8), "NAME  │ NUM     │ DAT      │ OK │ TXT");
    EXPECT_EQ(trimmedAt(rt, 10), "ab    │    3.50 │ 29.02.24 │ T  │ <Memo>");
}

TEST_F(DbeditTable, DeletedRecordsHidden) {
    wide(2, 4);
    dbgoto(rt, 2);
    dbdelete(rt);
    dbgotop(rt);
    Recorder rec = browseKeys(names(2), {key::Down, key::Down, key::Down});
    EXPECT_EQ(row(10).substr(0, 4), "r1c1");
    EXPECT_EQ(row(11).substr(0, 4), "r3c1");
    EXPECT_EQ(row(12).substr(0, 4), "r4c1");
    EXPECT_EQ(row(13), "");
    // Record 2 is hidden, so two Downs reach record 4 and the third reports mode 2.
    EXPECT_EQ(rec.modes(), (std::vector<int>{0, 0, 0, 2, 0, 4}));
}

TEST_F(DbeditTable, EmptyAndAllDeleted) {
    wide(2, 0);
    Recorder rec = browseKeys(names(2), {key::Enter});
    EXPECT_EQ(rec.modes(), (std::vector<int>{3, 4, 3, 4}));
    EXPECT_EQ(row(10), "");

    // The table now holds one record but it is deleted, so it still browses as empty. Up reports
    // mode 1 there.
    dbappend(rt);
    dbdelete(rt);
    dbgotop(rt);
    Recorder all = browseKeys(names(2), {key::Up});
    EXPECT_EQ(all.modes(), (std::vector<int>{3, 1, 3, 4}));
    EXPECT_TRUE(eof(rt));
}

TEST_F(DbeditTable, UserFunctionWritesAValueShownAfterOne) {
    wide(3, 3);
    auto write = [](Runtime& r, int, int col) {
        if (lastkey(r) == key::Esc) return 0;
        // Writes the field numbered col in the current record; fieldget later returns it padded to
        // the field width of 6.
        fieldput(r, col, Value("NEW"));
        return 1;
    };
    browseKeys(names(3), {key::Down, key::Right, key::Enter}, write);
    EXPECT_EQ(row(11), "r2c1   │ NEW    │ r2c3");
    EXPECT_EQ(fieldget(rt, 2).str(), "NEW   ");
}

TEST_F(DbeditTable, MissingFieldRaises) {
    wide(1, 1);
    // An unknown field name raises an error from dbedit itself; no keys are queued for this call.
    EXPECT_THROW(
        dbedit(rt, 8, 1, 20, 78, {"F1", "NOPE"}, {"UF", [](Runtime&, int, int) { return 0; }}),
        ErrorException);
}

}  // namespace

// dbf — dBASE III table files (.dbf) with their DBT memo files, bytes on disk only.
//
// Owns: the file layout (see the tables at the top of dbf.cpp), strict bounds checks on every
// read, the conversion between field bytes and values (numbers as right-aligned text, dates
// as YYYYMMDD, logicals as T/F, memo references as block numbers), memo
// blocks, and the sequential writer that builds a new table for copy, sort, pack and zap.
// Does not own: work areas, aliases, record pointers, filters, hiding deleted records, indexes
// (workarea, index); when a new table replaces an old one (workarea does the rename).
// Calls below: platform paged_file (the buffered record and memo I/O), files (DiskFile, Fault),
// digits (blank fields and short whole numbers read a word at a time), cp850, dates, filename.
//
// Errors: a damaged file throws Fault with eg::Corruption naming the file and the offset; a
// value of the wrong type for a field throws eg::DataType. A table whose write failed refuses
// every further write until it is closed (its files may be behind the program's view).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/digits.h"
#include "platform/early_sync.h"
#include "platform/files.h"
#include "platform/paged_file.h"
#include "platform/value.h"

namespace platform::dbf {

// A field as a program defines it.
struct FieldDef {
    std::string name;  // up to 10 characters, upper case on disk
    char type = 'C';   // 'C', 'N', 'L', 'D' or 'M'
    int len = 1;
    int dec = 0;
};

// A field of an open table: its definition and where its bytes start in a record.
struct Field : FieldDef {
    int offset = 0;  // from the start of the record (byte 0 is the deleted flag)
};

// Checks a structure and returns it in the form stored on disk (names upper case, the fixed
// widths of L, D and M). Throws Fault (eg::Arg) naming `file` and the bad field.
std::vector<FieldDef> normalize(const std::vector<FieldDef>& defs, const std::string& file);

// The memo file that belongs to a table file: "x.dbf" -> "x.dbt", "x.omb" -> "x.dbt".
std::string memoPathOf(const std::string& tablePath);

// An open table with its memo file.
class Table {
  public:
    // Opens and checks `path` (and its memo file when the table has memo fields).
    Table(FileSystem& fs, std::string path, bool readOnly = false);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- structure
    const std::string& path() const { return path_; }
    const std::vector<Field>& fields() const { return fields_; }
    std::vector<FieldDef> structure() const;
    // Position of a field (0-based), or -1; names compare without regard to case.
    int fieldIndex(std::string_view name) const;
    bool hasMemo() const { return memo_ != nullptr; }
    uint32_t count() const { return count_; }
    size_t recordLength() const { return recLen_; }

    // --- records (recno 1 .. count; the caller checks the range)
    void readRecord(uint32_t recno, char* buf) const;  // recordLength() bytes
    // The record's bytes seen in place: valid until the next call on the table's records (a
    // memo text read leaves them valid).
    const char* recordAt(uint32_t recno) const;
    void writeRecord(uint32_t recno, const char* buf);
    bool deleted(uint32_t recno) const;
    void setDeleted(uint32_t recno, bool on);
    // Appends a blank record and returns its number.
    uint32_t appendBlank();

    // --- fields (memo fields read and write their text)
    Value value(uint32_t recno, int field) const;
    void setValue(uint32_t recno, int field, const Value& v);
    // Decodes a field from a record already read (memo fields: the text from the memo file).
    Value valueIn(const char* record, int field) const;
    // The text of a memo reference seen in the memo file's window when its end mark lies in
    // the window (most texts), else copied into `buf`: valid until the next memo read. A walk
    // over every text copies few of them that way.
    std::string_view memoView(const char* ref, std::string& buf) const;
    // The text of a memo reference (10 bytes); "" for a blank reference.
    std::string memoText(const char* ref) const;
    // Appends the text of a memo reference to `out`, read from the memo file in whole blocks.
    void appendMemoText(const char* ref, std::string& out) const;
    // Where the text of a memo reference starts in the memo file; 0 for a blank reference.
    // A reference past the file's end is corruption.
    uint64_t memoOffset(const char* ref) const;
    // Reads up to `n` bytes of the memo file at `off` straight into `dst`, past the memo
    // file's window; returns how many there were (fewer only at the end of the file).
    size_t readMemoStraight(uint64_t off, char* dst, size_t n) const;
    // Copies `n` bytes at `off` of the memo file to `at` of `out` inside the kernel; false
    // when the kernel cannot (see DiskFile::copyFrom).
    bool copyMemoBytes(uint64_t off, size_t n, DiskFile& out, uint64_t at) const;
    // Reports the text at `off` of the memo file, which has no end mark, as corruption.
    [[noreturn]] void memoWithoutEnd(uint64_t off) const;

    // --- durability
    void setUpdateDate(const CivilTime& today) { today_ = today; }
    // Writes buffered records, the record count and the memo file's next free block.
    void flush();
    // flush, then forces both files to the disk.
    void commit();
    bool failed() const { return failed_; }
    // Size the table file has once flushed: header + records + end byte.
    uint64_t expectedSize() const { return headerLen_ + uint64_t(count_) * recLen_ + 1; }
    uint64_t fileSize() const;
    // Memo file: next free block and size in blocks (0 when there is no memo file).
    uint64_t memoNextFree() const { return memoNext_; }
    uint64_t memoBlocks() const;

  private:
    void readHeader();
    void checkRecordArea(uint64_t size);
    void readFields(const std::vector<char>& head);
    void openMemo(bool readOnly);
    void writeHeader();
    void writeMemoHeader();
    uint64_t recordOffset(uint32_t recno) const {
        return headerLen_ + uint64_t(recno - 1) * recLen_;
    }
    std::string appendMemo(const std::string& text);
    uint64_t memoBlock(const char* ref) const;
    template <class F>
    void writing(F&& fn);

    FileSystem& fs_;
    std::string path_;
    std::unique_ptr<PagedFile> data_;
    std::unique_ptr<PagedFile> memo_;
    std::vector<Field> fields_;
    std::unordered_map<std::string, int> byName_;
    uint32_t count_ = 0;
    uint32_t headerLen_ = 0;
    uint32_t recLen_ = 0;
    uint64_t memoNext_ = 0;
    bool readOnly_ = false;
    bool headerDirty_ = false;
    bool failed_ = false;
    CivilTime today_;
};

// The numbers a rewrite that leaves records out gives the records it keeps: each record's
// number less the records left out before it. Holds one bit per record up to the last one
// left out, and per 64 records the count left out before them: a base of a million records
// takes 190 KB, however many are left out.
class Renumbering {
  public:
    // Records left out, told in rising order.
    void drop(uint32_t recno);
    bool empty() const { return dropped_ == 0; }
    size_t dropped() const { return dropped_; }
    // The new number of record `old`; 0 for a record left out (and for 0).
    uint32_t newNumber(uint32_t old) const;

  private:
    std::vector<uint64_t> bits_;    // bit r % 64 of word r / 64: record r left out
    std::vector<uint32_t> before_;  // records left out before word i's first record
    size_t dropped_ = 0;
};

// Whether a logical field's byte means true: 'T' or 'Y' in either case.
inline bool logicalTrue(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// One record of a table read in place, its fields decoded from the read window without a
// string per field: texts as views of the bytes, numbers and logicals in place. Valid until
// the next call on the table's records; a memo text read leaves it valid.
class RecordView {
  public:
    RecordView(const Table& t, uint32_t recno) : t_(t), p_(t.recordAt(recno)), recno_(recno) {}
    bool deleted() const { return p_[0] == '*'; }
    // A character field's bytes as stored (padded with blanks).
    std::string_view text(int i) const {
        return std::string_view(p_ + field(i).offset, size_t(field(i).len));
    }
    // A number field (Fault naming the table, the field and the record when it holds none).
    // The commonest forms are read here, inline, as a pass reads millions of them.
    double number(int i) const {
        const Field& f = field(i);
        uint64_t digits;
        return shortWholeDigits(p_ + f.offset, f.len, digits) ? double(digits) : otherNumber(f);
    }
    bool logical(int i) const { return logicalTrue(p_[field(i).offset]); }
    // A memo field's text (see Table::memoView).
    std::string_view memo(int field, std::string& buf) const;
    // Whether a memo field refers to no text.
    bool noMemo(int field) const;
    // Any field as a value (texts copied), as Table::value gives it.
    Value value(int field) const;

  private:
    const Field& field(int i) const { return t_.fields()[size_t(i)]; }
    double otherNumber(const Field& f) const;
    const Table& t_;
    const char* p_;
    uint32_t recno_;
};

// Builds a new table file (and memo file) from the start, sequentially, with large writes
// whose way to the disk starts as each is written, the files synced beside the writing
// (EarlySync) so that the last sync waits for little. Used for copy, sort, pack, zap, copy
// structure and create. The files are written under the given names; `finish` writes the
// headers and syncs them. Destroying an unfinished writer
// leaves partial files that the caller removes.
class Writer {
  public:
    Writer(FileSystem& fs, std::string path, std::string memoPath,
           const std::vector<FieldDef>& defs, const CivilTime& today);
    ~Writer();
    const std::vector<Field>& fields() const { return fields_; }
    size_t recordLength() const { return recLen_; }
    // Appends a record (recordLength() bytes, deleted flag first).
    void add(const char* record);
    // Stores a memo text and returns its 10-byte reference (blanks for "").
    std::string addMemo(std::string_view text);
    // Stores the text of the memo reference `ref` of `source`, read straight into the memo
    // file's buffer in whole blocks (with the texts that follow it there, which the next calls
    // find in place), and returns its new reference (blanks for no text).
    std::string copyMemo(const Table& source, const char* ref);
    // Writes both headers and the end byte, and syncs both files.
    void finish();
    // "" when the memo buffer's invariants (below) hold, else the number and a description of
    // the first broken one. Reads the source's bytes again to compare: for tests.
    std::string checkBuffer() const;

  private:
    void sent(DiskFile& f, uint64_t& pos, size_t n);
    void drain();
    void drainMemo();
    size_t memoRoom(size_t n);
    // A piece of the memo buffer that goes to the file: copied from `source` at `sourceAt`
    // when it is set, else written from the buffer.
    struct Run {
        size_t from, to;
        const Table* source = nullptr;
        uint64_t sourceAt = 0;
    };
    std::string sealAt(size_t at, size_t len, const Table* source = nullptr, uint64_t sourceAt = 0);
    bool sealedInSource(size_t at, size_t len) const;
    size_t aheadAt(const Table& source, uint64_t off);
    bool readAhead();
    size_t endMarkFrom(size_t at);
    bool memoFields() const;

    DiskFile data_, memo_;
    std::vector<Field> fields_;
    std::vector<FieldDef> defs_;
    CivilTime today_;
    uint32_t recLen_ = 0, count_ = 0;
    uint64_t memoNext_ = 1;
    uint64_t dataPos_ = 0, memoPos_ = 0;
    std::string dataBuf_;
    // The memo file's next bytes, in memoBuf_ (which only grows, so bytes read into it are
    // not zeroed first). Texts copied from a source are read ahead straight into it, many at a
    // time, and each is sealed where it lies; a text left out is only passed over:
    //
    //   0                                                                            size()
    //   |run  |...|run             |run         |    |                      |     |
    //   [hdr][t1]..[t4][t5][t6]    [t8][t9]          ....source bytes....   ......
    //                  ^aheadFrom_  (t7 passed over) ^used_                 ^aheadEnd_
    //                                                              memoLen_^      stale
    //
    //   memoRuns_    [from, to) pieces of the buffer that go to the file, in order, at
    //                memoPos_ on, when the buffer is drained (drainMemo); a piece whose
    //                bytes are a source's as they lie there (texts sealed as the source
    //                sealed them) names them, and the kernel copies it from the source
    //   source_      the table whose memo bytes were read ahead (nullptr: none are)
    //   sourceOff_   the offset in the source's memo file of the byte at aheadFrom_
    //   aheadFrom_   where the bytes read ahead start; aheadEnd_ where they end
    //   used_        the end of the last text placed: a text read ahead at or past it can be
    //                sealed in place, one before it was overwritten by a seal
    //   memoLen_     the end of the bytes in use; the rest up to size() is stale
    //
    // Invariants (checkBuffer() tests them all and names the first one broken):
    //   1. memoLen_ <= memoBuf_.size(), and memoNext_ <= the largest block number.
    //   2. The runs lie in order within [0, used_], used_ <= memoLen_; each is a whole number
    //      of blocks, and two touch only where one is copied from a source and the other is
    //      not, or they come from different places of it (a text placed at a run's end that
    //      is taken the same way extends that run).
    //   3. The runs hold memoNext_ blocks less those written from memoPos_ on: every block
    //      a reference was given for is in the buffer until it is written.
    //   4. A run holds whole texts: each ends with two end marks and zeros to the end of its
    //      last block (the file's header block excepted).
    //   5. aheadFrom_ <= aheadEnd_ <= memoLen_ and aheadFrom_ <= used_; without a source
    //      nothing is read ahead (aheadFrom_ == aheadEnd_).
    //   6. The bytes read ahead that no seal overwrote, [max(used_, aheadFrom_), aheadEnd_),
    //      are the source's memo bytes from sourceOff_ + (their place - aheadFrom_) on, and
    //      a run copied from a source holds the source's bytes where it names them.
    std::string memoBuf_;
    size_t memoLen_ = 0;
    std::vector<Run> memoRuns_;
    const Table* source_ = nullptr;
    uint64_t sourceOff_ = 0;
    size_t aheadFrom_ = 0, aheadEnd_ = 0, used_ = 0;
    size_t aheadSpan_ = 0;  // how much a fresh read brings: more while the texts run on
    EarlySync early_;       // last, so that it stops before the files close
};

// Encodes a value into field bytes (`out` has f.len bytes). Memo fields are not handled here.
// Throws Fault (eg::DataType) naming `file` when the value does not fit the field.
void encode(const Field& f, const Value& v, char* out, const std::string& file);
// Reads number-field bytes: blanks, an optional sign, digits with at most one decimal point,
// blanks (NUL counts as a blank); all blank is 0. False for anything else (letters, a '*'
// overflow, a blank inside), where decode reports the field as damaged.
bool readNumber(const char* bytes, int n, double& out);
// Decodes non-memo field bytes. Number bytes that are neither blank nor a number throw Fault
// (eg::Corruption) naming `file`, the field and, when not 0, the record.
Value decode(const Field& f, const char* bytes, const std::string& file = {}, uint32_t recno = 0);

}  // namespace platform::dbf

// dbf — dBASE III tables and DBT memo files.
//
// Table file (.dbf), all numbers little-endian:
//
//   offset  size  meaning
//   0       1     version: 0x03 plain table, 0x83 table with a memo file
//   1       3     date of the last change: year - 1900, month, day
//   4       4     record count
//   8       2     header length: 32 + 32 * fields + 1 (a trailing 0x00 after the 0x0D is allowed)
//   10      2     record length: 1 (deleted flag) + the sum of the field lengths
//   12      17    reserved, zero
//   29      1     language driver: 0x02 = code page 850 (written by us; not read, 0 is fine)
//   30      2     reserved, zero
//   32      32*n  field descriptors (below), ended by the byte 0x0D
//   hlen    rlen*count  records: deleted flag (' ' or '*'), then the fields in order, no gaps
//   end     1     0x1A end-of-file byte
//
// Field descriptor (32 bytes):
//
//   0       11    name, upper case, padded with 0x00
//   11      1     type: 'C' text, 'N' number, 'L' logical, 'D' date, 'M' memo reference
//   12      4     reserved
//   16      1     length: C 1..254, N 1..20, L 1, D 8, M 10
//   17      1     decimals (N only; below the length)
//   18      14    reserved
//
// Field bytes: C the text padded with blanks; N the number right-aligned in its width with
// the decimals given (blank = 0); L 'T'/'Y' true, anything else false; D "YYYYMMDD" (blank =
// empty date); M the memo's first block number right-aligned in 10 digits (blank = no text).
//
// Memo file (.dbt): blocks of 512 bytes. Block 0 is the header: bytes 0..3 the next free
// block, byte 16 the version 0x03, the rest zero. A text starts at the first byte of its
// block and ends with 0x1A 0x1A; its last block is padded with zeros. A text never contains
// 0x1A (readers stop at the first one). New texts go to the next free block, never over an
// older one, so a record that still refers to an old text keeps it until pack/copy.
#include "platform/dbf.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/digits.h"
#include "platform/filename.h"

namespace platform::dbf {

namespace {

constexpr int kHeader = 32;
constexpr int kDescriptor = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr uint8_t kPlain = 0x03;
constexpr uint8_t kWithMemo = 0x83;
// The language-driver mark of code page 850, so that other dBASE readers decode the umlauts.
constexpr int kLanguageDriverAt = 29;
constexpr uint8_t kCodePage850 = 0x02;
constexpr int kBlock = 512;
constexpr int kMaxFields = 255;
constexpr uint64_t kMaxBlock = UINT32_MAX;  // the memo header holds the next free block in 4 bytes

uint32_t get32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t get16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(u[0] | u[1] << 8);
}
void put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i));
}
void put16(char* p, uint16_t v) {
    p[0] = char(v);
    p[1] = char(v >> 8);
}

// The 32-byte table header plus the field descriptors and the 0x0D terminator.
std::string headerBytes(const std::vector<Field>& fields, uint32_t count, uint32_t recLen,
                        const CivilTime& today, bool memo) {
    std::string h(kHeader + kDescriptor * fields.size() + 1, '\0');
    h[0] = char(memo ? kWithMemo : kPlain);
    h[1] = char(std::clamp(today.year - 1900, 0, 255));
    h[2] = char(today.month);
    h[3] = char(today.day);
    put32(&h[4], count);
    put16(&h[8], uint16_t(h.size()));
    put16(&h[10], uint16_t(recLen));
    h[kLanguageDriverAt] = char(kCodePage850);
    for (size_t i = 0; i < fields.size(); ++i) {
        char* d = &h[kHeader + kDescriptor * i];
        std::memcpy(d, fields[i].name.data(), fields[i].name.size());
        d[11] = fields[i].type;
        d[16] = char(fields[i].len);
        d[17] = char(fields[i].dec);
    }
    h.back() = kHeaderEnd;
    return h;
}

std::vector<Field> layout(const std::vector<FieldDef>& defs, uint32_t& recLen) {
    std::vector<Field> out;
    int offset = 1;
    for (const auto& d : defs) {
        Field f;
        static_cast<FieldDef&>(f) = d;
        f.offset = offset;
        offset += d.len;
        out.push_back(f);
    }
    recLen = uint32_t(offset);
    return out;
}

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 10 || !std::isalpha(static_cast<unsigned char>(n[0]))) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The width a field type allows: fixed for L, D, M; a range for C and N.
bool validWidth(char type, int len, int dec) {
    switch (type) {
        case 'C':
            return len >= 1 && len <= 254 && dec == 0;
        case 'N':
            return len >= 1 && len <= 20 && dec >= 0 && (dec == 0 || dec < len - 1);
        case 'L':
            return len == 1;
        case 'D':
            return len == 8;
        case 'M':
            return len == 10;
        default:
            return false;
    }
}

int fixedWidth(char type, int len) {
    return type == 'L' ? 1 : type == 'D' ? 8 : type == 'M' ? 10 : len;
}

}  // namespace

// --- structure -----------------------------------------------------------------------------

std::vector<FieldDef> normalize(const std::vector<FieldDef>& defs, const std::string& file) {
    if (defs.empty() || defs.size() > size_t(kMaxFields)) {
        fault(eg::Arg, "Eine Tabelle braucht 1 bis 255 Felder", file);
    }
    std::vector<FieldDef> out;
    long recLen = 1;
    for (const auto& d : defs) {
        FieldDef f{asciiUpper(d.name), char(std::toupper(static_cast<unsigned char>(d.type))),
                   d.len, d.dec};
        if (f.type != 'N') f.dec = 0;
        f.len = fixedWidth(f.type, f.len);
        bool dup = std::any_of(out.begin(), out.end(),
                               [&](const FieldDef& o) { return o.name == f.name; });
        if (!validName(f.name) || dup || !validWidth(f.type, f.len, f.dec)) {
            fault(eg::Arg, cp850(u8"Ungültige Felddefinition ") + f.name + " " + f.type, file);
        }
        recLen += f.len;
        out.push_back(f);
    }
    if (recLen > 65535) fault(eg::Arg, cp850(u8"Datensatz länger als 65535 Bytes"), file);
    return out;
}

std::string memoPathOf(const std::string& tablePath) {
    size_t slash = tablePath.rfind('/');
    size_t dot = tablePath.rfind('.');
    std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                           ? tablePath
                           : tablePath.substr(0, dot);
    bool upperCase = dot != std::string::npos && dot + 1 < tablePath.size() &&
                     std::isupper(static_cast<unsigned char>(tablePath[dot + 1]));
    return base + (upperCase ? ".DBT" : ".dbt");
}

// --- field codec ---------------------------------------------------------------------------

namespace {

// The blocks a memo text of `len` bytes takes with its end mark.
uint64_t blocksFor(size_t len) { return (len + 2 + kBlock - 1) / kBlock; }

// Ends the text of `len` bytes at the end of `buf` with its end mark and zeros up to the end
// of its last block.
void sealText(std::string& buf, size_t len) {
    buf.append("\x1A\x1A", 2);
    buf.append(size_t(blocksFor(len)) * kBlock - len - 2, '\0');
}

// A memo reference: the block number right-aligned in 10 digits.
std::string memoRef(uint64_t block) {
    std::string ref(10, ' ');
    for (size_t i = 10; i-- > 0 && block > 0; block /= 10) ref[i] = char('0' + block % 10);
    return ref;
}

bool digit(char c) { return unsigned(c - '0') < 10; }

// The first of p[i..n) that is not a blank (NUL counts as one).
int skipBlanks(const char* p, int i, int n) {
    i += leadingSpaces(p + i, n - i);
    while (i < n && (p[i] == ' ' || p[i] == '\0')) ++i;
    return i;
}

bool allBlank(const char* p, int n) { return skipBlanks(p, 0, n) == n; }

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits from p[i] on, added to `mantissa`; returns where they end.
int addDigits(const char* p, int i, int n, uint64_t& mantissa) {
    for (; i < n && digit(p[i]); ++i) mantissa = mantissa * 10 + uint64_t(p[i] - '0');
    return i;
}

}  // namespace

// Up to 15 digits the value is exact without strtod: an integer, or an integer divided by a
// power of ten, both exact doubles, so the one rounding step gives strtod's result.
bool readNumber(const char* p, int n, double& out) {
    if (uint64_t digits; shortWholeDigits(p, n, digits)) {
        out = double(digits);
        return true;
    }
    int i = skipBlanks(p, 0, n);
    if (i == n) {
        out = 0;
        return true;
    }
    int start = i;
    bool negative = p[i] == '-';
    if (p[i] == '-' || p[i] == '+') ++i;
    uint64_t mantissa = 0;
    int point = addDigits(p, i, n, mantissa), end = point;
    if (point < n && p[point] == '.') end = addDigits(p, point + 1, n, mantissa);
    int decimals = end > point ? end - point - 1 : 0;
    int digits = point - i + decimals;
    if (digits == 0 || !allBlank(p + end, n - end)) return false;
    if (digits > 15) {
        out = std::strtod(std::string(p + start, size_t(end - start)).c_str(), nullptr);
        return true;
    }
    double v = decimals > 0 ? double(mantissa) / kPow10[decimals] : double(mantissa);
    out = negative ? -v : v;
    return true;
}

namespace {

// The number the `n` digits at `p` spell.
int digitsValue(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

Value decodeDate(const char* p) {
    if (!std::all_of(p, p + 8, digit)) return Value(Date{});
    // a date that does not exist reads as empty
    return Value(dateFromYmd(digitsValue(p, 4), digitsValue(p + 4, 2), digitsValue(p + 6, 2)));
}

// Writes a whole number below 10^15 as "%.*f" would, its digits then the point and `dec`
// zeros, so that it ends before `end`; returns where it starts. nullptr for any other number
// (fractions, which need rounding; -0, which keeps its sign there; large and infinite ones).
// Most numbers a program stores (counts, flags, record numbers) take this way.
const char* wholeNumberText(double v, int dec, char* end) {
    if (!(std::fabs(v) < 1e15) || v != std::trunc(v) || (v == 0 && std::signbit(v))) return nullptr;
    if (dec > 40) return nullptr;  // more zeros than the caller's 64 bytes hold with the digits
    char* p = end;
    if (dec > 0) {
        p -= dec;
        std::memset(p, '0', size_t(dec));
        *--p = '.';
    }
    uint64_t m = uint64_t(std::fabs(v));
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m > 0);
    if (v < 0) *--p = '-';
    return p;
}

void encodeNumber(const Field& f, double v, char* out, const std::string& file) {
    char tmp[64];
    char* end = tmp + sizeof tmp;
    const char* text = wholeNumberText(v, f.dec, end);
    if (!text && std::isfinite(v)) {
        int n = std::snprintf(tmp, sizeof tmp, "%.*f", f.dec, v);
        text = tmp;
        end = tmp + std::min(n, int(sizeof tmp));  // longer than any field when cut
    }
    int n = text ? int(end - text) : f.len + 1;
    if (n > f.len) fault(eg::DataType, cp850(u8"Zahl zu breit für Feld ") + f.name, file);
    std::memset(out, ' ', size_t(f.len - n));
    std::memcpy(out + (f.len - n), text, size_t(n));
}

void encodeDate(Date d, char* out) {
    Ymd ymd = ymdOf(d);
    if (ymd.year == 0) {  // the empty date (or a day number outside the calendar)
        std::memset(out, ' ', 8);
        return;
    }
    char tmp[16];
    std::snprintf(tmp, sizeof tmp, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
    std::memcpy(out, tmp, 8);
}

}  // namespace

Value decode(const Field& f, const char* p, const std::string& file, uint32_t recno) {
    switch (f.type) {
        case 'N': {
            double v = 0;
            if (!readNumber(p, f.len, v)) {
                std::string where =
                    recno ? " in Datensatz " + std::to_string(recno) : std::string();
                fault(eg::Corruption,
                      cp850(u8"Ungültige Zahl '") + std::string(p, size_t(f.len)) + "' in Feld " +
                          f.name + where,
                      file);
            }
            return Value(v);
        }
        case 'L':
            return Value(logicalTrue(p[0]));
        case 'D':
            return decodeDate(p);
        default:
            return Value(std::string(p, size_t(f.len)));
    }
}

void encode(const Field& f, const Value& v, char* out, const std::string& file) {
    bool ok = (f.type == 'C' && v.isChar()) || (f.type == 'N' && v.isNumber()) ||
              (f.type == 'L' && v.isLogical()) || (f.type == 'D' && v.isDate());
    if (!ok) fault(eg::DataType, cp850(u8"Falscher Werttyp für Feld ") + f.name, file);
    switch (f.type) {
        case 'C': {
            size_t n = std::min(v.str().size(), size_t(f.len));
            std::memcpy(out, v.str().data(), n);
            std::memset(out + n, ' ', size_t(f.len) - n);
            break;
        }
        case 'N':
            encodeNumber(f, v.number(), out, file);
            break;
        case 'L':
            out[0] = v.logical() ? 'T' : 'F';
            break;
        default:
            encodeDate(v.date(), out);
            break;
    }
}

// --- Table: opening ------------------------------------------------------------------------

Table::Table(FileSystem& fs, std::string path, bool readOnly)
    : fs_(fs), path_(std::move(path)), readOnly_(readOnly) {
    data_ = std::make_unique<PagedFile>(
        DiskFile(fs, path_, readOnly ? DiskFile::Mode::Read : DiskFile::Mode::ReadWrite));
    readHeader();
    bool memoFields =
        std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.type == 'M'; });
    if (memoFields) openMemo(readOnly);
}

Table::~Table() {
    try {
        if (!failed_ && !readOnly_) flush();
    } catch (const Fault&) {
        // The program closes tables through the work areas, which report a failed flush;
        // here (unwinding) there is nobody left to tell.
    }
}

void Table::readHeader() {
    uint64_t size = data_->size();
    if (size < kHeader)
        fault(eg::Corruption, "Tabellenkopf ist abgeschnitten", path_, (long long)size);
    char h[kHeader];
    data_->file().readAt(h, kHeader, 0);
    uint8_t version = uint8_t(h[0]);
    if (version != kPlain && version != kWithMemo) {
        fault(eg::Corruption, "Keine dBASE-III-Tabelle (Versionsbyte)", path_, 0);
    }
    count_ = get32(h + 4);
    headerLen_ = get16(h + 8);
    recLen_ = get16(h + 10);
    if (headerLen_ < kHeader + kDescriptor + 1 || headerLen_ > size) {
        fault(eg::Corruption, cp850(u8"Ungültige Kopflänge"), path_, 8);
    }
    std::vector<char> head(headerLen_);
    data_->file().readAt(head.data(), headerLen_, 0);
    readFields(head);
    checkRecordArea(size);
}

// The records fill the file from the header on; after them comes the end mark, which may be
// missing, and at most a stray byte or two. A record where the end mark belongs means the
// count is smaller than the file: a rewrite would drop the records beyond it.
void Table::checkRecordArea(uint64_t size) {
    uint64_t records = headerLen_ + uint64_t(count_) * recLen_;
    if (records > size) fault(eg::Corruption, cp850(u8"Satzanzahl größer als die Datei"), path_, 4);
    uint64_t tail = size - records;
    if (tail < std::max<uint64_t>(recLen_, 3)) return;
    char mark = 0;
    data_->file().readAt(&mark, 1, records);
    if (mark != kFileEnd) {
        fault(eg::Corruption,
              cp850(u8"Sätze hinter der Satzanzahl (") + std::to_string(tail / recLen_) + " mehr)",
              path_, 4);
    }
}

// Field descriptors from offset 32 up to the 0x0D byte, each checked.
void Table::readFields(const std::vector<char>& head) {
    uint32_t at = kHeader, offset = 1;
    for (; at < headerLen_ && head[at] != kHeaderEnd; at += kDescriptor) {
        if (at + kDescriptor > headerLen_)
            fault(eg::Corruption, "Feldbeschreibung ist abgeschnitten", path_, at);
        const char* d = &head[at];
        Field f;
        f.name = asciiUpper(std::string(d, strnlen(d, 11)));
        f.type = d[11];
        f.len = static_cast<unsigned char>(d[16]);
        f.dec = f.type == 'N' ? static_cast<unsigned char>(d[17]) : 0;
        if (std::string("CNLDM").find(f.type) == std::string::npos || f.type == '\0') {
            fault(eg::Corruption, std::string("Unbekannter Feldtyp '") + f.type + "'", path_,
                  at + 11);
        }
        if (f.name.empty() || !validWidth(f.type, f.len, f.dec) || byName_.count(f.name)) {
            fault(eg::Corruption, cp850(u8"Ungültige Feldbeschreibung ") + f.name, path_, at);
        }
        f.offset = int(offset);
        offset += uint32_t(f.len);
        byName_[f.name] = int(fields_.size());
        fields_.push_back(f);
    }
    if (at >= headerLen_ || fields_.empty())
        fault(eg::Corruption, "Feldliste ohne Abschluss", path_, at);
    if (offset != recLen_)
        fault(eg::Corruption, cp850(u8"Satzlänge passt nicht zu den Feldern"), path_, 10);
}

// The next free block must lie inside the file or just at its end: a text written just
// before a crash may lie past it (the file is then longer), but a block beyond the end would
// leave a hole and one of 0 would overwrite the header.
void Table::openMemo(bool readOnly) {
    std::string mp = existingCase(memoPathOf(path_));  // the case of its name may differ
    if (int err = regularFileError(mp)) {
        std::string what =
            err == ENOENT ? "Memodatei fehlt" : cp850(u8"Memodatei kann nicht geöffnet werden");
        fault(eg::Open, what, mp, -1, err);
    }
    memo_ = std::make_unique<PagedFile>(
        DiskFile(fs_, mp, readOnly ? DiskFile::Mode::Read : DiskFile::Mode::ReadWrite));
    if (memo_->size() < kBlock)
        fault(eg::Corruption, "Memodateikopf ist abgeschnitten", mp, (long long)memo_->size());
    char h[4];
    memo_->file().readAt(h, 4, 0);
    memoNext_ = get32(h);
    if (memoNext_ == 0 || memoNext_ > memoBlocks()) {
        fault(eg::Corruption,
              cp850(u8"Ungültiger nächster freier Block ") + std::to_string(memoNext_) +
                  " im Memodateikopf (die Datei hat " + std::to_string(memoBlocks()) +
                  cp850(u8" Blöcke)"),
              mp, 0);
    }
    memoNext_ = memoBlocks();
}

std::vector<FieldDef> Table::structure() const {
    return std::vector<FieldDef>(fields_.begin(), fields_.end());
}

int Table::fieldIndex(std::string_view name) const {
    auto it = byName_.find(asciiUpper(name));
    return it == byName_.end() ? -1 : it->second;
}

uint64_t Table::fileSize() const { return data_->size(); }

uint64_t Table::memoBlocks() const { return memo_ ? (memo_->size() + kBlock - 1) / kBlock : 0; }

// --- Table: records ------------------------------------------------------------------------

template <class F>
void Table::writing(F&& fn) {
    if (readOnly_) fault(eg::Write, cp850(u8"Tabelle ist nur zum Lesen geöffnet"), path_);
    if (failed_)
        fault(eg::Write,
              cp850(u8"Tabelle nimmt nach einem Schreibfehler nichts mehr an; bitte schließen"),
              path_);
    try {
        fn();
    } catch (const Fault& f) {
        if (f.info.gencode != eg::DataType) failed_ = true;  // a refused value changed nothing
        throw;
    }
}

void Table::readRecord(uint32_t recno, char* buf) const {
    data_->read(recordOffset(recno), buf, recLen_);
}

const char* Table::recordAt(uint32_t recno) const {
    return data_->at(recordOffset(recno), recLen_);
}

void Table::writeRecord(uint32_t recno, const char* buf) {
    writing([&] { data_->write(recordOffset(recno), buf, recLen_); });
}

bool Table::deleted(uint32_t recno) const {
    char flag;
    data_->read(recordOffset(recno), &flag, 1);
    return flag == '*';
}

void Table::setDeleted(uint32_t recno, bool on) {
    char flag = on ? '*' : ' ';
    writing([&] { data_->write(recordOffset(recno), &flag, 1); });
}

uint32_t Table::appendBlank() {
    writing([&] {
        std::string rec(recLen_, ' ');
        rec.push_back(kFileEnd);
        // The end mark stays where the counted records end until the header counts this one.
        data_->hold(recordOffset(count_ + 1), kFileEnd);
        data_->write(recordOffset(count_ + 1), rec.data(), rec.size());
        ++count_;
        headerDirty_ = true;
    });
    return count_;
}

// --- Table: fields and memos ---------------------------------------------------------------

Value Table::value(uint32_t recno, int field) const {
    const Field& f = fields_[size_t(field)];
    const char* p = data_->at(recordOffset(recno) + uint64_t(f.offset), size_t(f.len));
    if (f.type != 'M') return decode(f, p, path_, recno);
    char ref[10];  // the memo read below moves the window
    std::memcpy(ref, p, sizeof ref);
    return Value(memoText(ref));
}

Value Table::valueIn(const char* record, int field) const {
    const Field& f = fields_[size_t(field)];
    const char* p = record + f.offset;
    return f.type == 'M' ? Value(memoText(p)) : decode(f, p, path_);
}

void Table::setValue(uint32_t recno, int field, const Value& v) {
    const Field& f = fields_[size_t(field)];
    char buf[256];
    if (f.type == 'M') {
        if (!v.isChar()) fault(eg::DataType, cp850(u8"Falscher Werttyp für Feld ") + f.name, path_);
        std::string ref;
        writing([&] { ref = appendMemo(v.str()); });
        std::memcpy(buf, ref.data(), 10);
    } else {
        encode(f, v, buf, path_);
    }
    writing([&] { data_->write(recordOffset(recno) + uint64_t(f.offset), buf, size_t(f.len)); });
}

// The first block of a memo reference: 0 for a blank reference or block 0 (no text).
// Blanks before the first digit other than 0 are skipped; a reference of blanks and NULs
// only is blank.
uint64_t Table::memoBlock(const char* ref) const {
    uint64_t block = 0;
    if (!shortWholeDigits(ref, 10, block)) {
        for (int i = leadingSpaces(ref, 10); i < 10; ++i) {
            char c = ref[i];
            if (digit(c)) {
                block = block * 10 + uint64_t(c - '0');
            } else if (c != ' ' || block != 0) {
                if (allBlank(ref, 10)) return 0;
                fault(eg::Corruption,
                      cp850(u8"Ungültiger Memoverweis '") + std::string(ref, 10) + "'", path_);
            }
        }
    }
    if (block != 0 && !memo_)
        fault(eg::Corruption, "Memoverweis in einer Tabelle ohne Memodatei", path_);
    return block;
}

// Appends the text to `out` as far as its end mark, seen block-wise in the memo file's window
// (one block first, as most texts fit in one, then twice as many each time).
void Table::appendMemoText(const char* ref, std::string& out) const {
    uint64_t off = memoOffset(ref), size = off ? memo_->size() : 0;
    size_t step = kBlock;
    for (uint64_t at = off; at < size; at += step, step = std::min<size_t>(2 * step, 64 * kBlock)) {
        size_t n = size_t(std::min<uint64_t>(step, size - at));
        const char* p = memo_->at(at, n);
        const void* end = std::memchr(p, kFileEnd, n);
        out.append(p, end ? size_t(static_cast<const char*>(end) - p) : n);
        if (end) return;
    }
    if (off) memoWithoutEnd(off);
}

uint64_t Table::memoOffset(const char* ref) const {
    uint64_t off = memoBlock(ref) * kBlock;
    if (off != 0 && off >= memo_->size()) {
        fault(eg::Corruption, "Memoverweis hinter dem Ende der Memodatei", memo_->file().path(),
              (long long)off);
    }
    return off;
}

bool Table::copyMemoBytes(uint64_t off, size_t n, DiskFile& out, uint64_t at) const {
    return out.copyFrom(memo_->file(), off, n, at);
}

size_t Table::readMemoStraight(uint64_t off, char* dst, size_t n) const {
    return memo_->readStraight(off, dst, n);
}

void Table::memoWithoutEnd(uint64_t off) const {
    fault(eg::Corruption, "Memotext ohne Endemarke", memo_->file().path(), (long long)off);
}

// The end mark is looked for in all the window holds from the text's start on (at least its
// first block, which is loaded when the window does not hold it).
std::string_view Table::memoView(const char* ref, std::string& buf) const {
    uint64_t off = memoOffset(ref);
    if (off == 0) return {};
    const char* p = memo_->at(off, size_t(std::min<uint64_t>(kBlock, memo_->size() - off)));
    size_t n = memo_->inWindowFrom(off);
    if (const void* end = std::memchr(p, kFileEnd, n))
        return std::string_view(p, size_t(static_cast<const char*>(end) - p));
    buf.clear();
    appendMemoText(ref, buf);
    return buf;
}

std::string Table::memoText(const char* ref) const {
    std::string text;
    appendMemoText(ref, text);
    return text;
}

// Writes the text at the next free block (past the end of the file when the header lags
// behind it) and returns the reference. The text reaches the disk at once, before any record
// that refers to it can.
std::string Table::appendMemo(const std::string& text) {
    if (text.empty()) return std::string(10, ' ');
    if (!memo_) fault(eg::Corruption, "Memofeld ohne Memodatei", path_);
    if (text.find(kFileEnd) != std::string::npos) {
        fault(eg::DataType, cp850(u8"Memotext enthält das Byte 0x1A"), path_);
    }
    uint64_t block = memoNext_;
    uint64_t blocks = blocksFor(text.size());
    if (block + blocks > kMaxBlock) {
        fault(eg::Write, "Memodatei ist voll", memo_->file().path(), (long long)(block * kBlock));
    }
    std::string bytes = text;
    sealText(bytes, text.size());
    memo_->write(block * kBlock, bytes.data(), bytes.size());
    memo_->flush();
    memoNext_ = block + blocks;
    headerDirty_ = true;
    return memoRef(block);
}

// --- Table: durability ---------------------------------------------------------------------

void Table::writeHeader() {
    char h[8];
    h[0] = char(memo_ ? kWithMemo : kPlain);
    h[1] = char(std::clamp(today_.year - 1900, 0, 255));
    h[2] = char(today_.month);
    h[3] = char(today_.day);
    put32(h + 4, count_);
    data_->file().writeAt(h, sizeof h, 0);
}

void Table::writeMemoHeader() {
    char h[4];
    put32(h, uint32_t(memoNext_));
    memo_->file().writeAt(h, sizeof h, 0);
}

// Order matters for a crash in between: memo texts, then records, then the record count, and
// last the first appended record's flag, which until then holds the end mark. So the header
// never counts a record whose bytes or texts are not yet written, and the file never holds a
// whole record past the end mark that the header does not count.
void Table::flush() {
    if (readOnly_) return;
    writing([&] {
        if (memo_) memo_->flush();
        if (memo_ && headerDirty_) writeMemoHeader();
        data_->flush();
        if (headerDirty_) writeHeader();
        headerDirty_ = false;
        data_->release();
    });
}

void Table::commit() {
    flush();
    if (readOnly_) return;
    writing([&] {
        if (memo_) memo_->file().sync();
        data_->file().sync();
    });
}

// --- RecordView ----------------------------------------------------------------------------

double RecordView::otherNumber(const Field& f) const {
    double v = 0;
    if (!readNumber(p_ + f.offset, f.len, v))
        return decode(f, p_ + f.offset, t_.path(), recno_).number();
    return v;
}

std::string_view RecordView::memo(int i, std::string& buf) const {
    return t_.memoView(p_ + field(i).offset, buf);
}

bool RecordView::noMemo(int i) const { return allBlank(p_ + field(i).offset, 10); }

Value RecordView::value(int i) const {
    const Field& f = field(i);
    return f.type == 'M' ? Value(t_.memoText(p_ + f.offset))
                         : decode(f, p_ + f.offset, t_.path(), recno_);
}

// --- Renumbering ---------------------------------------------------------------------------

void Renumbering::drop(uint32_t recno) {
    size_t word = recno / 64;
    while (bits_.size() <= word) {
        before_.push_back(uint32_t(dropped_));
        bits_.push_back(0);
    }
    bits_[word] |= uint64_t(1) << (recno % 64);
    ++dropped_;
}

uint32_t Renumbering::newNumber(uint32_t old) const {
    size_t word = old / 64;
    if (word >= bits_.size()) return old - uint32_t(dropped_);
    uint64_t bit = uint64_t(1) << (old % 64);
    if (old == 0 || (bits_[word] & bit)) return 0;
    return old - before_[word] - uint32_t(std::popcount(bits_[word] & (bit - 1)));
}

// --- Writer --------------------------------------------------------------------------------

namespace {
constexpr size_t kWriterChunk = 1 << 20;
// How much of a source's memo file a copy reads at once: a few blocks at first, up to
// kMemoAhead while its texts follow each other there, so that one read brings many.
constexpr size_t kMemoFirst = 8 * kBlock, kMemoAhead = 256 * 1024;
}  // namespace

Writer::Writer(FileSystem& fs, std::string path, std::string memoPath,
               const std::vector<FieldDef>& defs, const CivilTime& today)
    : defs_(normalize(defs, path)), today_(today) {
    fields_ = layout(defs_, recLen_);
    data_ = DiskFile(fs, path, DiskFile::Mode::Create);
    dataBuf_ = headerBytes(fields_, 0, recLen_, today_, memoFields());
    if (!memoPath.empty()) {
        memo_ = DiskFile(fs, memoPath, DiskFile::Mode::Create);
        memoBuf_.resize(kWriterChunk + kMemoAhead);  // its usual size at once, not by doubling
        std::memset(&memoBuf_[memoRoom(kBlock)], 0, kBlock);
        memoBuf_[16] = char(kPlain);
        memoRuns_.push_back({0, kBlock});
        used_ = kBlock;
    }
}

Writer::~Writer() = default;

bool Writer::memoFields() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const Field& f) { return f.type == 'M'; });
}

// After `n` bytes were written at `pos` of `f`: starts their way to the disk at once and
// counts them for the syncs beside the writing, so that the sync in `finish` waits for little
// more than the last chunk; `pos` moves past them.
void Writer::sent(DiskFile& f, uint64_t& pos, size_t n) {
    f.startWriteBack(pos, n);
    early_.written(f, n);
    pos += n;
}

// Writes the records buffered.
void Writer::drain() {
    data_.writeAt(dataBuf_.data(), dataBuf_.size(), dataPos_);
    sent(data_, dataPos_, dataBuf_.size());
    dataBuf_.clear();
}

// Writes the memo buffer's runs: those of a source's bytes copied by the kernel, the others
// from the buffer, as few calls as they allow; the bytes read ahead are given up.
void Writer::drainMemo() {
    std::vector<std::string_view> parts;
    uint64_t at = memoPos_, partsAt = memoPos_;
    auto writeParts = [&] {
        if (at > partsAt) memo_.writeAt(parts, partsAt);
        parts.clear();
    };
    for (const Run& r : memoRuns_) {
        size_t len = r.to - r.from;
        if (r.source) {
            writeParts();
            if (r.source->copyMemoBytes(r.sourceAt, len, memo_, at)) {
                at += len;
                partsAt = at;
                continue;
            }
        }
        parts.emplace_back(memoBuf_.data() + r.from, len);
        at += len;
    }
    writeParts();
    sent(memo_, memoPos_, size_t(at - memoPos_));
    memoRuns_.clear();
    memoLen_ = aheadFrom_ = aheadEnd_ = used_ = 0;
    source_ = nullptr;
}

// Room for `n` more bytes at the end of the memo buffer; returns where they start.
size_t Writer::memoRoom(size_t n) {
    size_t at = memoLen_;
    if (memoBuf_.size() < at + n) memoBuf_.resize(std::max(at + n, 2 * memoBuf_.size()));
    memoLen_ = at + n;
    return at;
}

void Writer::add(const char* record) {
    dataBuf_.append(record, recLen_);
    ++count_;
    if (dataBuf_.size() >= kWriterChunk) drain();
}

std::string Writer::addMemo(std::string_view text) {
    if (text.empty()) return std::string(10, ' ');
    if (memoLen_ >= kWriterChunk) drainMemo();
    size_t at = memoRoom(text.size());
    std::memcpy(&memoBuf_[at], text.data(), text.size());
    return sealAt(at, text.size());
}

// The text is read straight into the memo buffer and sealed where it lies; texts that follow
// each other in the source's memo file are read together, and one left out in between is
// only passed over.
std::string Writer::copyMemo(const Table& source, const char* ref) {
    uint64_t off = source.memoOffset(ref);
    if (off == 0) return std::string(10, ' ');
    size_t at = aheadAt(source, off);
    size_t len = endMarkFrom(at) - at;
    if (len == 0) return std::string(10, ' ');
    if (!sealedInSource(at, len)) return sealAt(at, len);
    return sealAt(at, len, source_, sourceOff_ + (at - aheadFrom_));
}

// Whether the source sealed the text of `len` bytes read ahead at `at` as the copy seals it
// (its end marks, then zeros to the end of its last block), so that its blocks go over as
// they are.
bool Writer::sealedInSource(size_t at, size_t len) const {
    size_t end = at + size_t(blocksFor(len)) * kBlock;
    if (end > aheadEnd_ || memoBuf_[at + len + 1] != kFileEnd) return false;
    const char* p = &memoBuf_[at + len + 2];
    size_t n = end - at - len - 2;
    return n == 0 || (p[0] == '\0' && std::memcmp(p, p + 1, n - 1) == 0);
}

// Where the text at `off` of the source's memo file lies in the memo buffer: among the bytes
// read ahead when they reach it past the texts placed, else read anew at the buffer's end;
// twice as much as the last time when it lies a little past those bytes (the texts run on),
// a few blocks when it lies elsewhere (the texts are taken in another order).
size_t Writer::aheadAt(const Table& source, uint64_t off) {
    uint64_t aheadTo = sourceOff_ + (aheadEnd_ - aheadFrom_);
    bool same = source_ == &source && off >= sourceOff_;
    if (same && off < aheadTo) {
        size_t at = aheadFrom_ + size_t(off - sourceOff_);
        if (at >= used_) return at;
    }
    bool runsOn = same && off >= aheadTo && off - aheadTo < kMemoAhead;
    aheadSpan_ = runsOn ? std::min(2 * aheadSpan_, kMemoAhead) : kMemoFirst;
    if (memoLen_ >= kWriterChunk) drainMemo();
    source_ = &source;
    sourceOff_ = off;
    aheadFrom_ = aheadEnd_ = used_ = memoLen_;
    readAhead();
    return aheadFrom_;
}

// Reads the source's memo bytes that follow those read ahead straight into the buffer, as
// many as were read so far and at least aheadSpan_; false at the end of the file.
bool Writer::readAhead() {
    size_t want = std::max(aheadSpan_, aheadEnd_ - aheadFrom_);
    size_t at = memoRoom(want);
    size_t got = source_->readMemoStraight(sourceOff_ + (at - aheadFrom_), &memoBuf_[at], want);
    memoLen_ = aheadEnd_ = at + got;
    return got > 0;
}

// The end mark of the text read ahead from `at` on, reading on as far as it takes.
size_t Writer::endMarkFrom(size_t at) {
    for (size_t from = at;;) {
        if (const void* end = std::memchr(&memoBuf_[from], kFileEnd, aheadEnd_ - from))
            return size_t(static_cast<const char*>(end) - memoBuf_.data());
        from = aheadEnd_;
        if (!readAhead()) source_->memoWithoutEnd(sourceOff_ + (at - aheadFrom_));
    }
}

// Ends the text of `len` bytes at `at` of the memo buffer with its end mark and zeros up to
// the end of its last block, gives it the next free blocks and returns its reference.
std::string Writer::sealAt(size_t at, size_t len, const Table* source, uint64_t sourceAt) {
    uint64_t blocks = blocksFor(len);
    if (memoNext_ + blocks > kMaxBlock) fault(eg::Write, "Memodatei ist voll", memo_.path());
    size_t end = at + size_t(blocks) * kBlock;
    if (end > memoLen_) memoRoom(end - memoLen_);
    memoBuf_[at + len] = memoBuf_[at + len + 1] = kFileEnd;
    std::memset(&memoBuf_[at + len + 2], 0, end - at - len - 2);
    Run* last = memoRuns_.empty() ? nullptr : &memoRuns_.back();
    bool extends = last && last->to == at && last->source == source &&
                   (!source || last->sourceAt + (last->to - last->from) == sourceAt);
    if (extends)
        last->to = end;
    else
        memoRuns_.push_back({at, end, source, sourceAt});
    used_ = end;
    std::string ref = memoRef(memoNext_);
    memoNext_ += blocks;
    return ref;
}

std::string Writer::checkBuffer() const {
    if (!memo_.isOpen()) return {};
    if (memoLen_ > memoBuf_.size()) return "1: bytes in use past the buffer";
    if (memoNext_ > kMaxBlock) return "1: next block past the largest";
    if (used_ > memoLen_) return "2: last text placed past the bytes in use";
    uint64_t inRuns = 0;
    size_t last = 0;
    for (size_t i = 0; i < memoRuns_.size(); ++i) {
        auto [from, to, source, sourceAt] = memoRuns_[i];
        const Run* before = i > 0 ? &memoRuns_[i - 1] : nullptr;
        bool joins = before && from == last && before->source == source &&
                     (!source || before->sourceAt + (before->to - before->from) == sourceAt);
        if (from >= to || (before && from < last) || joins || to > used_)
            return "2: runs out of order, empty, touching or past the last text";
        if ((to - from) % kBlock != 0) return "2: run of a part of a block";
        inRuns += to - from;
        last = to;
        // 4: the texts of the run, each sealed
        size_t at = from + (memoPos_ == 0 && from == 0 ? kBlock : 0);
        while (at < to) {
            const void* end = std::memchr(&memoBuf_[at], kFileEnd, to - at);
            size_t mark = end ? size_t(static_cast<const char*>(end) - memoBuf_.data()) : to;
            size_t blockEnd = at + size_t(blocksFor(mark - at)) * kBlock;
            if (mark + 1 >= to || memoBuf_[mark + 1] != kFileEnd || blockEnd > to)
                return "4: text in a run without its end marks";
            for (size_t k = mark + 2; k < blockEnd; ++k)
                if (memoBuf_[k] != '\0') return "4: text's last block not padded with zeros";
            at = blockEnd;
        }
        if (source) {  // 6: a run copied from a source holds the source's bytes
            std::string bytes(to - from, '\0');
            if (source->readMemoStraight(sourceAt, bytes.data(), bytes.size()) != bytes.size() ||
                bytes.compare(0, bytes.size(), memoBuf_, from, to - from) != 0)
                return "6: run copied from a source differs from the source's bytes";
        }
    }
    if (inRuns != memoNext_ * kBlock - memoPos_) return "3: runs do not hold the blocks given";
    if (aheadFrom_ > aheadEnd_ || aheadEnd_ > memoLen_ || aheadFrom_ > used_)
        return "5: bytes read ahead out of place";
    if (!source_ && aheadFrom_ != aheadEnd_) return "5: bytes read ahead without a source";
    size_t from = std::max(used_, aheadFrom_);
    if (source_ && from < aheadEnd_) {
        std::string bytes(aheadEnd_ - from, '\0');
        size_t got =
            source_->readMemoStraight(sourceOff_ + (from - aheadFrom_), bytes.data(), bytes.size());
        if (got != bytes.size() || bytes.compare(0, got, memoBuf_, from, got) != 0)
            return "6: bytes read ahead differ from the source's";
    }
    return {};
}

void Writer::finish() {
    dataBuf_.push_back(kFileEnd);
    drain();
    std::string head = headerBytes(fields_, count_, recLen_, today_, memoFields());
    data_.writeAt(head.data(), 8, 0);
    early_.finish();
    if (memo_.isOpen()) {
        drainMemo();
        char h[4];
        put32(h, uint32_t(memoNext_));
        memo_.writeAt(h, 4, 0);
        memo_.syncData();
    }
    data_.syncData();
}

}  // namespace platform::dbf

// index — single-key index files.
//
// File layout (numbers little-endian):
//
//   offset  size  meaning
//   0       8     magic "TVIDX01\n"
//   8       1     key type: 'C' text, 'N' number, 'D' date (as its day number)
//   9       11    key field name, padded with 0x00
//   20      2     key length in bytes (C: the field width; N and D: 8)
//   22      2     reserved, zero
//   24      4     record count of the table when the index was written
//   28      8     size of the table file when the index was written
//   36      4     number of entries (one per record)
//   40      4     FNV-1a checksum of the entry bytes
//   44      ...   entries in key order: key bytes, then the record number (4 bytes)
//
// A file that is too short, has a wrong magic, size or checksum, or entries out of order or
// out of range is damaged. A sound file built for another state of the table (record count,
// table size, key field, or any key that differs from the table's) is stale.
#include "platform/index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp850.h"

namespace platform::index {

namespace {

constexpr char kMagic[9] = "TVIDX01\n";
constexpr size_t kHead = 44;

uint32_t get32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
void put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i));
}
uint64_t get64(const char* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }
void put64(char* p, uint64_t v) {
    put32(p, uint32_t(v));
    put32(p + 4, uint32_t(v >> 32));
}

uint32_t fnv1a(const char* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h;
}

// A double as 8 bytes whose memcmp order is the numeric order.
std::string numberKey(double d) {
    if (d == 0) d = 0;  // -0 sorts with 0
    uint64_t bits = std::bit_cast<uint64_t>(d);
    bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
    std::string k(8, '\0');
    for (int i = 0; i < 8; ++i) k[size_t(i)] = char(bits >> (56 - 8 * i));
    return k;
}

}  // namespace

// --- building ------------------------------------------------------------------------------

Index::Index(std::string path, const dbf::Table& t, int field)
    : path_(std::move(path)), field_(field) {
    const dbf::Field& f = t.fields()[size_t(field)];
    if (f.type != 'C' && f.type != 'N' && f.type != 'D') {
        fault(eg::Arg, "Feld " + f.name + cp850(u8" kann kein Indexschlüssel sein"), path_);
    }
    type_ = f.type;
    keyLen_ = f.type == 'C' ? size_t(f.len) : 8;
    keyByRecno_.resize(t.count());
    entries_.reserve(t.count());
    for (uint32_t r = 1; r <= t.count(); ++r) {
        keyByRecno_[r - 1] = keyOf(t, r);
        entries_.push_back({keyByRecno_[r - 1], r});
    }
    std::sort(entries_.begin(), entries_.end());
    dirty_ = true;
}

std::string Index::keyOf(const dbf::Table& t, uint32_t recno) const {
    Value v = t.value(recno, field_);
    if (type_ == 'C') return v.str();
    return numberKey(type_ == 'N' ? v.number() : double(v.date().day));
}

// --- file ----------------------------------------------------------------------------------

void Index::save(FileSystem& fs, const dbf::Table& t) {
    std::string bytes(kHead, '\0');
    std::memcpy(&bytes[0], kMagic, 8);
    bytes[8] = type_;
    const std::string& name = t.fields()[size_t(field_)].name;
    std::memcpy(&bytes[9], name.data(), name.size());
    bytes[20] = char(keyLen_);
    bytes[21] = char(keyLen_ >> 8);
    put32(&bytes[24], t.count());
    put64(&bytes[28], t.expectedSize());
    put32(&bytes[36], uint32_t(entries_.size()));
    for (const auto& e : entries_) {
        bytes += e.key;
        char r[4];
        put32(r, e.recno);
        bytes.append(r, 4);
    }
    put32(&bytes[40], fnv1a(bytes.data() + kHead, bytes.size() - kHead));
    fs.replace(path_, bytes);  // a failed write leaves no temporary file behind
    dirty_ = false;
}

std::unique_ptr<Index> Index::load(FileSystem& fs, const std::string& path, const dbf::Table& t,
                                   Status& st) {
    st = Status::Missing;
    if (!fs.exists(path)) return nullptr;
    DiskFile f(fs, path, DiskFile::Mode::Read);
    std::string bytes(f.size(), '\0');
    bytes.resize(f.readAt(bytes.data(), bytes.size(), 0));
    st = Status::Damaged;
    if (bytes.size() < kHead || std::memcmp(bytes.data(), kMagic, 8) != 0) return nullptr;
    std::unique_ptr<Index> ix(new Index());
    ix->path_ = path;
    ix->type_ = bytes[8];
    ix->keyLen_ =
        size_t(static_cast<unsigned char>(bytes[20]) | static_cast<unsigned char>(bytes[21]) << 8);
    uint64_t n = get32(&bytes[36]);
    bool typeOk = ix->type_ == 'C' ? ix->keyLen_ >= 1
                                   : ix->keyLen_ == 8 && (ix->type_ == 'N' || ix->type_ == 'D');
    if (!typeOk || bytes.size() != kHead + n * (ix->keyLen_ + 4)) return nullptr;
    if (fnv1a(bytes.data() + kHead, bytes.size() - kHead) != get32(&bytes[40])) return nullptr;
    std::vector<char> seen(n + 1, 0);
    for (uint64_t i = 0; i < n; ++i) {
        const char* p = bytes.data() + kHead + i * (ix->keyLen_ + 4);
        Entry e{std::string(p, ix->keyLen_), get32(p + ix->keyLen_)};
        if (e.recno == 0 || e.recno > n || seen[e.recno] || (i > 0 && e < ix->entries_.back()))
            return nullptr;
        seen[e.recno] = 1;
        ix->entries_.push_back(std::move(e));
    }
    ix->keyByRecno_.resize(n);
    for (const auto& e : ix->entries_) ix->keyByRecno_[e.recno - 1] = e.key;
    std::string name(&bytes[9], strnlen(&bytes[9], 11));
    ix->field_ = t.fieldIndex(name);
    bool fits = ix->field_ >= 0 && t.fields()[size_t(ix->field_)].type == ix->type_ &&
                (ix->type_ != 'C' || size_t(t.fields()[size_t(ix->field_)].len) == ix->keyLen_);
    bool sameTable = get32(&bytes[24]) == t.count() && get64(&bytes[28]) == t.expectedSize();
    st = fits && sameTable ? ix->check(t) : Status::Stale;
    return ix;
}

// --- check and maintenance -----------------------------------------------------------------

Status Index::check(const dbf::Table& t) const {
    if (field_ < 0 || entries_.size() != t.count()) return Status::Stale;
    for (uint32_t r = 1; r <= t.count(); ++r) {
        if (keyByRecno_[r - 1] != keyOf(t, r)) return Status::Stale;
    }
    return Status::Ok;
}

void Index::insert(Entry e) {
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e), e);
    dirty_ = true;
}

void Index::added(const dbf::Table& t, uint32_t recno) {
    std::string key = keyOf(t, recno);
    if (keyByRecno_.size() < recno) keyByRecno_.resize(recno);
    keyByRecno_[recno - 1] = key;
    insert({std::move(key), recno});
}

void Index::changed(const dbf::Table& t, uint32_t recno) {
    std::string key = keyOf(t, recno);
    if (key == keyByRecno_[recno - 1]) return;
    entries_.erase(entries_.begin() + long(positionOf(recno)));
    keyByRecno_[recno - 1] = key;
    insert({std::move(key), recno});
}

size_t Index::positionOf(uint32_t recno) const {
    Entry probe{keyByRecno_[recno - 1], recno};
    return size_t(std::lower_bound(entries_.begin(), entries_.end(), probe) - entries_.begin());
}

// --- seeking -------------------------------------------------------------------------------

std::string Index::seekKey(const Value& v) const {
    if (type_ == 'C' && v.isChar()) return v.str().substr(0, keyLen_);
    if (type_ == 'N' && v.isNumber()) return numberKey(v.number());
    if (type_ == 'D' && v.isDate()) return numberKey(double(v.date().day));
    fault(eg::DataType, cp850(u8"Suchwert passt nicht zum Indexschlüssel"), path_);
}

size_t Index::seek(const Value& v) const {
    std::string k = seekKey(v);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), k,
                               [](const Entry& e, const std::string& key) { return e.key < key; });
    size_t pos = size_t(it - entries_.begin());
    return pos < entries_.size() && matches(pos, v) ? pos : entries_.size();
}

bool Index::matches(size_t pos, const Value& v) const {
    std::string k = seekKey(v);
    return entries_[pos].key.compare(0, k.size(), k) == 0;
}

}  // namespace platform::index

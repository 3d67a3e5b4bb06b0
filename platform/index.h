// index — the single-key index of a table, in our own file format (extension "idx").
//
// Owns: the key of each record (one character or numeric field), the entries in key order,
// the file layout (see index.cpp) with a header recording what the index was built from, and
// the check that tells a usable index from a missing, damaged or stale one.
// Does not own: which indexes an area has set, navigation and seeking with the record
// pointer, when the index is saved (workarea).
// Calls below: platform dbf (reading keys from the table), files (DiskFile, Fault), cp850.
//
// Keys are byte strings compared with memcmp: a character key is the field's bytes; a
// numeric key is its double in 8 bytes whose byte order is the numeric order. Entries are
// sorted by (key, record number), so equal keys keep record-number order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf.h"
#include "platform/files.h"

namespace platform::index {

// Result of checking an index against its table (the values of `indexcheck`).
enum class Status { Ok = 0, Missing = 1, Damaged = 2, Stale = 3 };

class Index {
  public:
    // Builds the index of field `field` over every record of `t`. Throws Fault (eg::Arg) for a
    // field that cannot be a key (memo).
    Index(std::string path, const dbf::Table& t, int field);

    // Reads an index file for `t`. Returns nullptr with `st` Missing or Damaged when the file
    // cannot be used at all; an index whose records no longer match the table comes back
    // with `st` Stale (it is not used for navigation).
    static std::unique_ptr<Index> load(FileSystem& fs, const std::string& path, const dbf::Table& t,
                                       Status& st);
    // Writes the file under a temporary name, syncs it and renames it into place.
    void save(FileSystem& fs, const dbf::Table& t);

    const std::string& path() const { return path_; }
    int field() const { return field_; }
    bool dirty() const { return dirty_; }

    // --- check
    // Compares every entry with the key the table holds now.
    Status check(const dbf::Table& t) const;

    // --- maintenance
    // A record appended to the table (its key read from the table).
    void added(const dbf::Table& t, uint32_t recno);
    // The key field of `recno` changed in the table.
    void changed(const dbf::Table& t, uint32_t recno);

    // --- order
    size_t size() const { return entries_.size(); }
    uint32_t recnoAt(size_t pos) const { return entries_[pos].recno; }
    // Position of `recno` in key order (the record must be in the index).
    size_t positionOf(uint32_t recno) const;
    // Position of the first entry whose key begins with the key of `v` (a text may be
    // shorter than the field: its leading bytes are compared), or size() when none does.
    // Throws Fault (eg::DataType) when `v` is of the wrong type for the key.
    size_t seek(const Value& v) const;
    // True when the entry at `pos` matches the key of `v` in the sense of seek.
    bool matches(size_t pos, const Value& v) const;

  private:
    struct Entry {
        std::string key;
        uint32_t recno;
        bool operator<(const Entry& o) const {
            int c = key.compare(o.key);
            return c != 0 ? c < 0 : recno < o.recno;
        }
    };
    Index() = default;
    std::string keyOf(const dbf::Table& t, uint32_t recno) const;
    std::string seekKey(const Value& v) const;
    void insert(Entry e);

    std::string path_;
    int field_ = -1;
    char type_ = 'C';
    size_t keyLen_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::string> keyByRecno_;  // [recno - 1]: the key the index holds for it
    bool dirty_ = false;
};

}  // namespace platform::index

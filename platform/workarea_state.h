// workarea_state — the inner state of the work areas and the helpers the workarea_*.cpp
// files share. Not for use outside the workarea unit (tests use checkInvariants instead).
//
// Owns: the Area and OpenTable records and the small steps every operation is built from
// (find the current area, test a record's visibility, keep indexes current, replace a table
// by a new file).
// Calls below: platform dbf, index, runtime, workarea.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dbf.h"
#include "platform/index.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

namespace platform::detail {

// A table file open in one or more areas, with every index open on it in any area.
struct OpenTable {
    std::unique_ptr<dbf::Table> t;
    std::pair<uint64_t, uint64_t> id;  // (device, inode) of the file
    std::vector<std::weak_ptr<index::Index>> indexes;
};

// An index set on an area: usable only when `status` is Ok.
struct Order {
    std::string path;
    std::shared_ptr<index::Index> ix;  // null when missing or damaged
    index::Status status = index::Status::Missing;
};

// Hashes and compares names as written, so a look-up by string_view builds no string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Area {
    std::shared_ptr<OpenTable> tab;  // null: the area is empty
    std::string alias;               // upper case
    uint32_t recno = 0;
    bool eof = true, bof = true, found = false;
    std::function<bool()> filter;
    std::string filterText;
    std::vector<Order> orders;
    // The field positions of the names the program used, as it wrote them (any case).
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> fieldCache;
    // An empty area whose last open found no table: the file and the alias it would have had,
    // and why it could not be opened (files.h: Fault::err), so that later operations on it
    // can name the file and the reason.
    std::string missingFile, missingAlias;
    int missingErr = 0;

    dbf::Table& table() const { return *tab->t; }
    // The index that orders navigation, or null for record-number order.
    index::Index* controlling() const {
        return !orders.empty() && orders[0].status == index::Status::Ok ? orders[0].ix.get()
                                                                        : nullptr;
    }
};

struct AreaState {
    std::vector<Area> areas = std::vector<Area>(WorkAreas::kAreas + 1);  // [0] unused
    int current = 1;
    Runtime* rt = nullptr;  // the runtime these areas belong to (set by every operation)
};

// --- finding areas (workarea.cpp)
// The current area; remembers `rt` for the FieldAccess calls.
Area& current(Runtime& rt);
// The current area, which must hold a table (else eg::NoTable).
Area& openArea(Runtime& rt);
// The area opened under `alias` (the current one first when several share it), or null.
Area* byAlias(Runtime& rt, std::string_view alias);
// byAlias, raising eg::NoAlias when there is none (naming the file when its open found none).
Area& aliasArea(Runtime& rt, std::string_view alias);
// Position of field `name` of the area's table (cached per name), or -1.
int fieldOf(Area& a, std::string_view name);
// Writes the area's table and its changed indexes (flush; with `sync` also fsync).
void saveArea(Runtime& rt, Area& a, bool sync);
void closeArea(Runtime& rt, Area& a);
// Opens the table anew after its file was replaced, rebuilds and saves its indexes, and puts
// every area on it back in range.
void reopen(Runtime& rt, Area& a);

// --- navigation (workarea_nav.cpp)
// True when the record is shown: not deleted while deleted records are hidden, and passing
// the filter (evaluated with the area positioned on it).
bool visible(Runtime& rt, Area& a, uint32_t recno);
// Record numbers in the area's order (index order when an index controls).
std::vector<uint32_t> recordOrder(const Area& a);
// Puts the area on the phantom record after the last one.
void toPhantom(Area& a);
void gotoFirstVisible(Runtime& rt, Area& a);
// Calls fn(recno) for each visible record in the area's order; the pointer ends at EOF.
void forEachVisible(Runtime& rt, Area& a, const std::function<void(uint32_t)>& fn);

// --- fields (workarea_fields.cpp)
// The value of a field of the area's current record (blank at EOF); a fault is raised and
// its default is the blank value.
Value readValue(Runtime& rt, Area& a, int field);
// Writes a field of the current record and updates the indexes on that field.
void putValue(Runtime& rt, Area& a, int field, const Value& v);
// Tells the table's indexes about a new record.
void indexAppended(Area& a, uint32_t recno);

// --- operation wrapper
// Runs `fn`; a Fault goes to the error hook (retry runs it again, default returns `dflt`).
template <class T, class F>
T run(Runtime& rt, T dflt, F&& fn) {
    return guard(rt.err, dflt, std::forward<F>(fn));
}

// Runs fn(area) on the current area, which must hold a table; a Fault goes to the error hook.
template <class F>
void onOpenArea(Runtime& rt, F&& fn) {
    run(rt, 0, [&] {
        fn(openArea(rt));
        return 0;
    });
}

}  // namespace platform::detail

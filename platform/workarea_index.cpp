// workarea_index — the indexes set on an area: create, set, clear, check.
//
// An index object is shared by every area that set the same file on the same table, and the
// table keeps a list of them all, so a change through any area keeps every index current.
#include <cerrno>

#include "platform/cp850.h"
#include "platform/filename.h"
#include "platform/workarea_state.h"

namespace platform {

using detail::Area;
using detail::OpenTable;

namespace {

// The index object already open on this table under `path`, if any.
std::shared_ptr<index::Index> openOnTable(OpenTable& tab, const std::string& path) {
    for (auto& w : tab.indexes) {
        auto ix = w.lock();
        if (ix && ix->path() == path) return ix;
    }
    return nullptr;
}

void attach(Area& a, const std::string& path, std::shared_ptr<index::Index> ix, index::Status st) {
    if (st != index::Status::Ok) ix.reset();  // kept in the list for indexcheck only
    if (ix && !openOnTable(*a.tab, path)) a.tab->indexes.push_back(ix);
    a.orders.push_back({path, std::move(ix), st});
}

// Saves the area's changed indexes and drops them from the area (and the table's list once
// no area uses them).
void closeOrders(Runtime& rt, Area& a) {
    for (auto& o : a.orders) {
        if (o.ix && o.ix->dirty() && !a.table().failed()) o.ix->save(rt.files, a.table());
    }
    a.orders.clear();
    std::erase_if(a.tab->indexes, [](const std::weak_ptr<index::Index>& w) { return w.expired(); });
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

}  // namespace

// dbcreateindex
void dbcreateindex(Runtime& rt, const std::string& file, const std::string& key) {
    detail::run(rt, 0, [&] {
        Area& a = detail::openArea(rt);
        std::string path = diskName(rt.set, file, "idx");
        int f = a.table().fieldIndex(trimmed(key));
        if (f < 0) fault(eg::NoVar, cp850(u8"Indexschlüssel ist kein Feld: ") + key, path);
        a.table().flush();
        auto built = std::make_shared<index::Index>(path, a.table(), f);
        built->save(rt.files, a.table());
        closeOrders(rt, a);
        if (auto old = openOnTable(*a.tab, path)) {
            *old = std::move(*built);  // another area had this file set: it sees the new one
            built = old;
        }
        attach(a, path, built, index::Status::Ok);
        detail::gotoFirstVisible(rt, a);
        return 0;
    });
}

// dbsetindex
void dbsetindex(Runtime& rt, const std::string& file) {
    detail::run(rt, 0, [&] {
        Area& a = detail::openArea(rt);
        std::string path = diskName(rt.set, file, "idx");
        if (!rt.files.exists(path) && rt.set.openErrorReport) {
            fault(eg::Open, cp850(u8"Index kann nicht geöffnet werden"), path, -1, ENOENT);
        }
        index::Status st = index::Status::Ok;
        std::shared_ptr<index::Index> ix = openOnTable(*a.tab, path);
        if (!ix) {
            a.table().flush();
            ix = index::Index::load(rt.files, path, a.table(), st);
        }
        attach(a, path, std::move(ix), st);
        if (a.orders.size() == 1) detail::gotoFirstVisible(rt, a);
        return 0;
    });
}

// ordlistcle
void ordlistclear(Runtime& rt) {
    detail::run(rt, 0, [&] {
        Area& a = detail::current(rt);
        if (a.tab) closeOrders(rt, a);
        return 0;
    });
}

// dbclearind
void dbclearindex(Runtime& rt) { ordlistclear(rt); }

// indexcheck
int indexcheck(Runtime& rt, int order) {
    Area& a = detail::current(rt);
    if (!a.tab || order < 1 || order > int(a.orders.size())) return int(index::Status::Missing);
    const detail::Order& o = a.orders[size_t(order - 1)];
    if (o.status != index::Status::Ok) return int(o.status);
    return detail::run(rt, int(index::Status::Damaged),
                       [&] { return int(o.ix->check(a.table())); });
}

}  // namespace platform

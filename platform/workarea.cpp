// workarea — areas, opening and closing, selection, the record pointer's state, field
// access for expressions, and the invariant checker. Navigation is in workarea_nav.cpp,
// fields and records in workarea_fields.cpp, indexes in workarea_index.cpp, and the
// maintenance operations in workarea_maint.cpp.
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/cp850.h"
#include "platform/error.h"
#include "platform/filename.h"
#include "platform/files.h"
#include "platform/index.h"
#include "platform/workarea_state.h"

namespace platform {

using detail::Area;
using detail::OpenTable;

namespace {

// The alias a table gets when none is given: its file's base name.
std::string baseAlias(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return asciiUpper(name.substr(0, name.find('.')));
}

// An open table of another area on the same file, to share.
std::shared_ptr<OpenTable> sharedTable(Runtime& rt, const std::string& path) {
    auto id = rt.files.identity(path);
    if (!id) return nullptr;
    for (auto& a : rt.areas.state().areas) {
        if (a.tab && a.tab->id == *id) return a.tab;
    }
    return nullptr;
}

std::shared_ptr<OpenTable> openTable(Runtime& rt, const std::string& path) {
    if (auto shared = sharedTable(rt, path)) return shared;
    auto tab = std::make_shared<OpenTable>();
    std::string cannot = cp850(u8"Tabelle kann nicht geöffnet werden");
    if (int err = regularFileError(path)) fault(eg::Open, cannot, path, -1, err);
    try {
        tab->t = std::make_unique<dbf::Table>(rt.files, path);
    } catch (const Fault& f) {
        if (f.info.gencode == eg::Open && f.info.filename == path)
            fault(eg::Open, cannot, path, -1, f.err);  // there, but may not be opened
        throw;
    }
    tab->t->setUpdateDate(rt.clock().now());
    tab->id = *rt.files.identity(path);
    return tab;
}

// Puts an opened table into the area under `alias`, on its first visible record.
void useTable(Runtime& rt, Area& a, std::shared_ptr<OpenTable> tab, std::string alias) {
    a.tab = std::move(tab);
    a.alias = std::move(alias);
    a.missingFile.clear();
    a.missingAlias.clear();
    detail::gotoFirstVisible(rt, a);
}

// An area left empty because its table file was missing takes the table once the file is
// there again, so that an operation repeated after the error ("Wiederholen") works on the
// table instead of failing on the empty area for good.
void openMissingAgain(Runtime& rt, Area& a) {
    if (a.missingFile.empty() || !rt.files.exists(a.missingFile)) return;
    std::string alias = a.missingAlias;
    useTable(rt, a, openTable(rt, a.missingFile), std::move(alias));
}

}  // namespace

// --- finding areas -------------------------------------------------------------------------

namespace detail {

Area& current(Runtime& rt) {
    AreaState& s = rt.areas.state();
    s.rt = &rt;
    return s.areas[size_t(s.current)];
}

// The error of an area left empty because its table file could not be opened, with the
// reason it could not.
[[noreturn]] void tableMissing(int gencode, const Area& a) {
    if (a.missingErr == ENOENT) fault(gencode, "Tabelle fehlt", a.missingFile, -1, ENOENT);
    fault(gencode, cp850(u8"Tabelle kann nicht geöffnet werden"), a.missingFile, -1, a.missingErr);
}

Area& openArea(Runtime& rt) {
    Area& a = current(rt);
    if (!a.tab) openMissingAgain(rt, a);
    if (!a.tab) {
        if (!a.missingFile.empty()) tableMissing(eg::NoTable, a);
        fault(eg::NoTable,
              cp850(u8"Keine Tabelle geöffnet im Arbeitsbereich ") +
                  std::to_string(rt.areas.state().current),
              {});
    }
    return a;
}

namespace {

bool sameName(std::string_view upperName, std::string_view name) {
    return upperName.size() == name.size() &&
           std::equal(name.begin(), name.end(), upperName.begin(), [](char c, char u) {
               return std::toupper(static_cast<unsigned char>(c)) == static_cast<unsigned char>(u);
           });
}

}  // namespace

Area* byAlias(Runtime& rt, std::string_view alias) {
    Area& cur = current(rt);
    if (cur.tab && sameName(cur.alias, alias)) return &cur;
    for (auto& a : rt.areas.state().areas) {
        if (a.tab && sameName(a.alias, alias)) return &a;
    }
    return nullptr;
}

Area& aliasArea(Runtime& rt, std::string_view alias) {
    if (Area* a = byAlias(rt, alias)) return *a;
    for (auto& a : rt.areas.state().areas) {
        if (a.tab || a.missingFile.empty() || !sameName(a.missingAlias, alias)) continue;
        openMissingAgain(rt, a);
        if (!a.tab) tableMissing(eg::NoAlias, a);
        return a;
    }
    fault(eg::NoAlias, "Alias nicht gefunden: " + std::string(alias), {});
}

int fieldOf(Area& a, std::string_view name) {
    auto it = a.fieldCache.find(name);
    if (it != a.fieldCache.end()) return it->second;
    int f = a.table().fieldIndex(name);
    a.fieldCache.emplace(std::string(name), f);
    return f;
}

void saveArea(Runtime& rt, Area& a, bool sync) {
    if (sync)
        a.table().commit();
    else
        a.table().flush();
    for (auto& o : a.orders) {
        if (o.ix && o.status == index::Status::Ok && o.ix->dirty()) o.ix->save(rt.files, a.table());
    }
}

// Empties the area, then writes what it held; a table whose write failed is dropped
// without writing (its state is Failed, see workarea.h).
void closeArea(Runtime& rt, Area& a) {
    a.missingFile.clear();
    a.missingAlias.clear();
    a.missingErr = 0;
    if (!a.tab) return;
    Area old = std::move(a);
    a = Area{};
    if (!old.table().failed()) saveArea(rt, old, false);
}

void reopen(Runtime& rt, Area& a) {
    OpenTable& tab = *a.tab;
    std::string path = tab.t->path();
    tab.t.reset();
    tab.t = std::make_unique<dbf::Table>(rt.files, path);
    tab.t->setUpdateDate(rt.clock().now());
    tab.id = *rt.files.identity(path);
    for (auto& w : tab.indexes) {
        if (auto ix = w.lock()) {
            *ix = index::Index(ix->path(), *tab.t, ix->field());
            ix->save(rt.files, *tab.t);
        }
    }
    for (auto& other : rt.areas.state().areas) {
        if (other.tab.get() == &tab && other.recno > tab.t->count()) toPhantom(other);
    }
}

}  // namespace detail

// --- WorkAreas -----------------------------------------------------------------------------

WorkAreas::WorkAreas() : s_(std::make_unique<detail::AreaState>()) {}

WorkAreas::~WorkAreas() = default;

bool WorkAreas::getField(std::string_view alias, std::string_view name, Value& out, char& type) {
    if (!s_->rt) return false;
    Runtime& rt = *s_->rt;
    Area* a = alias.empty() ? &detail::current(rt) : detail::byAlias(rt, alias);
    int f = a && a->tab ? detail::fieldOf(*a, name) : -1;
    if (f < 0) return false;
    type = a->table().fields()[size_t(f)].type;
    out = detail::readValue(rt, *a, f);
    return true;
}

bool WorkAreas::putField(std::string_view alias, std::string_view name, const Value& v) {
    if (!s_->rt) return false;
    Runtime& rt = *s_->rt;
    Area* a = alias.empty() ? &detail::current(rt) : detail::byAlias(rt, alias);
    int f = a && a->tab ? detail::fieldOf(*a, name) : -1;
    if (f < 0) return false;
    detail::run(rt, 0, [&] {
        detail::putValue(rt, *a, f, v);
        return 0;
    });
    return true;
}

bool WorkAreas::hasAlias(std::string_view alias) {
    return s_->rt && detail::byAlias(*s_->rt, alias) != nullptr;
}

// --- invariants ----------------------------------------------------------------------------

namespace {

std::string checkArea(const Area& a, int n) {
    std::string at = " (area " + std::to_string(n) + ")";
    if (!a.tab) {
        if (!a.alias.empty() || a.filter || !a.orders.empty())
            return "1: empty area holds state" + at;
        return {};
    }
    const dbf::Table& t = a.table();
    if (a.alias.empty()) return "1: open area without alias" + at;
    if (a.recno < 1 || a.recno > t.count() + 1) return "2: record number out of range" + at;
    if ((a.recno == t.count() + 1) != a.eof) return "2: EOF does not match the phantom record" + at;
    if (t.count() == 0 && !a.bof) return "2: empty table without BOF" + at;
    // A table whose write failed refuses writes until it is closed: its files may be behind
    // what it holds, and no later write can overwrite anything.
    if (t.failed()) return {};
    if (t.fileSize() < t.expectedSize() - 1) return "3: table file shorter than its records" + at;
    if (t.hasMemo() && t.memoNextFree() < t.memoBlocks()) {
        return "4: memo next free block inside the used blocks" + at;
    }
    for (const auto& o : a.orders) {
        if (o.status == index::Status::Ok && o.ix->check(t) != index::Status::Ok) {
            return "5: index " + o.path + " does not match the table" + at;
        }
    }
    return {};
}

}  // namespace

std::string WorkAreas::checkInvariants() const {
    for (size_t n = 1; n < s_->areas.size(); ++n) {
        const Area& a = s_->areas[n];
        std::string broken = checkArea(a, int(n));
        if (!broken.empty()) return broken;
        for (size_t m = n + 1; a.tab && m < s_->areas.size(); ++m) {
            const Area& b = s_->areas[m];
            if (b.tab && b.tab != a.tab && b.tab->id == a.tab->id) return "6: one file open twice";
        }
    }
    return {};
}

// --- open and close ------------------------------------------------------------------------

// dbusearea
void dbusearea(Runtime& rt, bool newArea, const std::string& file, const std::string& alias) {
    if (newArea) dbselectarea(rt, 0);
    Area& a = detail::current(rt);
    detail::run(rt, 0, [&] {
        detail::closeArea(rt, a);
        return 0;
    });
    std::string path = diskName(rt.set, file, "dbf");
    // Only the table file itself may be quietly missing; a missing memo file beside it is
    // damage to the table and always reported, and so is a table that is there but cannot
    // be opened.
    int err = ENOENT;
    auto tab = detail::run(rt, std::shared_ptr<OpenTable>(), [&] {
        try {
            return openTable(rt, path);
        } catch (const Fault& f) {
            bool mine = f.info.gencode == eg::Open && f.info.filename == path;
            if (mine) err = f.err;
            if (mine && f.err == ENOENT && !rt.set.openErrorReport)
                return std::shared_ptr<OpenTable>();
            throw;
        }
    });
    std::string name = alias.empty() ? baseAlias(path) : asciiUpper(alias);
    if (!tab) {
        a.missingFile = path;
        a.missingAlias = name;
        a.missingErr = err;
        return;
    }
    useTable(rt, a, std::move(tab), name);
}

// DbCloseArea
void dbclosearea(Runtime& rt) {
    Area& a = detail::current(rt);
    detail::run(rt, 0, [&] {
        detail::closeArea(rt, a);
        return 0;
    });
}

// dbcloseall
void dbcloseall(Runtime& rt) {
    detail::current(rt);
    for (auto& a : rt.areas.state().areas) {
        detail::run(rt, 0, [&] {
            detail::closeArea(rt, a);
            return 0;
        });
    }
    rt.areas.state().current = 1;
}

// --- areas ---------------------------------------------------------------------------------

// DbSelectArea
void dbselectarea(Runtime& rt, int area) {
    auto& s = rt.areas.state();
    detail::current(rt);
    if (area == 0) {
        for (int n = 1; n <= WorkAreas::kAreas; ++n) {
            if (!s.areas[size_t(n)].tab) {
                s.current = n;
                return;
            }
        }
    }
    detail::run(rt, 0, [&] {
        if (area < 1 || area > WorkAreas::kAreas)
            fault(eg::Bound, "Kein Arbeitsbereich " + std::to_string(area), {});
        s.current = area;
        return 0;
    });
}

void dbselectarea(Runtime& rt, std::string_view alias) {
    detail::run(rt, 0, [&] {
        Area& a = detail::aliasArea(rt, alias);
        rt.areas.state().current = int(&a - rt.areas.state().areas.data());
        return 0;
    });
}

// SELECT
int select(Runtime& rt) { return rt.areas.state().current; }

int select(Runtime& rt, std::string_view alias) {
    Area* a = detail::byAlias(rt, alias);
    return a ? int(a - rt.areas.state().areas.data()) : 0;
}

// ALIAS
std::string alias(Runtime& rt) { return detail::current(rt).alias; }

// USED
bool used(Runtime& rt) { return detail::current(rt).tab != nullptr; }

// --- pointer state -------------------------------------------------------------------------

// EOF
bool eof(Runtime& rt) { return detail::current(rt).eof; }
// BOF
bool bof(Runtime& rt) { return detail::current(rt).bof; }
// FOUND
bool found(Runtime& rt) { return detail::current(rt).found; }
// RECNO
long recno(Runtime& rt) { return long(detail::current(rt).recno); }
// RECCOUNT
long reccount(Runtime& rt) {
    Area& a = detail::current(rt);
    return a.tab ? long(a.table().count()) : 0;
}
// LASTREC
long lastrec(Runtime& rt) { return reccount(rt); }
// DELETED
bool deleted(Runtime& rt) {
    Area& a = detail::current(rt);
    if (!a.tab || a.eof) return false;
    return detail::run(rt, false, [&] { return a.table().deleted(a.recno); });
}

}  // namespace platform

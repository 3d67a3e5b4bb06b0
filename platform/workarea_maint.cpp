// workarea_maint — operations that write whole tables: pack, zap, the removal of the last
// record, copy, the copy of the live records with their links moved, copy structure, create,
// append from, sort, and the rewrite of a table into work files.
//
// Every new table is written by dbf::Writer under a temporary name, synced, and renamed over
// its target, so the target (and for pack and zap the table itself) is either the old file or
// the complete new one. When the table replaces itself (zap) the table file is renamed first,
// so old records never meet the new empty memo file; otherwise the memo file goes first, so
// a new table is never without its memo file. The rewrite (dbrewrite) writes under the final
// names of its caller's work files instead; the caller renames them.
#include <algorithm>
#include <cctype>

#include "platform/cp850.h"
#include "platform/filename.h"
#include "platform/workarea_state.h"

namespace platform {

using detail::Area;

namespace {

enum class Memo { New, Keep };  // a new memo file beside the table, or the table's own kept

using Fill = std::function<void(dbf::Writer&)>;

void removeQuietly(FileSystem& fs, const std::string& path) {
    try {
        fs.remove(path);
    } catch (const Fault&) {
        // a leftover temporary file is overwritten by the next rewrite
    }
}

bool hasMemoField(const std::vector<dbf::FieldDef>& defs) {
    return std::any_of(defs.begin(), defs.end(),
                       [](const dbf::FieldDef& d) { return d.type == 'M'; });
}

// Writes a new table (and memo file, unless `memo` is "") under these names and syncs them;
// a failure removes both.
void writeFiles(Runtime& rt, const std::string& table, const std::string& memo,
                const std::vector<dbf::FieldDef>& defs, const Fill& fill) {
    try {
        dbf::Writer w(rt.files, table, memo, defs, rt.clock().now());
        fill(w);
        w.finish();
    } catch (...) {
        removeQuietly(rt.files, table);
        if (!memo.empty()) removeQuietly(rt.files, memo);
        throw;
    }
}

void writeNew(Runtime& rt, const std::string& target, const std::vector<dbf::FieldDef>& defs,
              Memo memo, bool tableFirst, const Fill& fill) {
    std::string memoTarget = dbf::memoPathOf(target);
    bool newMemo = memo == Memo::New && hasMemoField(defs);
    std::string tmp = FileSystem::tempName(target);
    std::string memoTmp = newMemo ? FileSystem::tempName(memoTarget) : std::string();
    writeFiles(rt, tmp, memoTmp, defs, fill);
    try {
        if (newMemo && !tableFirst) rt.files.rename(memoTmp, memoTarget);
        rt.files.rename(tmp, target);
        if (newMemo && tableFirst) rt.files.rename(memoTmp, memoTarget);
    } catch (...) {  // a rename that failed leaves no temporary file behind either
        removeQuietly(rt.files, tmp);
        if (newMemo) removeQuietly(rt.files, memoTmp);
        throw;
    }
}

// Positions of the named fields (all when `names` is empty).
std::vector<int> columns(const dbf::Table& t, const std::vector<std::string>& names) {
    std::vector<int> cols;
    for (size_t i = 0; names.empty() && i < t.fields().size(); ++i) cols.push_back(int(i));
    for (const auto& n : names) {
        int f = t.fieldIndex(n);
        if (f < 0) fault(eg::NoVar, "Feld nicht gefunden: " + n, t.path());
        cols.push_back(f);
    }
    return cols;
}

// Changes a record's bytes on their way into the writer (the relink of a rewrite).
using Fix = std::function<void(char* record)>;

// Copies one record into the writer: fields `cols` of the source, memo texts rewritten into
// the writer's memo file (Memo::New) or references kept (Memo::Keep), then `fix` if any.
void copyRecord(const dbf::Table& t, const std::vector<int>& cols, const char* src, Memo memo,
                dbf::Writer& w, std::vector<char>& dst, const Fix& fix = {}) {
    dst[0] = src[0];
    for (size_t i = 0; i < cols.size(); ++i) {
        const dbf::Field& sf = t.fields()[size_t(cols[i])];
        char* out = dst.data() + w.fields()[i].offset;
        if (sf.type == 'M' && memo == Memo::New) {
            std::string ref = w.copyMemo(t, src + sf.offset);
            std::copy(ref.begin(), ref.end(), out);
        } else {
            std::copy_n(src + sf.offset, sf.len, out);
        }
    }
    if (fix) fix(dst.data());
    w.add(dst.data());
}

// Copies the records `recnos` in their order.
void copyRecords(const dbf::Table& t, const std::vector<int>& cols,
                 const std::vector<uint32_t>& recnos, Memo memo, dbf::Writer& w) {
    std::vector<char> dst(w.recordLength());
    for (uint32_t r : recnos) copyRecord(t, cols, t.recordAt(r), memo, w, dst);
}

// Copies every record in its physical order, read in place; with `liveOnly` the records
// marked deleted are left out as they are read.
void copyAll(const dbf::Table& t, const std::vector<int>& cols, Memo memo, dbf::Writer& w,
             bool liveOnly, const Fix& fix = {}) {
    std::vector<char> dst(w.recordLength());
    for (uint32_t r = 1; r <= t.count(); ++r) {
        const char* src = t.recordAt(r);
        if (liveOnly && src[0] == '*') continue;
        copyRecord(t, cols, src, memo, w, dst, fix);
    }
}

// The records marked deleted, from their flags alone: all a relink must know before the
// copy, so that each record is relinked as it is copied and the new file written once. Holds
// a number per deleted record only.
dbf::Renumbering deletedRecords(const dbf::Table& t) {
    dbf::Renumbering map;
    for (uint32_t r = 1; r <= t.count(); ++r) {
        if (t.recordAt(r)[0] == '*') map.drop(r);
    }
    return map;
}

// Copies the live records in one pass; `relink` gives every record kept the new numbers of
// the records it names as it is copied (the same numbers when none is left out); `numbers`,
// when given, then receives them (moved: a million records' numbers are held once).
void copyLive(const dbf::Table& t, Memo memo, dbf::Writer& w, const Relink& relink,
              dbf::Renumbering* numbers = nullptr) {
    dbf::Renumbering map = relink ? deletedRecords(t) : dbf::Renumbering();
    Fix fix;
    if (relink) fix = [&](char* record) { relink(w.fields(), record, map); };
    copyAll(t, columns(t, {}), memo, w, true, fix);
    if (numbers) *numbers = std::move(map);
}

std::vector<dbf::FieldDef> defsOf(const dbf::Table& t, const std::vector<int>& cols) {
    std::vector<dbf::FieldDef> defs;
    for (int c : cols) defs.push_back(t.fields()[size_t(c)]);
    return defs;
}

// The visible records in the area's order; the pointer is put back afterwards.
std::vector<uint32_t> visibleRecords(Runtime& rt, Area& a) {
    uint32_t recno = a.recno;
    bool eof = a.eof, bof = a.bof;
    std::vector<uint32_t> out;
    detail::forEachVisible(rt, a, [&](uint32_t r) { out.push_back(r); });
    a.recno = recno;
    a.eof = eof;
    a.bof = bof;
    return out;
}

// A new table that the program names may not be the table it is read from.
std::string targetOf(Runtime& rt, const Area& a, const std::string& name) {
    std::string path = diskName(rt.set, name, "dbf");
    auto id = rt.files.identity(path);
    if (id && *id == a.tab->id)
        fault(eg::Create, "Tabelle kann nicht auf sich selbst kopiert werden", path);
    return path;
}

// Runs fn with the table `path`: the one an area has open, or the file opened read-only.
void withSource(Runtime& rt, const std::string& path,
                const std::function<void(const dbf::Table&)>& fn) {
    auto id = rt.files.identity(path);
    for (auto& a : rt.areas.state().areas) {
        if (a.tab && id && a.tab->id == *id) return fn(a.table());
    }
    if (!id) fault(eg::Open, cp850(u8"Tabelle kann nicht geöffnet werden"), path, -1, ENOENT);
    dbf::Table t(rt.files, path, true);
    fn(t);
}

}  // namespace

// --- pack and zap --------------------------------------------------------------------------

// __dbpack
void dbpack(Runtime& rt, const Relink& relink, dbf::Renumbering* numbers) {
    detail::onOpenArea(rt, [&](Area& a) {
        dbf::Table& t = a.table();
        t.flush();
        writeNew(rt, t.path(), t.structure(), Memo::Keep, false,
                 [&](dbf::Writer& w) { copyLive(t, Memo::Keep, w, relink, numbers); });
        detail::reopen(rt, a);
        detail::gotoFirstVisible(rt, a);
    });
}

// dbdroplast
void dbdroplast(Runtime& rt) {
    detail::onOpenArea(rt, [&](Area& a) {
        dbf::Table& t = a.table();
        t.flush();
        writeNew(rt, t.path(), t.structure(), Memo::Keep, false, [&](dbf::Writer& w) {
            std::vector<char> dst(w.recordLength());
            std::vector<int> cols = columns(t, {});
            for (uint32_t r = 1; r < t.count(); ++r)
                copyRecord(t, cols, t.recordAt(r), Memo::Keep, w, dst);
        });
        detail::reopen(rt, a);
        detail::gotoFirstVisible(rt, a);
    });
}

// dbrewrite
bool dbrewrite(Runtime& rt, const std::string& target, const Relink& relink,
               dbf::Renumbering* numbers) {
    bool done = false;
    detail::onOpenArea(rt, [&](Area& a) {
        dbf::Table& t = a.table();
        std::string table = targetOf(rt, a, target);
        std::string memo = t.hasMemo() ? dbf::memoPathOf(table) : std::string();
        t.flush();
        writeFiles(rt, table, memo, t.structure(),
                   [&](dbf::Writer& w) { copyLive(t, Memo::New, w, relink, numbers); });
        rt.files.syncDirectoryOf(table);
        done = true;
    });
    return done;
}

// __dbzap
void dbzap(Runtime& rt) {
    detail::onOpenArea(rt, [&](Area& a) {
        dbf::Table& t = a.table();
        t.flush();
        writeNew(rt, t.path(), t.structure(), Memo::New, true, [](dbf::Writer&) {});
        detail::reopen(rt, a);
        detail::gotoFirstVisible(rt, a);
    });
}

// --- copy ----------------------------------------------------------------------------------

// __dbcopy
void dbcopy(Runtime& rt, const std::string& target, const std::vector<std::string>& fields) {
    detail::onOpenArea(rt, [&](Area& a) {
        std::string path = targetOf(rt, a, target);
        std::vector<int> cols = columns(a.table(), fields);
        // Without a filter or an index the visible records are the table's records less, when
        // hidden, the deleted ones, which the copy leaves out itself.
        bool plain = !a.filter && !a.controlling();
        std::vector<uint32_t> recs = plain ? std::vector<uint32_t>() : visibleRecords(rt, a);
        writeNew(rt, path, defsOf(a.table(), cols), Memo::New, false, [&](dbf::Writer& w) {
            if (!plain) return copyRecords(a.table(), cols, recs, Memo::New, w);
            copyAll(a.table(), cols, Memo::New, w, rt.set.deletedHidden);
        });
    });
}

// dbcopylive
void dbcopylive(Runtime& rt, const std::string& target, const Relink& relink) {
    detail::onOpenArea(rt, [&](Area& a) {
        dbf::Table& t = a.table();
        std::string path = targetOf(rt, a, target);
        t.flush();
        writeNew(rt, path, t.structure(), Memo::New, false,
                 [&](dbf::Writer& w) { copyLive(t, Memo::New, w, relink); });
    });
}

// __dbcopyst
void dbcopyst(Runtime& rt, const std::string& target, const std::vector<std::string>& fields) {
    detail::onOpenArea(rt, [&](Area& a) {
        std::string path = targetOf(rt, a, target);
        writeNew(rt, path, defsOf(a.table(), columns(a.table(), fields)), Memo::New, false,
                 [](dbf::Writer&) {});
    });
}

// --- create --------------------------------------------------------------------------------

namespace {

// The structure a structure-extended table describes, one field per visible record.
std::vector<dbf::FieldDef> describedFields(Runtime& rt, const dbf::Table& t) {
    int name = t.fieldIndex("FIELD_NAME"), type = t.fieldIndex("FIELD_TYPE");
    int len = t.fieldIndex("FIELD_LEN"), dec = t.fieldIndex("FIELD_DEC");
    if (name < 0 || type < 0 || len < 0 || dec < 0) {
        fault(eg::Arg, "Keine Tabelle im erweiterten Strukturformat", t.path());
    }
    std::vector<dbf::FieldDef> defs;
    for (uint32_t r = 1; r <= t.count(); ++r) {
        if (rt.set.deletedHidden && t.deleted(r)) continue;
        std::string n = t.value(r, name).str(), ty = t.value(r, type).str();
        n.erase(n.find_last_not_of(' ') + 1);
        defs.push_back({n, ty.empty() ? ' ' : ty[0], int(t.value(r, len).number()),
                        int(t.value(r, dec).number())});
    }
    return defs;
}

}  // namespace

// __dbcreate
void dbcreate(Runtime& rt, const std::string& file, const std::string& from) {
    if (!from.empty()) {
        detail::run(rt, 0, [&] {
            std::vector<dbf::FieldDef> defs;
            withSource(rt, diskName(rt.set, from, "dbf"),
                       [&](const dbf::Table& t) { defs = describedFields(rt, t); });
            dbcreate(rt, file, defs);
            return 0;
        });
        return;
    }
    dbcreate(rt, file,
             {{"FIELD_NAME", 'C', 10, 0},
              {"FIELD_TYPE", 'C', 1, 0},
              {"FIELD_LEN", 'N', 3, 0},
              {"FIELD_DEC", 'N', 3, 0}});
}

void dbcreate(Runtime& rt, const std::string& file, const std::vector<dbf::FieldDef>& fields) {
    detail::current(rt);
    detail::run(rt, 0, [&] {
        std::string path = diskName(rt.set, file, "dbf");
        writeNew(rt, path, dbf::normalize(fields, path), Memo::New, false, [](dbf::Writer&) {});
        return 0;
    });
}

// --- append from ---------------------------------------------------------------------------

// __dbapp
void dbapp(Runtime& rt, const std::string& source, const std::vector<std::string>& fields) {
    detail::onOpenArea(rt, [&](Area& a) {
        withSource(rt, diskName(rt.set, source, "dbf"), [&](const dbf::Table& src) {
            std::vector<std::pair<int, int>> pairs;  // (source field, target field)
            for (int d : columns(a.table(), fields)) {
                const dbf::Field& df = a.table().fields()[size_t(d)];
                int s = src.fieldIndex(df.name);
                if (s >= 0 && src.fields()[size_t(s)].type == df.type) pairs.emplace_back(s, d);
            }
            uint32_t n = src.count();  // records appended from the table itself are not read again
            for (uint32_t r = 1; r <= n; ++r) {
                if (rt.set.deletedHidden && src.deleted(r)) continue;
                uint32_t added = a.table().appendBlank();
                detail::indexAppended(a, added);
                a.recno = added;
                a.eof = a.bof = false;
                for (auto [s, d] : pairs) detail::putValue(rt, a, d, src.value(r, s));
            }
        });
    });
}

// --- sort ----------------------------------------------------------------------------------

namespace {

struct SortKey {
    int field;
    bool descending = false;
    bool ignoreCase = false;
};

std::vector<SortKey> parseKeys(const dbf::Table& t, const std::vector<std::string>& keys) {
    std::vector<SortKey> out;
    for (const auto& k : keys) {
        size_t slash = k.find('/');
        std::string name = k.substr(0, slash);
        name.erase(name.find_last_not_of(' ') + 1);
        name.erase(0, name.find_first_not_of(' '));
        SortKey sk{t.fieldIndex(name)};
        if (sk.field < 0 || t.fields()[size_t(sk.field)].type == 'M') {
            fault(eg::Arg, cp850(u8"Ungültiger Sortierschlüssel: ") + k, t.path());
        }
        for (size_t i = slash; i != std::string::npos && i < k.size(); ++i) {
            char c = char(std::toupper(static_cast<unsigned char>(k[i])));
            if (c == 'D') sk.descending = true;
            if (c == 'C') sk.ignoreCase = true;
        }
        out.push_back(sk);
    }
    return out;
}

// -1, 0, 1 for two values of the same field.
int compare(const Value& x, const Value& y, bool ignoreCase) {
    if (x.isChar()) {
        int c = ignoreCase ? asciiUpper(x.str()).compare(asciiUpper(y.str()))
                           : x.str().compare(y.str());
        return (c > 0) - (c < 0);
    }
    double a = x.isNumber() ? x.number() : x.isDate() ? double(x.date().day) : double(x.logical());
    double b = y.isNumber() ? y.number() : y.isDate() ? double(y.date().day) : double(y.logical());
    return (a > b) - (a < b);
}

}  // namespace

// __dbsort
void dbsort(Runtime& rt, const std::string& target, const std::vector<std::string>& keys) {
    detail::onOpenArea(rt, [&](Area& a) {
        const dbf::Table& t = a.table();
        std::string path = targetOf(rt, a, target);
        std::vector<SortKey> sk = parseKeys(t, keys);
        std::vector<uint32_t> recs = visibleRecords(rt, a);
        std::vector<std::vector<Value>> values(t.count() + 1);
        for (uint32_t r : recs) {
            for (const auto& k : sk) values[r].push_back(t.value(r, k.field));
        }
        std::stable_sort(recs.begin(), recs.end(), [&](uint32_t x, uint32_t y) {
            for (size_t i = 0; i < sk.size(); ++i) {
                int c = compare(values[x][i], values[y][i], sk[i].ignoreCase);
                if (c != 0) return sk[i].descending ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<int> cols = columns(t, {});
        writeNew(rt, path, t.structure(), Memo::New, false,
                 [&](dbf::Writer& w) { copyRecords(t, cols, recs, Memo::New, w); });
    });
}

}  // namespace platform

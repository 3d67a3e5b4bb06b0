// workarea_fields — reading and writing fields, appending, deleting and committing records.
#include <cctype>

#include "platform/workarea_state.h"

namespace platform {

using detail::Area;

namespace {

// The value a field reads as when there is no record to read: 0 for N, false for L, an empty Date
// for D, an empty string for M, and for any other type a string of spaces as wide as the field, so
// a C field of length 10 gives ten spaces.
Value blankValue(const dbf::Field& f) {
    switch (f.type) {
        case 'N':
            return Value(0.0);
        case 'L':
            return Value(false);
        case 'D':
            return Value(Date{});
        case 'M':
            return Value(std::string());
        default:
            return Value(std::string(size_t(f.len), ' '));
    }
}

// Field `name` of area `a`.
std::pair<Area*, int> fieldIn(Area& a, std::string_view name) {
    // fieldOf gives a negative number for an unknown name, which is reported as NoVar together
    // with the table's path.
    int f = detail::fieldOf(a, name);
    if (f < 0) fault(eg::NoVar, "Feld nicht gefunden: " + std::string(name), a.table().path());
    return {&a, f};
}

// Field `name` of the area opened under `alias`.
std::pair<Area*, int> aliasedField(Runtime& rt, std::string_view alias, std::string_view name) {
    while (!alias.empty() && alias.back() == ' ') alias.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    // Splitting "CUST -> NAME" at the arrow gives "CUST " and " NAME", so trailing spaces are cut
    // from the alias and leading spaces from the name.
    return fieldIn(detail::aliasArea(rt, alias), name);
}

// Finds "NAME" in the current area or "alias->NAME" in the aliased one.
std::pair<Area*, int> resolve(Runtime& rt, std::string_view name) {
    // For "ORDERS->TOTAL" the arrow is found at 6, so the alias is "ORDERS" and the field is
    // "TOTAL"; a name without an arrow is looked up in the current open area.
    size_t arrow = name.find("->");
    if (arrow != std::string_view::npos)
        return aliasedField(rt, name.substr(0, arrow), name.substr(arrow + 2));
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return fieldIn(detail::openArea(rt), name);
}

// The field at 1-based position `pos` of the current area.
int fieldAt(Runtime& rt, int pos) {
    Area& a = detail::openArea(rt);
    // Positions run from 1 to fcount; 0 or anything past the last field is a Bound fault. A valid
    // position 3 comes back as the 0-based field 2.
    if (pos < 1 || pos > int(a.table().fields().size())) {
        fault(eg::Bound, "Kein Feld an Position " + std::to_string(pos), a.table().path());
    }
    return pos - 1;
}

const dbf::Field* fieldInfo(Runtime& rt, int pos) {
    Area& a = detail::current(rt);
    // Unlike fieldAt, this raises no fault. No table or a bad position gives nullptr, which
    // fieldname, fieldtype, fieldlen and fielddec turn into "", 'U', 0 and 0.
    if (!a.tab || pos < 1 || pos > int(a.table().fields().size())) return nullptr;
    return &a.table().fields()[size_t(pos - 1)];
}

}  // namespace

namespace detail {

Value readValue(Runtime& rt, Area& a, int field) {
    // At end of file the current record is the phantom one, so blanks are returned without reading
    // the table.
    if (a.eof) return blankValue(a.table().fields()[size_t(field)]);
    // A failed read goes to the error callback. Default gives a blank value; any other outcome
    // repeats the read.
    for (;;) {
        try {
            return a.table().value(a.recno, field);
        } catch (Fault& f) {
            if (rt.err.raise(f.info) == Outcome::Default)
                return blankValue(a.table().fields()[size_t(field)]);
        }
    }
}

void putValue(Runtime& /*rt*/, Area& a, int field, const Value& v) {
    if (a.eof) return;  // the phantom record takes no values
    a.table().setValue(a.recno, field, v);
    // After the write, each index still alive on this table whose key is this field is told of the
    // change. Expired weak pointers are passed over, and indexes on other fields are left alone.
    for (auto& w : a.tab->indexes) {
        auto ix = w.lock();
        if (ix && ix->field() == field) ix->changed(a.table(), a.recno);
    }
}

void indexAppended(Area& a, uint32_t recno) {
    for (auto& w : a.tab->indexes) {
        // Every live index learns of the new record whatever its key field, since a blank record
        // has a key in each of them.
        if (auto ix = w.lock()) ix->added(a.table(), recno);
    }
}

}  // namespace detail

// --- reading and writing fields ------------------------------------------------------------

// FIELDGET
// (The value is passed out through a local: returning it through run's template trips a
// false "may be used uninitialized" warning of g++ 12 in the sanitizer build.)
Value fieldget(Runtime& rt, std::string_view name) {
    return detail::run(rt, Value(), [&] {
        auto [a, f] = resolve(rt, name);
        return detail::readValue(rt, *a, f);
    });
}

Value fieldget(Runtime& rt, int pos) {
    return detail::run(rt, Value(), [&] {
        int f = fieldAt(rt, pos);
        return detail::readValue(rt, detail::current(rt), f);
    });
}

// FIELDPUT
void fieldput(Runtime& rt, std::string_view name, const Value& v) {
    detail::run(rt, 0, [&] {
        auto [a, f] = resolve(rt, name);
        detail::putValue(rt, *a, f, v);
        return 0;
    });
}

void fieldput(Runtime& rt, int pos, const Value& v) {
    detail::run(rt, 0, [&] {
        int f = fieldAt(rt, pos);
        detail::putValue(rt, detail::current(rt), f, v);
        return 0;
    });
}

// alias_field
Value alias_field(Runtime& rt, std::string_view alias, std::string_view name) {
    return detail::run(rt, Value(), [&] {
        auto [a, f] = aliasedField(rt, alias, name);
        return detail::readValue(rt, *a, f);
    });
}

void alias_field(Runtime& rt, std::string_view alias, std::string_view name, const Value& v) {
    detail::run(rt, 0, [&] {
        auto [a, f] = aliasedField(rt, alias, name);
        detail::putValue(rt, *a, f, v);
        return 0;
    });
}

// field_by_name
void field_by_name(Runtime& rt, std::string_view name, const Value& v) { fieldput(rt, name, v); }

// qrsGetField
void qrsgetfield(Runtime& rt, std::string_view name, const Value& v) { fieldput(rt, name, v); }

// --- structure -----------------------------------------------------------------------------

// FCOUNT
int fcount(Runtime& rt) {
    Area& a = detail::current(rt);
    return a.tab ? int(a.table().fields().size()) : 0;
}

// FIELDNAME
std::string fieldname(Runtime& rt, int pos) {
    const dbf::Field* f = fieldInfo(rt, pos);
    return f ? f->name : std::string();
}

// FIELDPOS
int fieldpos(Runtime& rt, std::string_view name) {
    Area& a = detail::current(rt);
    // fieldOf's 0-based result is shifted to the 1-based numbering of fieldget and fieldput, so
    // the first field reports 1.
    return a.tab ? detail::fieldOf(a, name) + 1 : 0;
}

// field type, width and decimals
char fieldtype(Runtime& rt, int pos) {
    const dbf::Field* f = fieldInfo(rt, pos);
    return f ? f->type : 'U';
}

int fieldlen(Runtime& rt, int pos) {
    const dbf::Field* f = fieldInfo(rt, pos);
    return f ? f->len : 0;
}

int fielddec(Runtime& rt, int pos) {
    const dbf::Field* f = fieldInfo(rt, pos);
    return f ? f->dec : 0;
}

// --- records -------------------------------------------------------------------------------

// dbappend
void dbappend(Runtime& rt) {
    detail::run(rt, 0, [&] {
        Area& a = detail::openArea(rt);
        // The indexes are told of the new record before it becomes current, so any later fieldput
        // finds it already in each index.
        uint32_t r = a.table().appendBlank();
        detail::indexAppended(a, r);
        a.recno = r;
        // The new record is now current and real, so neither end-of-file nor beginning-of-file may
        // stay set.
        a.eof = a.bof = false;
        return 0;
    });
}

static void markDeleted(Runtime& rt, bool on) {
    detail::run(rt, 0, [&] {
        Area& a = detail::openArea(rt);
        // At end of file there is no record, so delete and recall do nothing there.
        if (!a.eof) a.table().setDeleted(a.recno, on);
        return 0;
    });
}

// dbdelete
void dbdelete(Runtime& rt) { markDeleted(rt, true); }

// dbrecall
void dbrecall(Runtime& rt) { markDeleted(rt, false); }

// DbCommit
void dbcommit(Runtime& rt) {
    detail::run(rt, 0, [&] {
        detail::saveArea(rt, detail::openArea(rt), true);
        return 0;
    });
}

// The finished writes of every table, handed to the operating system (no sync).
void flushAreas(Runtime& rt) {
    detail::current(rt);
    for (auto& a : rt.areas.state().areas) {
        // Tables whose state reports failed are not flushed. Each remaining table gets its own run
        // call; unlike dbcommitall, this only flushes and does not call saveArea.
        if (!a.tab || a.table().failed()) continue;
        detail::run(rt, 0, [&] {
            a.table().flush();
            return 0;
        });
    }
}

// DbCommitall
void dbcommitall(Runtime& rt) {
    detail::current(rt);
    for (auto& a : rt.areas.state().areas) {
        if (!a.tab) continue;
        detail::run(rt, 0, [&] {
            detail::saveArea(rt, a, true);
            return 0;
        });
    }
}

}  // namespace platform

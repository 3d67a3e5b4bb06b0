// workarea_nav — the record pointer: top, bottom, skip, goto, filters, locate, eval, seek.
//
// Navigation walks positions of the area's order: record numbers, or the entries of the
// controlling index. A record is visible when it is not hidden as deleted and passes the
// filter; dbgoto is the one movement that lands on any record.
#include "platform/workarea_state.h"

namespace platform {

using detail::Area;

namespace {

size_t orderSize(const Area& a) {
    const index::Index* ix = a.controlling();
    return ix ? ix->size() : a.table().count();
}

uint32_t recordAt(const Area& a, size_t pos) {
    const index::Index* ix = a.controlling();
    return ix ? ix->recnoAt(pos) : uint32_t(pos + 1);
}

long positionOf(const Area& a, uint32_t recno) {
    const index::Index* ix = a.controlling();
    return ix ? long(ix->positionOf(recno)) : long(recno) - 1;
}

void land(Area& a, uint32_t recno) {
    a.recno = recno;
    a.eof = a.bof = false;
}

// The first visible record from position `pos` on in direction `dir` (+1 or -1); 0 if none.
uint32_t scan(Runtime& rt, Area& a, long pos, int dir) {
    for (long n = long(orderSize(a)); pos >= 0 && pos < n; pos += dir) {
        uint32_t r = recordAt(a, size_t(pos));
        if (detail::visible(rt, a, r)) return r;
    }
    return 0;
}

// Lands on `recno`, or when it is 0 (nothing visible) on the phantom record with BOF set.
void landOrEmpty(Area& a, uint32_t recno) {
    if (recno) {
        land(a, recno);
        return;
    }
    detail::toPhantom(a);
    a.bof = true;
}

void skipForward(Runtime& rt, Area& a, long n) {
    for (; n > 0 && !a.eof; --n) {
        uint32_t r = scan(rt, a, positionOf(a, a.recno) + 1, +1);
        if (!r) {
            detail::toPhantom(a);
            return;
        }
        land(a, r);
    }
}

// Before the first visible record the pointer stays on it with BOF set.
void skipBackward(Runtime& rt, Area& a, long n) {
    for (; n < 0; ++n) {
        long from = a.eof ? long(orderSize(a)) - 1 : positionOf(a, a.recno) - 1;
        uint32_t r = scan(rt, a, from, -1);
        if (!r) {
            landOrEmpty(a, scan(rt, a, 0, +1));
            a.bof = true;
            return;
        }
        land(a, r);
    }
}

}  // namespace

namespace detail {

bool visible(Runtime& rt, Area& a, uint32_t recno) {
    if (rt.set.deletedHidden && a.table().deleted(recno)) return false;
    if (!a.filter) return true;
    land(a, recno);  // the filter reads the fields of this record
    return a.filter();
}

std::vector<uint32_t> recordOrder(const Area& a) {
    std::vector<uint32_t> out(orderSize(a));
    for (size_t i = 0; i < out.size(); ++i) out[i] = recordAt(a, i);
    return out;
}

void toPhantom(Area& a) {
    a.recno = a.table().count() + 1;
    a.eof = true;
    a.bof = a.table().count() == 0;
}

void gotoFirstVisible(Runtime& rt, Area& a) { landOrEmpty(a, scan(rt, a, 0, +1)); }

// Without an index the order is the record numbers up to the count taken at the start, walked
// without a list of them.
void forEachVisible(Runtime& rt, Area& a, const std::function<void(uint32_t)>& fn) {
    auto visit = [&](uint32_t r) {
        if (r > a.table().count() || !visible(rt, a, r)) return;
        land(a, r);
        fn(r);
    };
    if (a.controlling()) {
        for (uint32_t r : recordOrder(a)) visit(r);
    } else {
        for (uint32_t r = 1, n = a.table().count(); r <= n; ++r) visit(r);
    }
    toPhantom(a);
}

}  // namespace detail

// dbgotop
void dbgotop(Runtime& rt) {
    detail::onOpenArea(rt, [&](Area& a) { detail::gotoFirstVisible(rt, a); });
}

// dbgobottom
void dbgobottom(Runtime& rt) {
    detail::onOpenArea(rt,
                       [&](Area& a) { landOrEmpty(a, scan(rt, a, long(orderSize(a)) - 1, -1)); });
}

// dbskip
void dbskip(Runtime& rt, long n) {
    detail::onOpenArea(rt, [&](Area& a) {
        if (n > 0) skipForward(rt, a, n);
        if (n < 0) skipBackward(rt, a, n);
    });
}

// dbgoto
void dbgoto(Runtime& rt, long recno) {
    detail::onOpenArea(rt, [&](Area& a) {
        if (recno >= 1 && recno <= long(a.table().count()))
            land(a, uint32_t(recno));
        else
            detail::toPhantom(a);
    });
}

// dbsetfilte
void dbsetfilter(Runtime& rt, std::function<bool()> pred, std::string text) {
    detail::onOpenArea(rt, [&](Area& a) {
        a.filter = std::move(pred);
        a.filterText = std::move(text);
    });
}

// dbclearfil
void dbclearfilter(Runtime& rt) {
    Area& a = detail::current(rt);
    a.filter = nullptr;
    a.filterText.clear();
}

// dbfilter
std::string dbfilter(Runtime& rt) { return detail::current(rt).filterText; }

// __dblocate
void dblocate(Runtime& rt, const std::function<bool()>& pred) {
    detail::onOpenArea(rt, [&](Area& a) {
        for (uint32_t r : detail::recordOrder(a)) {
            if (!detail::visible(rt, a, r)) continue;
            land(a, r);
            if (pred()) {
                a.found = true;
                return;
            }
        }
        detail::toPhantom(a);
        a.found = false;
    });
}

// dbeval
void dbeval(Runtime& rt, const std::function<void()>& fn) {
    detail::onOpenArea(rt,
                       [&](Area& a) { detail::forEachVisible(rt, a, [&](uint32_t) { fn(); }); });
}

// dbwalk
void dbwalk(Runtime& rt, const std::function<void(const dbf::RecordView&)>& fn) {
    detail::onOpenArea(rt, [&](Area& a) {
        detail::forEachVisible(rt, a, [&](uint32_t r) { fn(dbf::RecordView(a.table(), r)); });
    });
}

// dbseek
void dbseek(Runtime& rt, const Value& key) {
    detail::onOpenArea(rt, [&](Area& a) {
        const index::Index* ix = a.controlling();
        if (!ix) fault(eg::NoOrder, "Suche ohne brauchbaren Index", a.table().path());
        for (size_t pos = ix->seek(key); pos < ix->size() && ix->matches(pos, key); ++pos) {
            if (detail::visible(rt, a, ix->recnoAt(pos))) {
                land(a, ix->recnoAt(pos));
                a.found = true;
                return;
            }
        }
        detail::toPhantom(a);
        a.found = false;
    });
}

}  // namespace platform

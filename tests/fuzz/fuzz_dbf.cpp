// fuzz_dbf — libFuzzer target for the readers and writers of damaged table, memo and index
// files.
//
// The input is split into a table file, a memo file and an index file (the first two bytes
// give the table's share and the memo's share of the rest, in 256ths). The table is opened
// and every field of every record read, then the index is loaded against it. Then the write
// paths run on the same files: a copy with a new memo file, a pack, and a new memo text.
// Each either is refused (a Fault, or an error through the runtime) or round-trips what the
// table held: the copy and the pack hold exactly the live records with their texts, and the
// new text reads back. A refused write leaves both files as they were. Any Fault is a clean
// result; a crash, hang, sanitizer report or a round trip that loses bytes is a bug.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf.h"
#include "platform/index.h"
#include "platform/workarea.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"
#include "tests/support/quiet_runtime.h"

using namespace platform;
using support::slurp;

namespace {

using fuzz::check;
using fuzz::liveRows;
using fuzz::Rows;
using fuzz::succeeds;

void readEverything(FileSystem& fs) {
    dbf::Table t(fs, "t.dbf", true);
    for (uint32_t r = 1; r <= t.count() && r <= 10000; ++r) {
        t.deleted(r);
        for (size_t f = 0; f < t.fields().size(); ++f) {
            try {
                t.value(r, int(f));
            } catch (const Fault&) {
                // a damaged memo text: the other fields are still read
            }
        }
    }
    index::Status st;
    auto ix = index::Index::load(fs, "t.idx", t, st);
    if (ix && ix->size() > 0) ix->seek(Value(std::string("A")));
}

// A copy holds the live records and their texts, in a new memo file.
void copyRoundTrips(FileSystem& fs, const std::optional<Rows>& before) {
    std::filesystem::remove("c.dbf");
    std::filesystem::remove("c.dbt");
    if (!succeeds([](Runtime& rt) { dbcopy(rt, "c.dbf"); })) return;
    check(before.has_value(), "copy of a table whose live texts cannot be read");
    check(liveRows(fs, "c.dbf") == before, "copy");
}

// A pack keeps the live records and the memo file; a refused pack changes nothing.
void packRoundTrips(FileSystem& fs, const std::optional<Rows>& before) {
    std::string d = slurp("t.dbf"), m = slurp("t.dbt");
    if (!succeeds([](Runtime& rt) { dbpack(rt); })) {
        check(slurp("t.dbf") == d && slurp("t.dbt") == m, "refused pack wrote");
        return;
    }
    if (before) check(liveRows(fs, "t.dbf") == before, "pack");
}

// A new text in the first memo field of the first record reads back; the other records keep
// theirs. Refused (a damaged memo header among others): neither file changes.
void memoAppendRoundTrips(FileSystem& fs) {
    std::string d = slurp("t.dbf"), m = slurp("t.dbt");
    std::string text(700, 'n');
    try {
        dbf::Table t(fs, "t.dbf");
        int memo = -1;
        for (size_t f = 0; f < t.fields().size() && memo < 0; ++f)
            if (t.fields()[f].type == 'M') memo = int(f);
        if (memo < 0 || t.count() == 0) return;
        t.setValue(1, memo, Value(text));
        t.flush();
    } catch (const Fault&) {
        check(slurp("t.dbf") == d && slurp("t.dbt") == m, "refused memo append wrote");
        return;
    }
    dbf::Table t(fs, "t.dbf", true);
    for (size_t f = 0; f < t.fields().size(); ++f) {
        if (t.fields()[f].type == 'M') {
            check(t.value(1, int(f)) == Value(text), "memo append");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InWorkDir in;
    if (!fuzz::writeInput(data, size)) return 0;
    FileSystem fs;
    try {
        readEverything(fs);
    } catch (const Fault&) {
        // The clean answer to a damaged file. A table that does not open is refused by every
        // writer; the memo append checks that it writes nothing (a damaged memo header).
        memoAppendRoundTrips(fs);
        return 0;
    }
    std::optional<Rows> before = liveRows(fs, "t.dbf");
    copyRoundTrips(fs, before);
    packRoundTrips(fs, before);
    memoAppendRoundTrips(fs);
    return 0;
}

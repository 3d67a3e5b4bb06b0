// fuzz_relink — libFuzzer target for the reorganisation's rewrite and pack of a damaged
// knowledge base with the relink that moves its record links.
// Built with: frame/kblinks.cpp
//
// The input is split as fuzz_dbf's (fuzz::writeInput; the index file is not used). The
// table is rewritten into a new table and memo file, then packed in place, each with the
// relink of kblinks. Each either is refused (a Fault, or an error through the runtime) or
// keeps the live records with every field that is no link or branch flag unchanged (memo
// fields by their texts); every link it moved names a record of the new table or is 0, a
// trace of a jump from another base is untouched, and a branch flag only switches a branch
// off or marks it settled. A crash, hang, sanitizer report or a broken round trip is a bug.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/kblinks.h"
#include "platform/dbf.h"
#include "platform/digits.h"
#include "platform/workarea.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"

using namespace platform;
using fuzz::check;
using fuzz::Rows;

namespace {

bool isLink(std::string_view name) {
    for (const char* l : frame::recordLinkFields())
        if (name == l) return true;
    return false;
}

bool isFlag(std::string_view name) {
    return name == "VERZJA" || name == "VERZNEIN" || name == "JAOK" || name == "NEINOK";
}

// One field of a relinked record against the same field before.
void checkField(const dbf::Field& f, const std::string& before, const std::string& after,
                bool tracesElsewhere, size_t records) {
    std::string_view name = f.name;
    if (isFlag(name) && f.type == 'L') {
        bool settled = name.ends_with("OK") ? after == "T" : after == "F";
        check(after == before || settled, "a branch flag other than switched off or settled");
        return;
    }
    if (!isLink(name) || f.type != 'N' || (name.starts_with("AUSS") && tracesElsewhere)) {
        check(after == before, "a field that is no link changed");
        return;
    }
    double v = 0;
    if (!dbf::readNumber(after.data(), f.len, v)) {
        check(after == before, "a link without a number changed");
        return;
    }
    bool names = v >= 1 && v <= double(records) && v == std::floor(v);
    check(v == 0 || names, "a link names no record of the new table");
}

// A relinked table (`path`) holds the live records of `before`, moved by the rule.
void relinkedRoundTrips(FileSystem& fs, const std::optional<Rows>& before,
                        const std::string& path) {
    std::optional<Rows> after = fuzz::liveRows(fs, path);
    check(before.has_value() && after.has_value(), "relink of a table whose texts cannot be read");
    check(after->size() == before->size(), "relink lost or gained records");
    dbf::Table t(fs, path, true);
    int otherBase = t.fieldIndex("AUSSKB");
    for (size_t r = 0; r < after->size(); ++r) {
        const auto &was = (*before)[r], &now = (*after)[r];
        bool elsewhere =
            otherBase >= 0 && t.fields()[size_t(otherBase)].type == 'C' &&
            !dbf::spacesOnly(now[size_t(otherBase)].data(), int(now[size_t(otherBase)].size()));
        for (size_t f = 0; f < t.fields().size(); ++f)
            checkField(t.fields()[f], was[f], now[f], elsewhere, after->size());
    }
}

void rewriteRoundTrips(FileSystem& fs, const std::optional<Rows>& before) {
    for (const char* f : {"n.dbf", "n.dbt"}) std::filesystem::remove(f);
    int lost = 0;
    bool written = false;
    if (!fuzz::succeeds([&](Runtime& rt) {
            written = dbrewrite(rt, "n.dbf", frame::relinkKept(lastrec(rt), lost));
        }) ||
        !written)
        return;
    relinkedRoundTrips(fs, before, "n.dbf");
}

void packRoundTrips(FileSystem& fs, const std::optional<Rows>& before) {
    std::string d = support::slurp("t.dbf"), m = support::slurp("t.dbt");
    int lost = 0;
    if (!fuzz::succeeds([&](Runtime& rt) { dbpack(rt, frame::relinkKept(lastrec(rt), lost)); })) {
        check(support::slurp("t.dbf") == d && support::slurp("t.dbt") == m, "refused pack wrote");
        return;
    }
    relinkedRoundTrips(fs, before, "t.dbf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InWorkDir in;
    if (!fuzz::writeInput(data, size)) return 0;
    FileSystem fs;
    std::optional<Rows> before = fuzz::liveRows(fs, "t.dbf");
    if (!before) return 0;  // a table or text that cannot be read: nothing to compare
    rewriteRoundTrips(fs, before);
    packRoundTrips(fs, before);
    return 0;
}

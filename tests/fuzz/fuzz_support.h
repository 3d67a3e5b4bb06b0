// fuzz_support — what every libFuzzer target over table files shares: a work directory in
// memory that is the current one while an input runs, splitting an input into the files, the
// live records of a table as a rewrite must keep them, running an operation on the table
// "t.dbf", and stopping on a broken round trip.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf.h"
#include "platform/workarea.h"
#include "tests/support/quiet_runtime.h"

namespace fuzz {

// In memory where the machine has it: the rewrites sync their files.
inline const std::string& workDir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/fuzz-dbf-XXXXXX";
        return std::string(mkdtemp(tmpl.data()));
    }();
    return dir;
}

// The work directory is the current one while an input runs (the runtime names files
// relative to it); libFuzzer's own paths are relative to the directory it started in.
struct InWorkDir {
    std::filesystem::path old = std::filesystem::current_path();
    InWorkDir() { std::filesystem::current_path(workDir()); }
    ~InWorkDir() { std::filesystem::current_path(old); }
};

inline void writeFile(const std::string& path, const uint8_t* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, n, f);
    std::fclose(f);
}

// Splits a target's input into the table "t.dbf", its memo file "t.dbt" and an index file
// "t.idx": the first two bytes give the table's share and the memo's share of the rest, in
// 256ths, and the index gets what is left. False (nothing written) for an input too short.
inline bool writeInput(const uint8_t* data, size_t size) {
    if (size < 2) return false;
    size_t rest = size - 2;
    size_t tableLen = rest * data[0] / 256;
    size_t memoLen = (rest - tableLen) * data[1] / 256;
    const uint8_t* p = data + 2;
    writeFile("t.dbf", p, tableLen);
    writeFile("t.dbt", p + tableLen, memoLen);
    writeFile("t.idx", p + tableLen + memoLen, rest - tableLen - memoLen);
    return true;
}

using Rows = std::vector<std::vector<std::string>>;

// The live records of a table as the rewrites must keep them: the bytes of every field, and
// for memo fields their texts; nothing when a text cannot be read.
inline std::optional<Rows> liveRows(platform::FileSystem& fs, const std::string& path) {
    try {
        platform::dbf::Table t(fs, path, true);
        Rows rows;
        std::vector<char> rec(t.recordLength());
        for (uint32_t r = 1; r <= t.count(); ++r) {
            t.readRecord(r, rec.data());
            if (rec[0] == '*') continue;
            rows.emplace_back();
            for (const auto& f : t.fields()) {
                const char* at = rec.data() + f.offset;
                rows.back().push_back(f.type == 'M' ? t.memoText(at)
                                                    : std::string(at, size_t(f.len)));
            }
        }
        return rows;
    } catch (const platform::Fault&) {
        return std::nullopt;
    }
}

// Runs a runtime operation on t.dbf; false when it raised an error.
inline bool succeeds(const std::function<void(platform::Runtime&)>& op) {
    support::QuietRuntime rt;
    rt.set.deletedHidden = true;
    try {
        platform::dbusearea(rt, false, "t.dbf");
        op(rt);
        platform::dbcloseall(rt);
        return true;
    } catch (const platform::ErrorException&) {
        return false;
    }
}

inline void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz

// fuzz_dbf — libFuzzer target for the readers of damaged table, memo and index files.
//
// The input is split into a table file, a memo file and an index file (the first two bytes
// give the table's share and the memo's share of the rest, in 256ths). The table is opened
// and every field of every record read, then the index is loaded against it. Any Fault is a
// clean result; a crash, hang or sanitizer report is a bug.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dbf.h"
#include "platform/index.h"

using namespace platform;

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/fuzz-dbf-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return dir;
}

void writeFile(const std::string& path, const uint8_t* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, n, f);
    std::fclose(f);
}

void readEverything(FileSystem& fs, const std::string& dir) {
    dbf::Table t(fs, dir + "/t.dbf", true);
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
    auto ix = index::Index::load(fs, dir + "/t.idx", t, st);
    if (ix && ix->size() > 0) ix->seek(Value(std::string("A")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t rest = size - 2;
    size_t tableLen = rest * data[0] / 256;
    size_t memoLen = (rest - tableLen) * data[1] / 256;
    const uint8_t* p = data + 2;
    const std::string& dir = workDir();
    writeFile(dir + "/t.dbf", p, tableLen);
    writeFile(dir + "/t.dbt", p + tableLen, memoLen);
    writeFile(dir + "/t.idx", p + tableLen + memoLen, rest - tableLen - memoLen);
    FileSystem fs;
    try {
        readEverything(fs, dir);
    } catch (const Fault&) {
        // the clean answer to a damaged file
    }
    return 0;
}

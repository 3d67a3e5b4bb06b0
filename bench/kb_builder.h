// kb_builder — the knowledge base both benchmarks measure, written straight through the
// table writer (not timed): `n` records of the knowledge-base structure, every tenth marked
// deleted, each memo field but the remark holding a text of 200 to 500 bytes, numbers
// i % 1000 and logicals false.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "knowledge/kbtable.h"
#include "platform/dbf.h"

namespace bench {

// The text of memo field `field` of record `i`.
inline std::string memoText(long i, int field) {
    std::string s = "Frage " + std::to_string(i) + " Feld " + std::to_string(field) + ": ";
    size_t len = 200 + size_t((i * 37 + field * 101) % 300);
    while (s.size() < len) s += "Ist die Annahme zutreffend? ";
    s.resize(len);
    return s;
}

// Writes the base to `table` and its memo file `memo`.
inline void buildBase(platform::FileSystem& fs, const std::string& table, const std::string& memo,
                      long n) {
    using namespace platform;
    dbf::Writer w(fs, table, memo, knowledge::kbFields(), CivilTime{2026, 12, 13, 0});
    std::vector<char> rec(w.recordLength(), ' ');
    for (long i = 1; i <= n; ++i) {
        rec[0] = i % 10 == 0 ? '*' : ' ';
        for (size_t f = 0; f < w.fields().size(); ++f) {
            const dbf::Field& fd = w.fields()[f];
            char* out = &rec[size_t(fd.offset)];
            if (fd.type == 'M' && fd.name != "FBEMERK") {
                std::string ref = w.addMemo(memoText(i, int(f)));
                std::memcpy(out, ref.data(), 10);
            } else if (fd.type == 'N') {
                dbf::encode(fd, Value(double(i % 1000)), out, table);
            } else if (fd.type == 'L') {
                *out = 'F';
            }
        }
        w.add(rec.data());
    }
    w.finish();
}

}  // namespace bench

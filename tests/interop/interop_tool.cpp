// interop_tool — writes a table with memo texts through our dbf unit, or prints any table as
// hex-encoded fields, so that the interop script can compare us with dbfread and python-dbf.
//
//   interop_tool write DIR   creates DIR/ours.dbf and DIR/ours.dbt (rows below)
//   interop_tool read FILE   one line per record: deleted flag, then each field's value as
//                            hex of its bytes (C trimmed of trailing blanks, N "%.2f",
//                            L "T"/"F", D "YYYYMMDD" or "", M the text)
#include <cstdio>
#include <string>

#include "platform/dates.h"
#include "platform/dbf.h"

using namespace platform;

namespace {

std::string hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string text(const Value& v, char type) {
    char buf[64];
    switch (type) {
        case 'N':
            std::snprintf(buf, sizeof buf, "%.2f", v.number());
            return buf;
        case 'L':
            return v.logical() ? "T" : "F";
        case 'D': {
            if (v.date().day == 0) return "";
            Ymd ymd = ymdOf(v.date());
            std::snprintf(buf, sizeof buf, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
            return buf;
        }
        case 'C': {
            std::string s = v.str();
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        }
        default:
            return v.str();
    }
}

int readTable(const std::string& path) {
    FileSystem fs;
    dbf::Table t(fs, path, true);
    for (uint32_t r = 1; r <= t.count(); ++r) {
        std::string line = t.deleted(r) ? "*" : " ";
        for (size_t f = 0; f < t.fields().size(); ++f) {
            line += "|" + hex(text(t.value(r, int(f)), t.fields()[f].type));
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// The rows the script expects (it builds the same list in Python).
int writeTable(const std::string& dir) {
    FileSystem fs;
    std::string path = dir + "/ours.dbf";
    {
        dbf::Writer w(fs, path, dbf::memoPathOf(path),
                      {{"NAME", 'C', 20, 0},
                       {"NR", 'N', 8, 2},
                       {"OK", 'L', 1, 0},
                       {"DAY", 'D', 8, 0},
                       {"TEXT", 'M', 10, 0},
                       {"NOTE", 'M', 10, 0}},
                      CivilTime{2026, 12, 13, 0});
        w.finish();
    }
    dbf::Table t(fs, path);
    struct Row {
        const char* name;
        double nr;
        bool ok;
        long day;
        std::string text, note;
        bool deleted;
    } rows[] = {
        {"Anna \x84\x94\x81\xE1", 12.5, true, dateFromYmd(2024, 2, 29).day, "Frage \x8E\x99\x9A",
         "", false},
        {"Bernd", -3, false, 0, std::string(600, 'x'), "n2", true},
        {"", 0, false, dateFromYmd(1999, 12, 31).day, "line1\r\nline2", std::string(1100, 'y'),
         false},
    };
    for (const auto& row : rows) {
        uint32_t r = t.appendBlank();
        t.setValue(r, 0, Value(row.name));
        t.setValue(r, 1, Value(row.nr));
        t.setValue(r, 2, Value(row.ok));
        t.setValue(r, 3, Value(Date{row.day}));
        t.setValue(r, 4, Value(row.text));
        t.setValue(r, 5, Value(row.note));
        t.setDeleted(r, row.deleted);
    }
    t.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::string cmd = argv[1];
    try {
        if (cmd == "write") return writeTable(argv[2]);
        if (cmd == "read") return readTable(argv[2]);
    } catch (const Fault& f) {
        std::fprintf(stderr, "%s: %s\n", f.info.filename.c_str(), f.info.descriptio.c_str());
        return 1;
    }
    return 2;
}

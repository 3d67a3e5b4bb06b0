// datagen — writes the delivered data set from its readable source in data/.
//
// Owns: the three source formats below and their translation into tables, indexes and memory
// files, written with the runtime's own table and memory-file code.
// Does not own: the table, index and memory-file formats (platform), the reading of a field
// line (frame/tabledef), the knowledge-base fields (knowledge/kbtable).
//
// Usage: datagen OUTDIR SOURCE...   Every source is UTF-8; texts are written in CP850.
// Lines starting with "#" and blank lines are ignored everywhere.
//
//   Tables (*.table)           Memory files (*.mem.txt)       Knowledge bases (*.kb)
//   table NAME.OMB             memfile NAME.mem               base NAME
//   field NAME TYPE LEN [DEC]  NAME C[LEN] = text             q N          (record number N)
//   index FILE KEY             NAME L = T|F                   marke: MARK
//   record                     NAME N = 123                   frage: / hilfe: / antwja: /
//   NAME = value                                                antwnein: text; following lines
//                                                               indented by two blanks continue it
//                                                             ja: N / nein: N   (branch to N)
//                                                             sprung-ja: [basis B] [marke M]
//                                                             sprung-nein: (the same)
// In a knowledge base the tree fields (AUSVJA/AUSVNEIN, EBENE, JAOK/NEINOK) follow from the
// branches; the scramble counts are fixed numbers (the texts are not scrambled).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/tabledef.h"
#include "knowledge/kbtable.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

namespace {

using namespace platform;

struct Source {
    std::string file;
    std::vector<std::string> lines;
    size_t at = 0;
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(file + ":" + std::to_string(at) + ": " + why);
    }
};

std::string enc(const std::string& utf8) {
    return cp850(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

Source load(const std::string& file) {
    Source s{file, {}, 0};
    std::ifstream in(file);
    if (!in) s.fail("cannot read");
    for (std::string line; std::getline(in, line);) s.lines.push_back(line);
    return s;
}

// The next line that is neither blank nor a comment; false at the end.
bool next(Source& s, std::string& line) {
    while (s.at < s.lines.size()) {
        line = s.lines[s.at++];
        if (!alltrim(line).empty() && line[0] != '#') return true;
    }
    return false;
}

// "NAME ... = value" split at the first " = " (value may be empty).
std::pair<std::string, std::string> assignment(const Source& s, const std::string& line) {
    auto eq = line.find(" =");
    if (eq == std::string::npos) s.fail("expected NAME = value");
    std::string value = line.size() > eq + 3 ? line.substr(eq + 3) : "";
    return {alltrim(line.substr(0, eq)), value};
}

Value typed(const Source& s, char type, const std::string& text) {
    switch (type) {
        case 'C':
        case 'M':
            return Value(enc(text));
        case 'N':
            return Value(val(text));
        case 'L':
            return Value(text == "T");
        default:
            s.fail(std::string("unsupported type ") + type);
    }
}

// --- tables ------------------------------------------------------------------------------

void table(Runtime& rt, Source& s) {
    std::string line, name;
    std::vector<dbf::FieldDef> fields;
    std::map<std::string, char> types;
    std::map<std::string, int> widths;
    bool created = false;
    while (next(s, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "table") {
            in >> name;
        } else if (auto f = frame::fieldLine(line)) {
            types[f->name] = f->type;
            widths[f->name] = f->len;
            fields.push_back(*f);
        } else if (word == "index" && created) {
            std::string file, key;
            in >> file >> key;
            dbcreateindex(rt, file, key);
        } else if (word == "record") {
            if (!created) {
                dbcreate(rt, name, fields);
                dbusearea(rt, false, name);
                created = true;
            }
            dbappend(rt);
        } else {
            auto [field, value] = assignment(s, line);
            if (!types.count(field)) s.fail("unknown field " + field);
            Value v = typed(s, types[field], value);
            // the table would cut a longer text without a word
            if (types[field] == 'C' && v.str().size() > size_t(widths[field]))
                s.fail("text wider than field " + field);
            fieldput(rt, field, v);
        }
    }
    if (!created) {
        dbcreate(rt, name, fields);
        dbusearea(rt, false, name);
    }
    dbclosearea(rt);
}

// --- memory files ------------------------------------------------------------------------

void memfile(Source& s, const std::string& outDir) {
    std::string line, name;
    std::vector<MemVar> vars;
    while (next(s, line)) {
        if (line.rfind("memfile ", 0) == 0) {
            name = alltrim(line.substr(8));
            continue;
        }
        auto [left, text] = assignment(s, line);
        std::istringstream in(left);
        std::string var, type;
        in >> var >> type;
        if (type.empty()) s.fail("expected a type");
        Value v = typed(s, type[0], text);
        if (type.size() > 1) v = Value(padr(v.str(), long(std::stoi(type.substr(1)))));
        vars.push_back({upper(var), v});
    }
    std::ofstream(outDir + "/" + lower(name), std::ios::binary) << encodeMemFile(vars, 0);
}

// --- knowledge bases ---------------------------------------------------------------------

struct Question {
    std::map<std::string, std::string> text;  // frage, hilfe, antwja, antwnein
    std::string mark, jumpBase[2], jumpMark[2];
    long branch[2] = {0, 0};  // yes, no
    bool jump[2] = {false, false};
};

void jump(Source& s, Question& q, int side, const std::string& words) {
    std::istringstream in(words);
    for (std::string word, arg; in >> word >> arg;) {
        if (word == "basis")
            q.jumpBase[side] = arg;
        else if (word == "marke")
            q.jumpMark[side] = arg;
        else
            s.fail("expected basis or marke");
    }
    q.jump[side] = true;
}

std::vector<Question> questions(Source& s, std::string& base) {
    std::vector<Question> qs;
    std::string line, *textOf = nullptr;
    while (next(s, line)) {
        if (line.rfind("  ", 0) == 0 && textOf) {
            *textOf += "\r\n" + line.substr(2);
            continue;
        }
        textOf = nullptr;
        auto colon = line.find(':');
        std::string key = line.substr(0, std::min(colon, line.find(' ')));
        std::string rest = colon == std::string::npos ? "" : alltrim(line.substr(colon + 1));
        if (key == "base")
            base = alltrim(line.substr(5));
        else if (key == "q") {
            if (std::stol(line.substr(2)) != long(qs.size()) + 1) s.fail("questions out of order");
            qs.emplace_back();
        } else if (qs.empty())
            s.fail("q N expected first");
        else if (key == "ja" || key == "nein")
            qs.back().branch[key == "nein"] = std::stol(rest);
        else if (key == "sprung-ja" || key == "sprung-nein")
            jump(s, qs.back(), key == "sprung-nein", rest);
        else if (key == "marke")
            qs.back().mark = rest;
        else {
            textOf = &qs.back().text[key];
            *textOf = rest;
        }
    }
    return qs;
}

void putQuestion(Runtime& rt, const Question& q, long recno, long parent[2], long level) {
    static const char* const textFields[][2] = {
        {"frage", "FRAGE"}, {"hilfe", "HILFEF"}, {"antwja", "ANTWJA"}, {"antwnein", "ANTWNEIN"}};
    dbappend(rt);
    for (auto& [key, field] : textFields) {
        auto it = q.text.find(key);
        if (it != q.text.end()) fieldput(rt, field, Value(enc(it->second)));
    }
    bool none = !q.branch[0] && !q.branch[1];
    fieldput(rt, "VERZJA", Value(q.branch[0] > 0));
    fieldput(rt, "VERZNEIN", Value(q.branch[1] > 0));
    fieldput(rt, "NVJA", Value(q.branch[0]));
    fieldput(rt, "NVNEIN", Value(q.branch[1]));
    fieldput(rt, "JAOK", Value(q.branch[0] > 0 || none));
    fieldput(rt, "NEINOK", Value(q.branch[1] > 0 || none));
    fieldput(rt, "AUSVJA", Value(parent[0]));
    fieldput(rt, "AUSVNEIN", Value(parent[1]));
    fieldput(rt, "EBENE", Value(level));
    const char* const ps[] = {"PSF", "PSH", "PSJ", "PSN"};
    for (int i = 0; i < 4; ++i) fieldput(rt, ps[i], Value(1 + (recno * 7919 + i * 104729) % 99999));
    fieldput(rt, "MARK", Value(enc(q.mark)));
    fieldput(rt, "SPJA", Value(q.jump[0]));
    fieldput(rt, "SPNEIN", Value(q.jump[1]));
    fieldput(rt, "KB_JA", Value(q.jumpBase[0]));
    fieldput(rt, "MA_JA", Value(enc(q.jumpMark[0])));
    fieldput(rt, "KB_NEIN", Value(q.jumpBase[1]));
    fieldput(rt, "MA_NEIN", Value(enc(q.jumpMark[1])));
}

void knowledgeBase(Runtime& rt, Source& s) {
    std::string base;
    auto qs = questions(s, base);
    size_t n = qs.size();
    std::vector<std::array<long, 2>> parent(n + 1, {0, 0});
    std::vector<long> level(n + 1, 1);
    for (size_t r = 1; r <= n; ++r)  // parents come before their children in the source
        for (int side = 0; side < 2; ++side) {
            long child = qs[r - 1].branch[side];
            if (child <= long(r) || child > long(n)) {
                if (child) s.fail("bad branch");
                continue;
            }
            parent[size_t(child)][size_t(side)] = long(r);
            level[size_t(child)] = level[r] + 1;
        }
    dbcreate(rt, base, knowledge::kbFields());
    dbusearea(rt, false, base);
    for (size_t r = 1; r <= n; ++r) putQuestion(rt, qs[r - 1], long(r), parent[r].data(), level[r]);
    dbclosearea(rt);
}

struct Quiet : Terminal {
    void flush(Screen&) override {}
    int readKey(int) override { return kNoKey; }
    bool isColor() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: datagen OUTDIR SOURCE...\n");
        return 2;
    }
    try {
        std::vector<std::string> sources;
        for (int i = 2; i < argc; ++i) sources.push_back(std::filesystem::absolute(argv[i]));
        std::filesystem::create_directories(argv[1]);
        std::filesystem::current_path(argv[1]);
        Runtime rt(std::make_unique<FixedClock>(), std::make_unique<Quiet>());
        rt.set.lowerfiles = rt.set.pathlower = rt.set.translext = true;
        for (const auto& file : sources) {
            Source s = load(file);
            if (file.ends_with(".kb"))
                knowledgeBase(rt, s);
            else if (file.ends_with(".mem.txt"))
                memfile(s, ".");
            else
                table(rt, s);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}

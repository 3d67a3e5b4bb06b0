// make_seeds — writes the seed corpus of every fuzz target, so that a short run starts from
// valid inputs and mutates them, instead of searching for a table header from nothing.
//   make_seeds DIR   writes DIR/fuzz_dbf, DIR/fuzz_relink, DIR/fuzz_memfile and DIR/fuzz_expr
//
// The seeds are made by the program's own table and memory-file code:
// - fuzz_dbf: small tables with memo texts (one deleted record, an empty text, a text over
//   several blocks), with and without an index, each packed in the target's input layout
//   (two bytes giving the table's and the memo's share of the rest, then table, memo, index);
// - fuzz_relink: knowledge-base tables with links and branches (a deleted record in the middle
//   of the tree, links past the end and below 1, a trace of a jump from another base);
// - fuzz_memfile: memory files as the program keeps them (settings, passwords, a base's head)
//   and one of every value type;
// - fuzz_expr: expressions of the kinds the printer tables and report heads hold.
// Owns nothing the program uses; run by tests/fuzz/run.sh before the targets.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/memfile.h"
#include "platform/workarea.h"
#include "tests/support/quiet_runtime.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The fuzz_dbf input of a table, its memo file and its index (the index may be empty). The
// target splits its input by two shares in 256ths of the rest, so zero bytes are put after
// the memo file (beyond its last block, where no text reaches) until the table's share is
// exact and the memo's share ends within them; without an index the zeros left over make a
// damaged index, with one the memo's share must end where the index begins.
std::string dbfInput(const std::string& table, const std::string& memo, const std::string& idx) {
    for (size_t pad = 0;; ++pad) {
        size_t rest = table.size() + memo.size() + pad + idx.size();
        for (size_t t = 0; t < 256; ++t) {
            if (rest * t / 256 != table.size()) continue;
            for (size_t m = 0; m < 256; ++m) {
                size_t got = (rest - table.size()) * m / 256;
                if (got == memo.size() + pad ||
                    (idx.empty() && got >= memo.size() && got <= memo.size() + pad))
                    return std::string{char(t), char(m)} + table + memo + std::string(pad, '\0') +
                           idx;
            }
        }
    }
}

struct Row {
    std::string name;
    double amount;
    std::string text;
    bool deleted;
};

// Builds "s.dbf" with a character, a numeric, a logical, a date and a memo field, the rows
// given, and (when `indexed`) an index on NAME; returns the fuzz input.
std::string tableSeed(const std::vector<Row>& rows, bool indexed) {
    support::QuietRuntime rt;
    for (const char* f : {"s.dbf", "s.dbt", "s.idx"}) fs::remove(f);
    dbcreate(rt, "s.dbf",
             {{"NAME", 'C', 12, 0},
              {"AMOUNT", 'N', 8, 2},
              {"OK", 'L', 1, 0},
              {"DAY", 'D', 8, 0},
              {"TEXT", 'M', 10, 0}});
    dbusearea(rt, false, "s.dbf");
    for (const Row& r : rows) {
        dbappend(rt);
        fieldput(rt, "NAME", Value(r.name));
        fieldput(rt, "AMOUNT", Value(r.amount));
        fieldput(rt, "OK", Value(r.amount > 0));
        fieldput(rt, "DAY", Value(Date{2459000 + long(r.amount)}));
        fieldput(rt, "TEXT", Value(r.text));
        if (r.deleted) dbdelete(rt);
    }
    if (indexed) dbcreateindex(rt, "s.idx", "NAME");
    dbcloseall(rt);
    return dbfInput(slurp("s.dbf"), slurp("s.dbt"), indexed ? slurp("s.idx") : "");
}

void dbfSeeds(const fs::path& dir) {
    std::string longText(1500, 'x');
    for (size_t i = 0; i < longText.size(); i += 70) longText[i] = '\n';
    const std::vector<Row> rows = {
        {"Alpha", 1.5, "Frage eins?", false},
        {"Beta", -2, "", false},
        {"Gamma", 30, longText, true},
        {"Delta", 4.25, "Antwort \x84\x94\x81\xE1", false},
    };
    put(dir / "one_record", tableSeed({rows[0]}, false));
    put(dir / "four_records", tableSeed(rows, false));
    put(dir / "four_records_indexed", tableSeed(rows, true));
    put(dir / "empty_indexed", tableSeed({}, true));
}

// One question of a knowledge base as the relink sees it: its branches and links (the value
// -3 and 999 name no record), the trace of a jump (from another base when `from` is given).
struct Question {
    bool yes, no;
    double nvja, nvnein, ausvja, nsja, aussja;
    const char* from;
    bool deleted;
};

// A knowledge base's link and branch fields with a question text and a jump's base, the
// questions given; returns the fuzz input (fuzz_dbf's layout, without an index).
std::string baseSeed(const std::vector<Question>& questions) {
    support::QuietRuntime rt;
    for (const char* f : {"s.dbf", "s.dbt"}) fs::remove(f);
    dbcreate(rt, "s.dbf",
             {{"VERZJA", 'L', 1, 0},
              {"VERZNEIN", 'L', 1, 0},
              {"AUSVJA", 'N', 12, 0},
              {"NVJA", 'N', 12, 0},
              {"NVNEIN", 'N', 12, 0},
              {"JAOK", 'L', 1, 0},
              {"NEINOK", 'L', 1, 0},
              {"FRAGE", 'M', 10, 0},
              {"NSJA", 'N', 12, 0},
              {"AUSSKB", 'C', 100, 0},
              {"AUSSJA", 'N', 12, 0}});
    dbusearea(rt, false, "s.dbf");
    int n = 0;
    for (const Question& q : questions) {
        dbappend(rt);
        fieldput(rt, "VERZJA", Value(q.yes));
        fieldput(rt, "VERZNEIN", Value(q.no));
        fieldput(rt, "JAOK", Value(q.yes));
        fieldput(rt, "NVJA", Value(q.nvja));
        fieldput(rt, "NVNEIN", Value(q.nvnein));
        fieldput(rt, "AUSVJA", Value(q.ausvja));
        fieldput(rt, "NSJA", Value(q.nsja));
        fieldput(rt, "AUSSJA", Value(q.aussja));
        fieldput(rt, "AUSSKB", Value(q.from));
        fieldput(rt, "FRAGE", Value("Frage " + std::to_string(++n) + "?"));
        if (q.deleted) dbdelete(rt);
    }
    dbcloseall(rt);
    return dbfInput(slurp("s.dbf"), slurp("s.dbt"), "");
}

void relinkSeeds(const fs::path& dir) {
    // A tree 1 -> 2 (yes), 1 -> 3 (no), 3 -> 4, 3 -> 5 with record 3, in its middle, deleted.
    const std::vector<Question> tree = {
        {true, true, 2, 3, 0, 0, 0, "", false},        {false, false, 0, 0, 1, 5, 0, "", false},
        {true, true, 4, 5, 0, 0, 0, "", true},         {false, false, 0, 0, 3, 0, 2, "", false},
        {false, false, 0, 0, 3, 0, 4, "STROM", false},
    };
    std::vector<Question> damaged = tree;
    damaged[0].nvnein = 999;
    damaged[1].nsja = -3;
    damaged[3].deleted = true;
    put(dir / "tree_middle_deleted", baseSeed(tree));
    put(dir / "links_past_end_and_below", baseSeed(damaged));
    put(dir / "one_question", baseSeed({tree[1]}));
}

void memSeeds(const fs::path& dir) {
    auto mem = [&](const char* name, const std::vector<MemVar>& vars) {
        put(dir / name, encodeMemFile(vars, 2));
    };
    std::string line(70, ' ');
    mem("udat", {{"MFDATEI", Value("TERV")},
                 {"MFOK", Value(true)},
                 {"MFZEILE1", Value("Kopfzeile" + line.substr(9))},
                 {"MFZEILE2", Value(line)},
                 {"MFRAGE", Value(std::string(10, ' '))}});
    mem("upass", {{"M2PASS1", Value(std::string(10, ' '))},
                  {"M2PASS2", Value(std::string("$y$j9T$salt$hash"))}});
    mem("head", {{"D1KOPF", Value(">>> Z V - T E R V A N <<<")},
                 {"D1AUTOR", Value("")},
                 {"D1AUTORADR", Value("Musterweg 1")}});
    mem("types", {{"C", Value("text")},
                  {"N", Value(12.5)},
                  {"W", Value(-3)},
                  {"D", Value(Date{2459000})},
                  {"E", Value(Date{})},
                  {"L", Value(false)}});
    mem("empty", {});
}

void exprSeeds(const fs::path& dir) {
    const char* exprs[] = {
        "CHR(27)+\"@\"",
        "CHR(27)+CHR(108)+CHR(10)",
        "replicate(\"-\", 20) + space(3)",
        "mfzeile1",
        "upper(trim(s)) == \"ABC\" .AND. n > 4",
        "IIF(n = 5, str(n * 2.5, 8, 2), dtoc(date()))",
        "substr(s, 2, 2) + ltrim(str(len(s)))",
        "(n + 1) * -3 / 2 % 7 ^ 2",
        "TYPE(\"n\") $ \"NC\" .OR. !empty(s)",
        "{|x| x + 1}",
    };
    int i = 0;
    for (const char* e : exprs) put(dir / ("expr" + std::to_string(++i)), e);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    fs::path out = fs::absolute(argv[1]);
    for (const char* target : {"fuzz_dbf", "fuzz_relink", "fuzz_memfile", "fuzz_expr"})
        fs::create_directories(out / target);
    fs::path work = out / "work";
    fs::create_directories(work);
    fs::current_path(work);  // the table code names its files relative to it
    dbfSeeds(out / "fuzz_dbf");
    relinkSeeds(out / "fuzz_relink");
    memSeeds(out / "fuzz_memfile");
    exprSeeds(out / "fuzz_expr");
    fs::current_path(out);
    fs::remove_all(work);
    return 0;
}

// operations_bench — the program's own operations on a 100,000-record knowledge base, each
// beside cp, cp followed by a sync, and cat of the base's two files, in one run.
//
//   operations_bench [DIR] [RECORDS] [ROUNDS] [OPERATION...]
//
// OPERATION (default: all) picks operations by their short names below, e.g. "tind" to
// profile it alone; cp always runs, as every ratio needs it.
// DIR (default: a new directory under /tmp, removed afterwards) receives the delivered data
// set and the base KB: the 38 fields of a knowledge base, four memo texts of a few hundred
// bytes per record, every tenth record deleted; and a protocol of 1,000 answered questions
// of KB. Every round runs each operation once, in the same order (so a machine that drifts
// affects them alike), with the page cache written back before each; the figures are the
// medians over the rounds of the seconds and of each round's ratio to the round's cp.
//
// Operations, each as the program runs it on a headless terminal:
//   tind       the whole reorganisation of a fresh copy of KB (DRUART.OMB and the base)
//   read       every field of every record, memo texts included, as a pass over the base
//              reads them (in place: texts as views, numbers decoded where they lie)
//   reset      the reset pass of the consultation fields of every record (abfinit)
//   report     report kind A of the 1,000 protocol records, printed to the port file
//   start      start after a clean end, up to the drawn main menu waiting for a key
// beside cp, cpsync (cp followed by a sync of the copies) and cat.
//
// After the rounds, unless operations are picked (then by the names "key" and "memory"):
//   key        the time of one keystroke typed into the middle of a 64 KB memo text (the
//              editor's re-layout and the drawing of the screen), over 2,000 keystrokes
//   memory     the peak resident memory of a fresh process of the program that runs every
//              operation above once (the bench runs itself with "--peak" in DIR for it)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_items.h"
#include "bench/kb_builder.h"
#include "frame/program.h"
#include "frame/state.h"
#include "frame/tind.h"
#include "frame/tsh.h"
#include "knowledge/consult.h"
#include "platform/dbf.h"
#include "platform/keyboard.h"
#include "platform/memoedit.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "platform/workarea.h"
#include "printing/report.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

constexpr long kProtocolRecords = 1000;

// --- the data ----------------------------------------------------------------------------

void restoreBase() {
    fs::copy_file("pristine.dbf", "kb.dbf", fs::copy_options::overwrite_existing);
    fs::copy_file("pristine.dbt", "kb.dbt", fs::copy_options::overwrite_existing);
}

// Sets variables of a memory file, as the program left them.
void setMem(const std::string& file, const std::map<std::string, Value>& values) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<platform::MemVar> vars;
    std::string why;
    if (!platform::decodeMemFile(bytes, vars, why)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        std::exit(1);
    }
    for (const auto& [name, value] : values) {
        auto it = std::find_if(vars.begin(), vars.end(), [&](auto& v) { return v.name == name; });
        if (it == vars.end())
            vars.push_back({name, value});
        else
            it->value = value;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << platform::encodeMemFile(vars, 0);
}

// A program on a fresh headless runtime, as one process of the program.
struct Process {
    Process()
        : rt(std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                                 std::make_unique<platform::HeadlessTerminal>())),
          p(*rt) {}
    // The state `start` gives the program before its main menu, with KB current.
    void prepare() {
        frame::tsh_preamble(p);
        frame::init(p, "", "");
        frame::declarePublics(p, 2);
        p.v.mfdatei.set(Value("KB"));
    }
    std::unique_ptr<platform::Runtime> rt;
    frame::Program p;
};

// TPROTO.OMB: 1,000 answered questions of KB, spread over the base.
void buildProtocol(long n) {
    Process pr;
    auto& rt = *pr.rt;
    pr.prepare();
    platform::dbusearea(rt, false, "TPROTO.OMB");
    platform::dbzap(rt);
    for (long i = 0; i < kProtocolRecords; ++i) {
        platform::dbappend(rt);
        platform::fieldput(rt, "LT_DBF", Value("KB"));
        platform::fieldput(rt, "LT_NR", Value(1));
        platform::fieldput(rt, "LRECNO", Value(double(1 + (i * 8191) % (n * 9 / 10))));
        platform::fieldput(rt, i % 2 ? "AJA" : "ANEIN", Value(true));
    }
    platform::dbcloseall(rt);
}

// --- the operations ----------------------------------------------------------------------

// The program that an operation leaves running, ended by settle (not timed): after the
// reorganisation the program goes on with the base open, and what ending it costs (closing
// the tables, waiting for replaced files to be released) is not part of the operation.
std::unique_ptr<Process> running;

void tind() {
    running = std::make_unique<Process>();
    running->prepare();
    frame::tind(running->p);
}

void readAll() {
    Process pr;
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    platform::dbusearea(rt, false, "kb");
    size_t bytes = 0;
    double sum = 0;
    std::vector<char> types;
    for (int f = 1; f <= platform::fcount(rt); ++f) types.push_back(platform::fieldtype(rt, f));
    std::string buf;
    platform::dbwalk(rt, [&](const platform::dbf::RecordView& r) {
        for (int f = 0; f < int(types.size()); ++f) {
            switch (types[size_t(f)]) {
                case 'C':
                    bytes += r.text(f).size();
                    break;
                case 'M':
                    bytes += r.memo(f, buf).size();
                    break;
                case 'N':
                    sum += r.number(f);
                    break;
                case 'L':
                    sum += r.logical(f);
                    break;
                default:
                    bytes += r.value(f).isDate();
                    break;
            }
        }
    });
    if (bytes == 0 || sum < 0) std::puts("read all: nothing read");
}

void resetPass() {
    Process pr;
    pr.prepare();
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    platform::dbselectarea(rt, 1);
    platform::dbusearea(rt, false, "KB");
    knowledge::abfinit(pr.p);
    platform::dbcloseall(rt);
}

void reportA() {
    Process pr;
    pr.prepare();
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    pr.p.menus.adruck = {"A-Gutachten m. Hilfetext", "B-Gutachten o. Hilfetext",
                         "C-Gutachten ?  Hilfetext"};
    platform::mrestore(rt, "udat", true);  // the address lines of the head, as start does
    pr.p.v.mfdatei.set(Value("KB"));
    pr.p.v.d1kopf.set(Value(">>> Z V - T E R V A N - S H E L L <<<"));
    platform::dbselectarea(rt, 7);
    platform::dbusearea(rt, false, "druart.omb");
    platform::dbsetindex(rt, "p_nr");
    platform::dbselectarea(rt, 1);
    platform::dbusearea(rt, false, "KB");
    platform::dbselectarea(rt, 2);
    platform::dbusearea(rt, false, "TPROTO.OMB", "tproto");
    pr.rt->headless()->pushText("J");
    pr.rt->headless()->pushText("1");
    pr.rt->headless()->pushKeys({platform::key::Enter});
    printing::gdruck(pr.p, 1);
    rt.printer.close();
    platform::dbcloseall(rt);
    if (!fs::exists("lpt1.prn") || fs::file_size("lpt1.prn") < size_t(kProtocolRecords)) {
        std::fputs("report A: nothing printed to lpt1.prn\n", stderr);
        std::exit(1);
    }
}

void startToMenu() {
    Process pr;
    try {
        frame::start(pr.p, "", "", app::mainItems());
    } catch (const platform::ScriptExhausted&) {
        // the main menu waits for a key
    }
    std::string item;
    for (int c = 10; c < 18; ++c) item.push_back(char(pr.rt->screen.at(10, c).ch));
    if (item != "Abfragen") {
        std::fputs("start: the main menu was not drawn:\n", stderr);
        for (int r = 0; r < platform::Screen::Rows; ++r) {
            for (int c = 0; c < platform::Screen::Cols; ++c)
                std::fputc(pr.rt->screen.at(r, c).ch, stderr);
            std::fputc('\n', stderr);
        }
        std::exit(1);
    }
}

// Cleans up after an operation and writes the page cache back (not timed).
void settle() {
    running.reset();
    for (const char* f : {"cp.dbf", "cp.dbt", "cat.dbf", "cat.dbt"}) fs::remove(f);
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().extension() == ".prn") fs::remove(e.path());
    setMem("udat.mem", {{"MFOK", Value(true)}, {"MFDATEI", Value("KB")}});
    ::sync();
}

// --- timing ------------------------------------------------------------------------------

struct Op {
    const char* key;
    const char* name;
    std::function<void()> run;
    std::function<void()> before = {};  // untimed preparation
    std::vector<double> seconds = {}, ratios = {};
};

void shell(const char* cmd) {
    if (std::system(cmd) != 0) {
        std::fprintf(stderr, "failed: %s\n", cmd);
        std::exit(1);
    }
}

double timed(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The seconds of one keystroke typed into the middle of a 64 KB memo text, as the question
// editor shows it: a window of 14 lines of 70 columns.
double keystrokeSeconds() {
    constexpr int kKeys = 2000;
    Process pr;
    pr.rt->set.insert = true;
    std::string text;
    while (text.size() < 64000) text += "Ein Absatz mit Worten, der am Ende der Zeile umbricht.\r\n";
    std::vector<int> keys(40, platform::key::PgDn);
    keys.insert(keys.end(), kKeys, 'x');
    keys.push_back(platform::key::CtrlW);
    pr.rt->headless()->pushKeys(keys);
    std::string out;
    double seconds = timed([&] { out = platform::memoedit(*pr.rt, text, 5, 4, 18, 73); });
    if (std::count(out.begin(), out.end(), 'x') != kKeys) {
        std::fputs("keystroke: the keys did not reach the text\n", stderr);
        std::exit(1);
    }
    return seconds / kKeys;
}

// Runs every operation once in the prepared directory and prints the peak resident memory
// of this process, which started fresh for it.
void peakRun() {
    restoreBase();
    tind();
    running.reset();
    readAll();
    resetPass();
    reportA();
    startToMenu();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) std::printf("%s\n", line.c_str() + 6);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string dataDir() {
    const char* env = std::getenv("TERVAN_DATA_DIR");
    return env ? env : TERVAN_DATA_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--peak") {
        peakRun();
        return 0;
    }
    std::string dir = argc > 1 ? argv[1] : "";
    long n = argc > 2 ? std::atol(argv[2]) : 100000;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    bool own = dir.empty();
    if (own) {
        char tmpl[] = "/tmp/tervan-bench-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    std::string data = dataDir();
    fs::create_directories(dir);
    fs::current_path(dir);
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string()[0] != '.')
            fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
    {
        platform::FileSystem files;
        bench::buildBase(files, "pristine.dbf", "pristine.dbt", n);
    }
    restoreBase();
    fs::copy_file("terv.mem", "kb.mem", fs::copy_options::overwrite_existing);  // as createBase
    buildProtocol(n);
    std::printf("%ld records: kb.dbf %.1f MB, kb.dbt %.1f MB in %s; %d rounds\n", n,
                double(fs::file_size("kb.dbf")) / 1e6, double(fs::file_size("kb.dbt")) / 1e6,
                dir.c_str(), rounds);

    auto cmd = [](const char* c) { return [c] { shell(c); }; };
    std::vector<Op> all = {
        {"cp", "cp", cmd("cp kb.dbf cp.dbf && cp kb.dbt cp.dbt")},
        {"cpsync", "cp + sync", cmd("cp kb.dbf cp.dbf && cp kb.dbt cp.dbt && sync cp.dbf cp.dbt")},
        {"cat", "cat", cmd("cat kb.dbf > cat.dbf && cat kb.dbt > cat.dbt")},
        {"tind", "tind (reorganisation)", tind, restoreBase},
        {"read", "read all records and memos", readAll},
        {"reset", "reset pass (abfinit)", resetPass},
        {"report", "report A of 1,000 questions", reportA},
        {"start", "start to the main menu", startToMenu},
    };
    std::vector<Op> ops;
    for (const Op& op : all) {
        bool picked = argc <= 4 || std::string(op.key) == "cp";
        for (int i = 4; i < argc; ++i) picked = picked || std::string(op.key) == argv[i];
        if (picked) ops.push_back(op);
    }
    for (int r = 0; r < rounds; ++r) {
        for (auto& op : ops) {
            if (op.before) op.before();
            settle();
            op.seconds.push_back(timed(op.run));
            op.ratios.push_back(op.seconds.back() / ops[0].seconds.back());
        }
    }
    settle();
    auto medianOf = [&](const char* key) {
        for (const Op& op : ops)
            if (std::string(op.key) == key) return median(op.seconds);
        return 0.0;  // not run: its ratios print as inf
    };
    double cpSync = medianOf("cpsync"), cat = medianOf("cat");
    std::printf("%-30s %10s %10s %10s %12s\n", "operation (medians)", "seconds", "x cp",
                "x cp+sync", "x cat");
    for (const auto& op : ops) {
        double s = median(op.seconds);
        std::printf("%-30s %10.4f %10.2f %10.2f %12.2f\n", op.name, s, median(op.ratios),
                    s / cpSync, s / cat);
    }
    auto asked = [&](const char* key) {
        bool yes = argc <= 4;
        for (int i = 4; i < argc; ++i) yes = yes || std::string(key) == argv[i];
        return yes;
    };
    if (asked("key"))
        std::printf("%-30s %10.3f ms\n", "keystroke, 64 KB memo text", 1000 * keystrokeSeconds());
    if (asked("memory")) {
        settle();
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::printf("%-30s", "peak memory, every operation");
        std::fflush(stdout);
        shell(("'" + self + "' --peak").c_str());
    }
    if (own) {
        fs::current_path("/");
        fs::remove_all(dir);
    }
    return 0;
}

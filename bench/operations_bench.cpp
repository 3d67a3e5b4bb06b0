// operations_bench — the program's own operations on a 100,000-record knowledge base, each
// beside the limits of the disk (reading, copying and durably copying the base's two files),
// and the real program at a real terminal beside a small ncurses program, in one run.
//
//   operations_bench [DIR] [RECORDS] [ROUNDS] [OPERATION...]
//
// OPERATION (default: all) picks operations by their short names below, e.g. "tind" to
// profile it alone, and they run in the order named; the limits always run first, as every
// ratio needs them.
// TERVAN_EXE and TERVAN_DATA_DIR in the environment replace the program and the delivered
// data set built with the bench.
// DIR (default: a new directory under /tmp, removed afterwards) receives the delivered data
// set and the base KB (kept there as pristine.dbf/.dbt and taken again by the next run on
// DIR with as many records): the 38 fields of a knowledge base, four memo texts of a few hundred
// bytes per record, every tenth record deleted; and a protocol of 1,000 answered questions
// of KB. Every round runs each operation once, in the same order (so a machine that drifts
// affects them alike), with the page cache written back before each; the figures are the
// medians over the rounds of the seconds and of each round's ratio to the same round's
// limits. Each operation runs in a process forked from the bench for it alone, which ends
// untimed: no operation finds the memory that the one before it left behind (its buffers
// faulted in, or given back), and what ending the program costs (closing the tables,
// releasing replaced files) is in no figure.
//
// The limits, each of both files of KB (kb.dbf and kb.dbt); those marked * start processes
// through the shell (sh, then each command: 5-20 ms each on a busy machine), so their ratios
// include those starts; the others run in the bench's own process:
//   cp*        cp of the two files                cfr      copy_file_range of the two
//   cpsync*    cp, then sync -d (fdatasync)       cfrsync  copy_file_range, then fdatasync
//   cat*       cat of the two to /dev/null        pread    pread of the two, 128 KB a read
//
// Operations, each as the program runs it on a headless terminal:
//   tind       the whole reorganisation of a fresh copy of KB (DRUART.OMB and the base)
//   read       every field of every record, memo texts included, as a pass over the base
//              reads them (in place: texts as views, numbers decoded where they lie)
//   reset      the reset pass of the consultation fields of every record (abfinit)
//   report     report kind A of the 1,000 protocol records, printed to the port file
//   start      start after a clean end, up to the drawn main menu waiting for a key
//   spawn*     starting a process that does nothing (sh -c true), for the limits marked *
// and with the real program build/tervan under a pseudo-terminal (see pty_measures.h):
//   term       10 starts on a fresh copy of the delivered data after a clean end, each
//              beside one of the small ncurses program (exec to the menu on the terminal,
//              exec to the first key read), then 50 keystrokes in a 64 KB question text
//              beside 50 keys echoed by the small program
//   termtind   the start after an unclean end on KB, exec to the first key read, beside
//              the durable copy limit plus the small program's start; the freeing of the
//              old base's files is not in it (a thread of the program frees them once it
//              waits for its first key), and the time that freeing files of that size
//              takes is printed beside it
//
// After the rounds, unless operations are picked (then by the names "key" and "memory"):
//   key        the time of one keystroke typed into the middle of a 64 KB memo text (the
//              editor's re-layout and the drawing of the screen), over 2,000 keystrokes
//   memory     the peak resident memory of a fresh process of the program that runs every
//              operation above once (the bench runs itself with "--peak" in DIR for it)
#include <sys/wait.h>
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
#include "bench/limits.h"
#include "bench/pty_measures.h"
#include "frame/areas.h"
#include "frame/program.h"
#include "frame/tind.h"
#include "frame/tsh.h"
#include "knowledge/consult.h"
#include "platform/dbf.h"
#include "platform/keyboard.h"
#include "platform/memfile.h"
#include "platform/memoedit.h"
#include "platform/runtime.h"
#include "platform/workarea.h"
#include "printing/report.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;
using printing::ReportKind;

constexpr long kProtocolRecords = 1000;

// --- the data ----------------------------------------------------------------------------

// KB as it was built, and the protocol of its questions, which a reorganisation renumbers.
void restoreBase() {
    fs::copy_file("pristine.dbf", "kb.dbf", fs::copy_options::overwrite_existing);
    fs::copy_file("pristine.dbt", "kb.dbt", fs::copy_options::overwrite_existing);
    if (fs::exists("pristine.omb"))
        fs::copy_file("pristine.omb", "tproto.omb", fs::copy_options::overwrite_existing);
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
    // The state `start` gives the program before it opens its tables, with KB current.
    void prepare() {
        frame::prepare(p, "", "");
        p.v.mfdatei.set(Value("KB"));
    }
    std::unique_ptr<platform::Runtime> rt;
    frame::Program p;
};

// TPROTO.OMB: 1,000 answered questions of KB, spread over the base's kept records (a
// question whose record is deleted would print nothing and stop the report with a message).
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
        long recno = 1 + (i * 8191) % (n * 9 / 10);
        if (recno % 10 == 0) --recno;  // every tenth record is deleted
        platform::fieldput(rt, "LRECNO", Value(double(recno)));
        platform::fieldput(rt, i % 2 ? "AJA" : "ANEIN", Value(true));
    }
    platform::dbcloseall(rt);
}

// --- the operations ----------------------------------------------------------------------

// The program that an operation leaves running: after the reorganisation the program goes
// on with the base open, and what ending it costs is not part of the operation.
std::unique_ptr<Process> running;

void tind() {
    running = std::make_unique<Process>();
    running->prepare();
    frame::tind(running->p);
}

// The values are added up per record, in locals, so that what is measured is their decoding
// and not a chain of additions through memory.
void readAll() {
    Process pr;
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    platform::dbusearea(rt, false, "kb");
    size_t bytes = 0, trues = 0;
    double sum = 0;
    std::vector<char> types;
    for (int f = 1; f <= platform::fcount(rt); ++f) types.push_back(platform::fieldtype(rt, f));
    std::string buf;
    platform::dbwalk(rt, [&](const platform::dbf::RecordView& r) {
        size_t recordBytes = 0, recordTrues = 0;
        double recordSum = 0;
        for (int f = 0; f < int(types.size()); ++f) {
            switch (types[size_t(f)]) {
                case 'C':
                    recordBytes += r.text(f).size();
                    break;
                case 'M':
                    recordBytes += r.memo(f, buf).size();
                    break;
                case 'N':
                    recordSum += r.number(f);
                    break;
                case 'L':
                    recordTrues += r.logical(f);
                    break;
                default:
                    recordBytes += r.value(f).isDate();
                    break;
            }
        }
        bytes += recordBytes;
        trues += recordTrues;
        sum += recordSum;
    });
    if (bytes == 0 || sum + double(trues) < 0) std::puts("read all: nothing read");
}

void resetPass() {
    Process pr;
    pr.prepare();
    pr.rt->set.deletedHidden = true;
    frame::openTables(pr.p);
    knowledge::abfinit(pr.p);
    platform::dbcloseall(*pr.rt);
}

void reportA() {
    Process pr;
    pr.prepare();
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    platform::mrestore(rt, "udat", true);  // the address lines of the head, as start does
    pr.p.v.mfdatei.set(Value("KB"));
    pr.p.v.d1kopf.set(Value(">>> Z V - T E R V A N - S H E L L <<<"));
    frame::openTables(pr.p);
    platform::dbselectarea(rt, frame::area::Protocol);
    platform::dbusearea(rt, false, "TPROTO.OMB", "tproto");
    pr.rt->headless()->pushText("J\r1\r");  // print on the port: J, then one copy
    printing::gdruck(pr.p, ReportKind::A);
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
    for (const char* f : {"cp.dbf", "cp.dbt", "cfr.dbf", "cfr.dbt"}) fs::remove(f);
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
    // When set, the operation measures itself (a program under a terminal, from its exec)
    // and returns its seconds; `run` is then not called.
    std::function<double()> measured = {};
    std::vector<double> seconds = {};
};

// The limits, in the order of their columns; a column marked * includes process starts.
struct Limit {
    const char* key;
    const char* column;
};
constexpr Limit kLimits[] = {{"cp", "x cp*"},           {"cfr", "x cfr"},  {"cpsync", "x cp+sync*"},
                             {"cfrsync", "x cfr+sync"}, {"cat", "x cat*"}, {"pread", "x pread"}};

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

// The seconds `fn` gives, run in a process forked for it alone that ends untimed.
double alone(const std::function<double()>& fn) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) bench::failed("pipe");
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) bench::failed("fork");
    if (child == 0) {
        ::close(pipefd[0]);
        double seconds = fn();
        bool sent = ::write(pipefd[1], &seconds, sizeof seconds) == sizeof seconds;
        std::fflush(nullptr);
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipefd[1]);
    double seconds = -1;
    bool got = ::read(pipefd[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs("an operation failed in its process\n", stderr);
        std::exit(1);
    }
    return seconds;
}

// The seconds of one keystroke typed into the middle of a 64 KB memo text, as the question
// editor shows it: a window of 14 lines of 70 columns.
double keystrokeSeconds() {
    constexpr int kKeys = 2000;
    Process pr;
    pr.rt->set.insert = true;
    std::string text;
    while (text.size() < 64000)
        text += "Ein Absatz mit Worten, der am Ende der Zeile umbricht.\r\n";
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
    running.reset();  // the program ends before the next operation starts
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

// Whether the directory holds the base of `n` records from an earlier run.
bool builtBefore(long n) {
    if (!fs::exists("pristine.dbf") || !fs::exists("pristine.dbt")) return false;
    platform::FileSystem files;
    return platform::dbf::Table(files, "pristine.dbf", true).count() == uint32_t(n);
}

// A path built in, unless the environment names another (e.g. an earlier build to compare).
std::string builtIn(const char* env, const char* path) {
    const char* value = std::getenv(env);
    return value ? value : path;
}

// --- the limits and the terminal -------------------------------------------------------------

const std::vector<std::string> kBase = {"kb.dbf", "kb.dbt"};

void copyBase(bool durable) {
    bench::copyFile("kb.dbf", "cfr.dbf", durable);
    bench::copyFile("kb.dbt", "cfr.dbt", durable);
}

// Milliseconds of the terminal measurements, by name (pty_measures.h).
bench::Samples terminal;

// The seconds of freeing files of the base's size, once a round beside the unclean start.
std::vector<double> freeing;

// The start under a terminal after an unclean end on KB (the reorganisation of the whole
// base first), exec to the first key read, then one start of the small program beside it.
double uncleanStart(const bench::Programs& progs) {
    setMem("udat.mem", {{"MFOK", Value(false)}, {"MFDATEI", Value("KB")}});
    ::sync();
    double ms = bench::startToKeyRead(progs.tervan, ".", "unclean", terminal);
    bench::startToKeyRead(progs.smallMenu, ".", "unclean small", terminal);
    return ms / 1000;
}

// The seconds that freeing files of the base's size takes: a copy of both files (not timed,
// written back first) removed.
double freeingSeconds() {
    copyBase(false);
    ::sync();
    return timed([] {
        fs::remove("cfr.dbf");
        fs::remove("cfr.dbt");
    });
}

// One round of the terminal measurements; returns the median of its starts of tervan to the
// first key read, in seconds.
double terminalRound(const bench::Programs& progs) {
    std::vector<double>& starts = terminal["tervan key read"];
    size_t before = starts.size();
    bench::terminalRound(progs, 10, 50, terminal);
    return median({starts.begin() + long(before), starts.end()}) / 1000;
}

const Op* find(const std::vector<Op>& ops, const char* key) {
    for (const Op& op : ops)
        if (std::string(op.key) == key) return &op;
    return nullptr;
}

// Each round's ratio of `op` to `limit`, their median.
double medianRatio(const Op& op, const Op& limit) {
    std::vector<double> r;
    for (size_t i = 0; i < op.seconds.size(); ++i) r.push_back(op.seconds[i] / limit.seconds[i]);
    return median(r);
}

void printOperations(const std::vector<Op>& ops) {
    std::printf("%-30s %9s", "operation (medians)", "seconds");
    for (const Limit& l : kLimits) std::printf(" %10s", l.column);
    std::printf("\n");
    for (const Op& op : ops) {
        std::printf("%-30s %9.4f", op.name, median(op.seconds));
        for (const Limit& l : kLimits) std::printf(" %10.2f", medianRatio(op, *find(ops, l.key)));
        std::printf("\n");
    }
    std::printf("* includes starting processes (sh and each command)\n");
}

void printSamples(const char* what, const char* tervan, const char* small) {
    double t = median(terminal[tervan]), s = median(terminal[small]);
    std::printf("%-38s %10.2f %10.2f %10.2f %8.2f\n", what, t, s, t - s, t / s);
}

// The terminal's figures (milliseconds, medians of every sample) and the unclean start's.
void printTerminal(const std::vector<Op>& ops) {
    if (!terminal["tervan key read"].empty()) {
        std::printf("\nunder a pseudo-terminal, 80 x 25, TERM=xterm-256color (%zu starts)\n",
                    terminal["tervan key read"].size());
        std::printf("%-38s %10s %10s %10s %8s\n", "milliseconds (medians)", "tervan", "small",
                    "difference", "ratio");
        printSamples("exec to the menu on the terminal", "tervan menu", "small menu");
        printSamples("exec to the first key read", "tervan key read", "small key read");
        std::printf("%-38s %32.2f\n", "  median of each pair's difference",
                    median(terminal["start difference"]));
        printSamples("keystroke (64 KB text / echo)", "tervan keystroke", "small keystroke");
    }
    const Op* unclean = find(ops, "termtind");
    if (!unclean) return;
    std::vector<double> toCfr, toCp;
    for (size_t i = 0; i < unclean->seconds.size(); ++i) {
        double small = terminal["unclean small key read"][i] / 1000;
        toCfr.push_back(unclean->seconds[i] / (find(ops, "cfrsync")->seconds[i] + small));
        toCp.push_back(unclean->seconds[i] / (find(ops, "cpsync")->seconds[i] + small));
    }
    std::printf(
        "\nstart after an unclean end, exec to the first key read: %.3f s (menu shown "
        "after %.3f s)\n  = %.2f x (cfr+sync + the small program's start), "
        "%.2f x (cp+sync* + the small program's start)\n"
        "  the freeing of the old base's files is not in it (a thread frees them once the "
        "program waits for its first key):\n  removing a copy of the base takes %.3f s\n",
        median(unclean->seconds), median(terminal["unclean menu"]) / 1000, median(toCfr),
        median(toCp), median(freeing));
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
    bench::Programs progs{builtIn("TERVAN_EXE", TERVAN_EXE), SMALL_MENU_EXE,
                          builtIn("TERVAN_DATA_DIR", TERVAN_DATA_DIR)};
    fs::create_directories(dir);
    fs::current_path(dir);
    for (const auto& e : fs::directory_iterator(progs.data))
        if (e.path().filename().string()[0] != '.')
            fs::copy_file(e.path(), e.path().filename(), fs::copy_options::overwrite_existing);
    if (!builtBefore(n)) {
        platform::FileSystem files;
        bench::buildBase(files, "pristine.dbf", "pristine.dbt", n);
    }
    restoreBase();
    fs::copy_file("terv.mem", "kb.mem", fs::copy_options::overwrite_existing);  // as createBase
    buildProtocol(n);
    fs::copy_file("tproto.omb", "pristine.omb", fs::copy_options::overwrite_existing);
    std::printf("%ld records: kb.dbf %.1f MB, kb.dbt %.1f MB in %s; %d rounds\n", n,
                double(fs::file_size("kb.dbf")) / 1e6, double(fs::file_size("kb.dbt")) / 1e6,
                dir.c_str(), rounds);

    auto cmd = [](const char* c) { return [c] { shell(c); }; };
    std::vector<Op> all = {
        {"cp", "cp*", cmd("cp kb.dbf cp.dbf && cp kb.dbt cp.dbt")},
        {"cfr", "copy_file_range", [] { copyBase(false); }},
        {"cpsync", "cp + sync*",
         cmd("cp kb.dbf cp.dbf && cp kb.dbt cp.dbt && sync -d cp.dbf cp.dbt")},
        {"cfrsync", "copy_file_range + fdatasync", [] { copyBase(true); }},
        {"cat", "cat > /dev/null*", cmd("cat kb.dbf kb.dbt > /dev/null")},
        {"pread", "pread", [] { bench::readFiles(kBase); }},
        {"spawn", "sh -c true*", cmd("true")},
        {"tind", "tind (reorganisation)", tind, restoreBase},
        {"read", "read all records and memos", readAll},
        {"reset", "reset pass (abfinit)", resetPass},
        {"report", "report A of 1,000 questions", reportA},
        {"start", "start to the main menu", startToMenu},
        {"term", "tervan start under a terminal", {}, {}, [&] { return terminalRound(progs); }},
        {"termtind",
         "start after unclean end (pty)",
         {},
         restoreBase,
         [&] {
             double seconds = uncleanStart(progs);
             freeing.push_back(freeingSeconds());  // after, so that its discards are not in it
             return seconds;
         }},
    };
    auto asked = [&](const char* key) {
        bool yes = argc <= 4;
        for (int i = 4; i < argc; ++i) yes = yes || std::string(key) == argv[i];
        return yes;
    };
    auto isLimit = [](const Op& op) {
        return std::find_if(std::begin(kLimits), std::end(kLimits), [&](const Limit& l) {
                   return std::string(l.key) == op.key;
               }) != std::end(kLimits);
    };
    std::vector<Op> ops;
    for (const Op& op : all)
        if (isLimit(op) || argc <= 4) ops.push_back(op);
    for (int i = 4; i < argc; ++i) {
        const Op* op = find(all, argv[i]);
        if (op && !isLimit(*op) && !find(ops, op->key)) ops.push_back(*op);
    }
    for (int r = 0; r < rounds; ++r) {
        for (auto& op : ops) {
            if (op.before) op.before();
            settle();
            op.seconds.push_back(op.measured ? op.measured()
                                             : alone([&] { return timed(op.run); }));
        }
    }
    settle();
    printOperations(ops);
    printTerminal(ops);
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

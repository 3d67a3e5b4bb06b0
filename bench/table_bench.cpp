// table_bench — the table operations on a 100,000-record knowledge base (the 38 fields of
// knowledge/kbtable, four memo texts of a few hundred bytes per record, every tenth record
// deleted), each beside `cp` of the same files and dbfread reading them.
//
//   table_bench [DIR] [RECORDS]     DIR defaults to a new directory under /tmp
//
// Prints seconds per operation and the ratios to cp (and to cp followed by a sync of the
// copies, since our copy syncs what it writes before renaming it into place; and to cat with
// a sync, which copies through user space as a rewrite must).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/kb_builder.h"
#include "platform/dbf.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

using namespace platform;

namespace {

double seconds(const std::function<void()>& fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double shell(const std::string& cmd) {
    return seconds([&] {
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    });
}

void report(const char* what, double ours, double cp, double cpSync) {
    std::printf("%-34s %7.3f s   %5.2f x cp   %5.2f x cp+sync\n", what, ours, ours / cp,
                ours / cpSync);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "";
    long n = argc > 2 ? std::atol(argv[2]) : 100000;
    if (dir.empty()) {
        char tmpl[] = "/tmp/tervan-bench-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    Runtime rt;  // fixed clock, headless terminal: the bench draws nothing
    rt.set.deletedHidden = true;
    bench::buildBase(rt.files, "kb.dbf", "kb.dbt", n);
    std::printf("%ld records: kb.dbf %.1f MB, kb.dbt %.1f MB in %s\n", n,
                double(std::filesystem::file_size("kb.dbf")) / 1e6,
                double(std::filesystem::file_size("kb.dbt")) / 1e6, dir.c_str());

    double cp = shell("cp kb.dbf cp.dbf && cp kb.dbt cp.dbt");
    double cpSync = shell("cp kb.dbf cp2.dbf && cp kb.dbt cp2.dbt && sync cp2.dbf cp2.dbt");
    // cp copies inside the kernel (copy_file_range); cat copies through user space as we do.
    double cat = shell("cat kb.dbf > cat.dbf && cat kb.dbt > cat.dbt && sync cat.dbf cat.dbt");
    double py = shell(
        "/usr/bin/python3 -c \"import dbfread\n"
        "n = 0\n"
        "for r in dbfread.DBF('kb.dbf', encoding='cp850', load=False):\n"
        "    n += sum(len(v) for v in r.values() if isinstance(v, str))\n\"");
    std::printf("%-34s %7.3f s\n%-34s %7.3f s\n%-34s %7.3f s\n%-34s %7.3f s\n",
                "cp of kb.dbf + kb.dbt", cp, "cp + sync", cpSync, "cat + sync", cat,
                "dbfread reading every record+memo", py);

    dbusearea(rt, false, "kb");
    double read = seconds([&] {
        size_t bytes = 0;
        int fields = fcount(rt);
        for (dbgotop(rt); !eof(rt); dbskip(rt)) {
            for (int f = 1; f <= fields; ++f) {
                Value v = fieldget(rt, f);
                if (v.isChar()) bytes += v.str().size();
            }
        }
        if (bytes == 0) std::puts("nothing read");
    });
    double copy = seconds([&] { dbcopy(rt, "copy"); });
    double replace = seconds([&] {
        dbeval(rt, [&] {
            fieldput(rt, "AJA", Value(false));
            fieldput(rt, "FBEMERK", Value(""));
            fieldput(rt, "AUSSJA", Value(0));
        });
        dbcommit(rt);
    });
    double pack = seconds([&] { dbpack(rt); });
    report("read every record and memo", read, cp, cpSync);
    std::printf("%-34s %7.3f s   %5.2f x dbfread\n", "  (against dbfread)", read, read / py);
    report("copy with memo rewrite (synced)", copy, cp, cpSync);
    std::printf("%-34s %7.3f s   %5.2f x cat+sync\n", "  (against cat)", copy, copy / cat);
    report("replace pass (3 fields) + commit", replace, cp, cpSync);
    report("pack (synced)", pack, cp, cpSync);
    dbcloseall(rt);
    if (argc <= 1) std::filesystem::remove_all(dir);
    return 0;
}

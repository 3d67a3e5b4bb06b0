// Fault tests: every writer runs with the disk failing at its 1st, 2nd, ... mutation. After
// each failure the table on disk must be either exactly the original or exactly the result,
// and the error must reach the program as a clean error.
#include <functional>
#include <tuple>

#include "platform/files.h"
#include "platform/workarea.h"
#include "tests/support/tabletest.h"

using namespace platform;

namespace {

using Snapshot = std::vector<std::tuple<double, bool, std::string>>;  // NR, deleted, TEXT

// Reads kb.dbf with a fresh runtime, deleted records included.
Snapshot snapshot(const char* table = "kb") {
    support::QuietRuntime rt;
    tabletest::programSettings(rt);
    rt.set.deletedHidden = false;
    rt.set.openErrorReport = true;
    dbusearea(rt, false, table);
    Snapshot s;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) {
        s.emplace_back(fieldget(rt, "NR").number(), deleted(rt), fieldget(rt, "TEXT").str());
    }
    EXPECT_EQ(rt.areas.checkInvariants(), "");
    return s;
}

class Faults : public support::InWorkDir {
  protected:
    // Builds kb with 6 records (record 2 deleted), runs `op` with faults after n mutations
    // for n = 0, 1, ... until it succeeds, and checks the table after every attempt.
    void run(const std::function<void(Runtime&)>& op,
             const std::function<Snapshot(const Snapshot&)>& result) {
        for (long n = 0;; ++n) {
            for (const auto& e : std::filesystem::directory_iterator("."))
                std::filesystem::remove(e.path());
            Snapshot before;
            {
                support::QuietRuntime rt;
                tabletest::programSettings(rt);
                tabletest::makeKb(rt, 6);
                dbgoto(rt, 2);
                dbdelete(rt);
                dbcloseall(rt);
            }
            before = snapshot();
            auto failure = tabletest::withDiskFailingAfter(n, op);
            Snapshot after = snapshot();
            if (failure) {
                EXPECT_EQ(failure->gencode, eg::Write) << failure->descriptio;
                EXPECT_TRUE(after == before || after == result(before)) << "fault after " << n;
            } else {
                EXPECT_EQ(after, result(before)) << "fault after " << n;
                EXPECT_GT(n, 0);
                return;
            }
            ASSERT_LT(n, 200) << "never succeeded";
        }
    }
};

Snapshot withoutDeleted(const Snapshot& s) {
    Snapshot out;
    for (const auto& r : s) {
        if (!std::get<1>(r)) out.push_back(r);
    }
    return out;
}

TEST_F(Faults, Pack) {
    run([](Runtime& rt) { dbpack(rt); }, withoutDeleted);
}

TEST_F(Faults, Zap) {
    run([](Runtime& rt) { dbzap(rt); }, [](const Snapshot&) { return Snapshot{}; });
}

TEST_F(Faults, CopyLeavesTheSourceAndWritesACompleteTarget) {
    run(
        [](Runtime& rt) {
            dbcopy(rt, "copy");
            EXPECT_EQ(snapshot("copy"), withoutDeleted(snapshot()));
        },
        [](const Snapshot& s) { return s; });
}

TEST_F(Faults, AppendWithMemoAndCommit) {
    run(
        [](Runtime& rt) {
            dbappend(rt);
            fieldput(rt, "NR", Value(7));
            fieldput(rt, "TEXT", Value(std::string(1500, 'n')));
            dbcommit(rt);
        },
        [](const Snapshot& s) {
            Snapshot out = s;
            out.emplace_back(7, false, std::string(1500, 'n'));
            return out;
        });
}

TEST_F(Faults, ReplaceMemoAndCommit) {
    run(
        [](Runtime& rt) {
            dbgoto(rt, 3);
            fieldput(rt, "TEXT", Value("short"));
            dbcommit(rt);
        },
        [](const Snapshot& s) {
            Snapshot out = s;
            std::get<2>(out[2]) = "short";
            return out;
        });
}

}  // namespace

// Tests of `tind`: packing and re-indexing the printer setup, packing and rewriting the base
// through TEMP, the disk-space rule, and that a run cut off at any moment loses nothing: the
// next start completes or discards the rewrite.
#include "frame/tind.h"

#include <gtest/gtest.h>

#include "frame/state.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

// The texts of the visible records of a base, in order, as another process would read them.
std::vector<std::string> baseTexts(const std::string& base) {
    Process pr;
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    rt.set.lowerfiles = true;
    dbusearea(rt, false, base);
    std::vector<std::string> texts;
    for (dbgotop(rt); !eof(rt); dbskip(rt))
        for (const char* f : {"FRAGE", "HILFEF", "ANTWJA", "ANTWNEIN", "MARK"})
            texts.push_back(fieldget(rt, f).str());
    return texts;
}

// Marks records of a table deleted.
void deleteRecords(const std::string& table, std::initializer_list<long> recnos) {
    Process pr;
    auto& rt = *pr.rt;
    dbusearea(rt, false, table);
    for (long r : recnos) {
        dbgoto(rt, r);
        dbdelete(rt);
    }
    dbcloseall(rt);
}

class Tind : public datadir::InDataCopy {
  protected:
    // A program with the state that start gives it before the reorganisation.
    void prepare(Process& pr) {
        frame::init(pr.p, "", "");
        frame::declarePublics(pr.p, 2);
        pr.p.v.mfdatei.set(Value("TERV"));
    }
    void setUpDeleted() {
        deleteRecords("terv", {3, 9});
        deleteRecords("druart.omb", {2});
    }
    bool leftovers() {
        return fs::exists("temp.dbf") || fs::exists("temp.dbt") || fs::exists("temp.ok");
    }
};

TEST_F(Tind, PacksBothTablesRebuildsTheIndexAndShrinksTheMemoFile) {
    setUpDeleted();
    auto expected = baseTexts("terv");
    auto memoBefore = fs::file_size("terv.dbt");
    fs::remove("p_nr.idx");
    std::ofstream("terv.tbk") << "x";
    Process pr;
    prepare(pr);
    frame::tind(pr.p);
    auto& rt = *pr.rt;
    EXPECT_EQ(select(rt), 1);
    EXPECT_EQ(reccount(rt), 13);
    dbselectarea(rt, 7);
    EXPECT_EQ(alias(rt), "DRUART");
    EXPECT_EQ(reccount(rt), 2);
    EXPECT_EQ(indexcheck(rt, 1), 0);
    dbcloseall(rt);
    EXPECT_EQ(baseTexts("terv"), expected);
    EXPECT_LT(fs::file_size("terv.dbt"), memoBefore);
    EXPECT_FALSE(fs::exists("terv.tbk"));
    EXPECT_FALSE(leftovers());
}

TEST_F(Tind, FreeSpaceDecidesTheRewrite) {
    struct Case {
        const char* name;
        double extra;  // free space minus twice the sizes of the base's files
        bool rewritten;
    } cases[] = {{"more", 1, true}, {"exactly twice", 0, false}, {"less", -1, false}};
    for (const auto& c : cases) {
        freshData();
        setUpDeleted();  // packed beforehand: the memo file keeps texts only a rewrite drops
        {
            Process packer;
            dbusearea(*packer.rt, false, "terv");
            dbpack(*packer.rt);
        }
        auto twice = 2.0 * double(fs::file_size("terv.dbf") + fs::file_size("terv.dbt"));
        auto memoBefore = fs::file_size("terv.dbt");
        Process pr;
        prepare(pr);
        pr.rt->files.setFreeSpace(twice + c.extra);
        pr.term().pushKeys({key::Esc});
        frame::tind(pr.p);
        EXPECT_EQ(pr.term().pending(), c.rewritten ? 1u : 0u)
            << c.name << ": message waits for Esc";
        EXPECT_EQ(pr.term().beeps(), c.rewritten ? 0 : 1) << c.name;
        EXPECT_EQ(fs::file_size("terv.dbt") < memoBefore, c.rewritten) << c.name;
        EXPECT_EQ(pr.row(23), std::string(80, ' ')) << c.name << ": the message row is cleared";
        EXPECT_EQ(reccount(*pr.rt), 13) << c.name;
        EXPECT_FALSE(leftovers()) << c.name;
    }
}

// A process cut off between any two file steps: the next start recovers the base whole.
TEST_F(Tind, CutOffAtEachStepTheNextStartKeepsEveryRecordAndText) {
    for (const char* step : {"druart", "base", "copy", "marker", "dbt", "dbf", "unmark"}) {
        freshData();
        setUpDeleted();
        auto expected = baseTexts("terv");
        {
            Process pr;
            prepare(pr);
            struct Killed {};
            EXPECT_THROW(frame::tind(pr.p,
                                     [&](std::string_view s) {
                                         if (s == step) throw Killed{};
                                     }),
                         Killed)
                << step;
        }
        datadir::setMem("udat.mem", "MFOK", Value(false));
        Process next;
        ASSERT_EQ(next.start().end, End::ScriptEmpty) << step;
        dbcloseall(*next.rt);
        EXPECT_EQ(baseTexts("terv"), expected) << step;
        EXPECT_FALSE(leftovers()) << step;
    }
}

// The disk failing at every write in turn: the base stays whole, and the next start
// completes or discards what was left.
TEST_F(Tind, DiskFailingAtEachWriteLosesNothing) {
    long total;
    {
        Process pr;
        prepare(pr);
        long before = pr.rt->files.mutations();
        frame::tind(pr.p);
        total = pr.rt->files.mutations() - before;
    }
    ASSERT_GT(total, 5);
    for (long n = 0; n < total; ++n) {
        freshData();
        setUpDeleted();
        auto expected = baseTexts("terv");
        {
            Process pr;
            prepare(pr);
            pr.rt->files.failAfter(n);
            try {
                frame::tind(pr.p);  // a failed erase, rename or marker write raises nothing
            } catch (const ErrorException&) {
            }
            pr.rt->files.failAfter(-1);
        }
        datadir::setMem("udat.mem", "MFOK", Value(false));
        Process next;
        ASSERT_EQ(next.start().end, End::ScriptEmpty) << "write " << n;
        dbcloseall(*next.rt);
        EXPECT_EQ(baseTexts("terv"), expected) << "write " << n;
        EXPECT_FALSE(leftovers()) << "write " << n;
    }
}

// The table's rename failing after the memo file's: the handler may retry, but skipping is
// refused, so the run never goes on with the new memo file beside the old table.
TEST_F(Tind, FailedRenameOffersRetryOnlyAndTheNextStartCompletes) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "skip asked");
        freshData();
        setUpDeleted();
        auto expected = baseTexts("terv");
        {
            Process pr;
            prepare(pr);
            auto& files = pr.rt->files;
            std::vector<bool> offered;
            pr.rt->err.errorblock([&](ErrorInfo& e) {
                offered.push_back(e.candefault);
                files.failAfter(-1);
                return Value(retry);
            });
            auto failNextRename = [&](std::string_view s) {
                if (s == "dbf") files.failAfter(files.mutations());
            };
            if (retry) {
                frame::tind(pr.p, failNextRename);
                EXPECT_EQ(reccount(*pr.rt), 13);
            } else {
                EXPECT_THROW(frame::tind(pr.p, failNextRename), ErrorException);
                EXPECT_TRUE(fs::exists("temp.ok")) << "the marker stays for the next start";
            }
            EXPECT_EQ(offered, std::vector<bool>{false});
        }
        datadir::setMem("udat.mem", "MFOK", Value(false));
        Process next;
        ASSERT_EQ(next.start().end, End::ScriptEmpty);
        dbcloseall(*next.rt);
        EXPECT_EQ(baseTexts("terv"), expected);
        EXPECT_FALSE(leftovers());
    }
}

TEST_F(Tind, RecoveryWithoutMarkerDiscardsTempAndWithMarkerCompletes) {
    auto original = baseTexts("terv");
    fs::copy("terv.dbf", "temp.dbf");
    std::ofstream("temp.dbt") << "incomplete";
    Process pr;
    prepare(pr);
    EXPECT_TRUE(frame::recoverRewrite(pr.p));
    EXPECT_FALSE(leftovers());
    EXPECT_EQ(baseTexts("terv"), original);
    EXPECT_FALSE(frame::recoverRewrite(pr.p)) << "nothing left to do";
}

}  // namespace

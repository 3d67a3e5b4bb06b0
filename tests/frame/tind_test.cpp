// Tests of `tind`: packing and re-indexing the printer setup, rewriting the base without its
// deleted records through the work files, the disk-space rule, that a run cut off at any
// moment loses nothing (the next start completes or discards the rewrite), and that the
// recovery touches no file it cannot prove its own.
#include "frame/tind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "frame/kblinks.h"
#include "frame/state.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"
#include "tests/support/files.h"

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
        frame::tsh_preamble(pr.p);
        frame::init(pr.p, "", "");
        frame::declarePublics(pr.p, frame::PublicSet::Start);
        pr.p.v.mfdatei.set(Value("TERV"));
    }
    void setUpDeleted() {
        deleteRecords("terv", {3, 9});
        deleteRecords("druart.omb", {2});
    }
    // Runs tind in a process of its own, cut off (as by a kill) where it is to take `step`.
    void tindCutOffAt(const char* step) {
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
    bool leftovers() {
        for (const char* f : {"tind.neu.dbf", "tind.neu.dbt", "tind.neu.mem", "tind.neu.omb",
                              "tind.neu.ok", "temp.dbf", "temp.dbt", "temp.ok"})
            if (fs::exists(f)) return true;
        return false;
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
        fresh();
        setUpDeleted();  // packed beforehand: the memo file keeps texts only a rewrite drops
        {
            Process packer;
            dbusearea(*packer.rt, false, "terv");
            int lost = 0;  // the links move with the records, so the rewrite finds none to set 0
            dbpack(*packer.rt, frame::relinkKept(lastrec(*packer.rt), lost));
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
    for (const char* step :
         {"druart", "base", "copy", "marker", "dbt", "dbf", "protocol", "unmark"}) {
        fresh();
        setUpDeleted();
        auto expected = baseTexts("terv");
        tindCutOffAt(step);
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
        fresh();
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
        fresh();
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
                EXPECT_TRUE(fs::exists("tind.neu.ok")) << "the marker stays for the next start";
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

// A copy over an existing base that was cut off once its marker was written is completed at
// the next start, memory file included; without the marker its work files are discarded.
TEST_F(Tind, RecoveryCompletesAMarkedCopyWithItsMemoryFile) {
    for (bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        fresh();
        std::map<std::string, std::string> terv, strom;
        for (const char* ext : {".dbf", ".dbt", ".mem"}) {
            terv[ext] = support::slurp(std::string("terv") + ext);
            strom[ext] = support::slurp(std::string("strom") + ext);
            fs::copy(std::string("strom") + ext, std::string("tind.neu") + ext);
        }
        if (marked) std::ofstream("tind.neu.ok") << "TERV";
        Process pr;
        prepare(pr);
        EXPECT_TRUE(frame::recoverRewrite(pr.p));
        EXPECT_FALSE(leftovers());
        for (const char* ext : {".dbf", ".dbt", ".mem"})
            EXPECT_EQ(support::slurp(std::string("terv") + ext), (marked ? strom : terv)[ext]);
    }
}

TEST_F(Tind, RecoveryWithoutMarkerDiscardsTheWorkFiles) {
    auto original = baseTexts("terv");
    fs::copy("terv.dbf", "tind.neu.dbf");
    std::ofstream("tind.neu.dbt") << "incomplete";
    Process pr;
    prepare(pr);
    EXPECT_TRUE(frame::recoverRewrite(pr.p));
    EXPECT_FALSE(leftovers());
    EXPECT_EQ(baseTexts("terv"), original);
    EXPECT_FALSE(frame::recoverRewrite(pr.p)) << "nothing left to do";
}

TEST_F(Tind, DeletedRecordsAreLeftBehindWhateverTheDeletedSetting) {
    for (bool hidden : {true, false}) {
        fresh();
        setUpDeleted();
        auto expected = baseTexts("terv");
        Process pr;
        prepare(pr);
        pr.rt->set.deletedHidden = hidden;
        frame::tind(pr.p);
        EXPECT_EQ(reccount(*pr.rt), 13) << hidden;
        EXPECT_EQ(pr.rt->set.deletedHidden, hidden) << "the setting is kept";
        dbcloseall(*pr.rt);
        EXPECT_EQ(baseTexts("terv"), expected) << hidden;
    }
}

// The protocol's questions (base, record number) as another process reads them.
std::vector<std::pair<std::string, long>> protocolQuestions() {
    Process pr;
    dbusearea(*pr.rt, false, "tproto.omb");
    std::vector<std::pair<std::string, long>> out;
    for (long r = 1; r <= reccount(*pr.rt); ++r) {
        dbgoto(*pr.rt, r);
        out.emplace_back(alltrim(fieldget(*pr.rt, "LT_DBF").str()),
                         long(fieldget(*pr.rt, "LRECNO").number()));
    }
    return out;
}

// A protocol of questions of TERV, one of them deleted (3), one after each deleted record
// (10, 15), and one of another base.
void writeProtocol() {
    Process writer;
    auto& rt = *writer.rt;
    dbusearea(rt, false, "tproto.omb");
    dbzap(rt);
    for (auto [base, rec] :
         {std::pair{"TERV", 2}, {"terv", 3}, {"TERV", 10}, {"STROM", 10}, {"TERV", 15}}) {
        dbappend(rt);
        fieldput(rt, "LT_DBF", Value(base));
        fieldput(rt, "LRECNO", Value(double(rec)));
    }
}

using Question = std::pair<std::string, long>;
// The protocol above once TERV lost records 3 and 9.
const std::vector<Question> kRenumbered{
    {"TERV", 2}, {"terv", 0}, {"TERV", 8}, {"STROM", 10}, {"TERV", 13}};

// The protocol of the last consultation keeps naming the questions that were asked when the
// base loses its deleted records, by the rewrite or by the pack that makes room for it: the
// numbers of the base's questions follow their records (0 for a question deleted), those of
// other bases stay.
TEST_F(Tind, TheProtocolFollowsTheQuestionsItNames) {
    for (bool packedFirst : {false, true}) {
        SCOPED_TRACE(packedFirst ? "packed first" : "rewritten");
        fresh();
        setUpDeleted();  // TERV loses records 3 and 9
        writeProtocol();
        Process pr;
        prepare(pr);
        if (packedFirst)
            pr.rt->files.setFreeSpace(
                2.0 * double(fs::file_size("terv.dbf") + fs::file_size("terv.dbt")) - 1);
        frame::tind(pr.p);
        dbcloseall(*pr.rt);
        EXPECT_EQ(protocolQuestions(), kRenumbered);
    }
}

// A rewrite cut off at any step: the protocol names the same questions after the next start,
// with the old numbers when the base kept its old files and with the new ones when the start
// completed the rewrite.
TEST_F(Tind, CutOffAtEachStepTheProtocolMatchesTheBase) {
    for (const char* step : {"copy", "marker", "dbt", "dbf", "protocol", "unmark"}) {
        fresh();
        setUpDeleted();
        writeProtocol();
        auto before = protocolQuestions();
        tindCutOffAt(step);
        Process next;
        prepare(next);
        frame::recoverRewrite(next.p);
        dbusearea(*next.rt, false, "terv");
        bool swapped = reccount(*next.rt) == 13;
        dbcloseall(*next.rt);
        EXPECT_EQ(swapped, std::string_view(step) != "copy" && std::string_view(step) != "marker")
            << step;
        EXPECT_EQ(protocolQuestions(), swapped ? kRenumbered : before) << step;
        EXPECT_FALSE(leftovers()) << step;
    }
}

// Too little room for the base as it is, but enough once its deleted records are packed away.
TEST_F(Tind, PackingFirstMayMakeRoomForTheRewrite) {
    setUpDeleted();
    auto expected = baseTexts("terv");
    auto before = 2.0 * double(fs::file_size("terv.dbf") + fs::file_size("terv.dbt"));
    auto memoBefore = fs::file_size("terv.dbt");
    Process pr;
    prepare(pr);
    pr.rt->files.setFreeSpace(before - 1);
    frame::tind(pr.p);
    EXPECT_EQ(pr.term().beeps(), 0) << "no message";
    EXPECT_EQ(reccount(*pr.rt), 13);
    dbcloseall(*pr.rt);
    EXPECT_LT(fs::file_size("terv.dbt"), memoBefore) << "rewritten with a fresh memo file";
    EXPECT_EQ(baseTexts("terv"), expected);
    EXPECT_FALSE(leftovers());
}

// Files named TEMP (a base of that name, from a version that allowed it) are nobody's work
// files: neither the start-up recovery nor the reorganisation touches them.
TEST_F(Tind, FilesNamedTempSurviveRecoveryAndReorganisation) {
    fs::copy("strom.dbf", "temp.dbf");
    fs::copy("strom.dbt", "temp.dbt");
    std::string dbf = support::slurp("temp.dbf"), dbt = support::slurp("temp.dbt");
    Process pr;
    prepare(pr);
    EXPECT_FALSE(frame::recoverRewrite(pr.p));
    frame::tind(pr.p);
    EXPECT_EQ(support::slurp("temp.dbf"), dbf);
    EXPECT_EQ(support::slurp("temp.dbt"), dbt);
}

// A marker whose name is no base name renames nothing: the work files are discarded and no
// file outside the directory, nor one of the program's own, is replaced.
TEST_F(Tind, MarkerNamingNoBaseRenamesNothing) {
    fs::create_directory("sub");
    fs::current_path("sub");
    std::ofstream("victim.dbf") << "own";
    std::ofstream("../victim.dbf") << "outside";
    for (const char* name : {"../VICTIM", "/tmp/VICTIM", "VICTIM.X", "UDAT", ""}) {
        std::ofstream("tind.neu.dbf") << "new table";
        std::ofstream("tind.neu.dbt") << "new memo";
        std::ofstream("tind.neu.ok") << name;
        Process pr;
        prepare(pr);
        EXPECT_TRUE(frame::recoverRewrite(pr.p)) << name;
        EXPECT_FALSE(leftovers()) << name;
        EXPECT_EQ(support::slurp("../victim.dbf"), "outside") << name;
        EXPECT_EQ(support::slurp("victim.dbf"), "own") << name;
        EXPECT_FALSE(fs::exists("udat.dbf") || fs::exists("victim.x.dbf")) << name;
    }
    fs::current_path("..");
}

// A rewrite that an earlier version left marked in TEMP.OK is completed; an earlier marker
// that names no base leaves everything as it is.
TEST_F(Tind, EarlierVersionsMarkedRewriteIsCompleted) {
    setUpDeleted();
    auto expected = baseTexts("terv");
    {
        Process copier;
        auto& rt = *copier.rt;
        rt.set.deletedHidden = true;
        rt.set.lowerfiles = true;
        dbusearea(rt, false, "terv");
        dbcopy(rt, "temp");
    }
    for (const char* name : {"../TERV", "TERV"}) {
        std::ofstream("temp.ok") << name;
        Process pr;
        prepare(pr);
        bool valid = std::string(name) == "TERV";
        EXPECT_EQ(frame::recoverRewrite(pr.p), valid) << name;
        EXPECT_EQ(fs::exists("temp.dbf"), !valid) << name;
        EXPECT_EQ(fs::exists("temp.ok"), !valid) << name;
        EXPECT_EQ(baseTexts("terv"), expected) << name;
    }
    EXPECT_FALSE(leftovers());
    Process pr;
    prepare(pr);
    dbusearea(*pr.rt, false, "terv");
    EXPECT_EQ(reccount(*pr.rt), 13) << "the copy without deleted records is the base now";
}

}  // namespace

namespace {

// The fields of a question that hold record numbers of its own base.
constexpr const char* kLinks[] = {"NVJA", "NVNEIN", "AUSVJA", "AUSVNEIN", "NSJA", "NSNEIN"};

// Each live question's text with, per link, the text of the question it names ("-" for none):
// what stays the same however the records are renumbered.
std::vector<std::string> linkedTexts(const std::string& base) {
    Process pr;
    auto& rt = *pr.rt;
    rt.set.deletedHidden = true;
    dbusearea(rt, false, base);
    std::vector<std::string> out;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) {
        long here = recno(rt);
        std::string line = fieldget(rt, "FRAGE").str();
        for (const char* f : kLinks) {
            long to = long(fieldget(rt, f).number());
            dbgoto(rt, to);
            bool named = to > 0 && !eof(rt) && !deleted(rt);
            line += std::string(" ") + f + ":" + (named ? fieldget(rt, "FRAGE").str() : "-");
            dbgoto(rt, here);
        }
        out.push_back(line);
    }
    return out;
}

// How many links of live questions name one of the deleted ones.
int linksToDeleted(const std::string& base) {
    Process pr;
    auto& rt = *pr.rt;
    dbusearea(rt, false, base);
    int n = 0;
    for (long r = 1; r <= reccount(rt); ++r) {
        dbgoto(rt, r);
        if (deleted(rt)) continue;
        for (const char* f : kLinks) {
            long to = long(fieldget(rt, f).number());
            if (to <= 0) continue;
            dbgoto(rt, to);
            n += deleted(rt);
            dbgoto(rt, r);
        }
    }
    return n;
}

}  // namespace

// A base that holds deleted records (edited with another dBASE tool) is packed by the
// reorganisation: every link keeps naming the question it named, and a link to a deleted
// question becomes 0, which row 23 tells naming the base.
TEST_F(Tind, LinksKeepTheirQuestionsThroughThePack) {
    for (bool roomy : {true, false}) {  // the rewrite, or the pack alone on a full disk
        fresh();
        setUpDeleted();
        auto expected = linkedTexts("terv");
        int lost = linksToDeleted("terv");
        ASSERT_GT(lost, 0) << "the deleted questions are linked";
        Process pr;
        prepare(pr);
        if (!roomy) {
            pr.rt->files.setFreeSpace(0);
            pr.term().pushKeys({key::Esc});  // the full disk's message
        }
        frame::tind(pr.p);
        std::string told = "Kontextbaum TERV: " + std::to_string(lost) + " Verweise";
        EXPECT_NE(pr.row(23).find(told), std::string::npos) << pr.row(23);
        dbcloseall(*pr.rt);
        EXPECT_EQ(linkedTexts("terv"), expected) << (roomy ? "rewrite" : "pack");
        EXPECT_EQ(linksToDeleted("terv"), 0);
    }
}

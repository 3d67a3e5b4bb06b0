// Scenario tests of the protocol's structure: a directory that keeps a protocol table of an
// older version (without the check-value field) gets the delivered structure at the next
// "Abfragen", its records carry check values, and a base replaced afterwards prints none of
// its questions under those answers. A renewal that fails at any write leaves the old table
// or the new one, never a part of either.
#include "frame/protocol.h"

#include <gtest/gtest.h>

#include "knowledge/protocheck.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"
#include "tests/support/quiet_runtime.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

// Fields as "NAME TYPE LEN DEC".
std::string said(const dbf::FieldDef& f) {
    return f.name + " " + f.type + " " + std::to_string(f.len) + " " + std::to_string(f.dec);
}
std::vector<std::string> said(const std::vector<dbf::FieldDef>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(said(f));
    return out;
}

// The structure of the table open in the current area.
std::vector<std::string> structure(Runtime& rt) {
    std::vector<std::string> fields;
    for (int i = 1; i <= fcount(rt); ++i)
        fields.push_back(
            said({fieldname(rt, i), fieldtype(rt, i), fieldlen(rt, i), fielddec(rt, i)}));
    return fields;
}

class OlderProtocol : public datadir::InDataCopy {
  protected:
    // TPROTO.OMB as an older version left it: the delivered fields without the check value,
    // with one record of an earlier consultation.
    void SetUp() override { makeOld(); }
    static void makeOld() {
        support::QuietRuntime rt;
        dbcreate(rt, "tproto.omb", older());
        dbusearea(rt, false, "tproto.omb");
        dbappend(rt);
        fieldput(rt, "LT_DBF", Value("TERV"));
        fieldput(rt, "LRECNO", Value(7));
        dbclosearea(rt);
    }
    static std::vector<dbf::FieldDef> older() {
        auto fields = support::deliveredFields("tproto");
        std::erase_if(fields, [](const dbf::FieldDef& f) { return f.name == "LPRUEF"; });
        return fields;
    }
    // The check values the protocol keeps, and those its questions in TERV give now.
    static std::pair<std::vector<std::string>, std::vector<std::string>> checks(Process& pr) {
        auto& rt = *pr.rt;
        std::vector<std::string> kept, now;
        dbselectarea(rt, 2);
        dbusearea(rt, false, "tproto.omb", "tproto");
        for (dbgotop(rt); !eof(rt); dbskip(rt)) {
            kept.push_back(knowledge::protocolCheck(pr.p));
            dbselectarea(rt, 1);
            dbgoto(rt, long(alias_field(rt, "tproto", "LRECNO").number()));
            now.push_back(knowledge::questionCheck(pr.p));
            dbselectarea(rt, 2);
        }
        dbclosearea(rt);
        dbselectarea(rt, 1);
        return {kept, now};
    }
};

// "Abfragen" renews the table with the delivered structure; the records of the consultation
// carry the check values of their questions. With STROM copied over TERV afterwards, the
// report leaves those questions out and says so (the older table named them by number
// only, and printed STROM's questions under TERV's answers).
TEST_F(OlderProtocol, AbfragenRenewsItAndAReplacedBaseIsNotPrintedUnderItsAnswers) {
    {
        Process pr;
        ASSERT_EQ(pr.start({key::Enter, 'J', key::Enter, 'J', key::Enter, key::Esc}).end,
                  End::ScriptEmpty);
        dbselectarea(*pr.rt, 2);
        dbusearea(*pr.rt, false, "tproto.omb");
        EXPECT_EQ(structure(*pr.rt), said(support::deliveredFields("tproto")));
        EXPECT_EQ(reccount(*pr.rt), 3) << "the earlier record is gone with the zap";
        dbclosearea(*pr.rt);
        auto [kept, now] = checks(pr);
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept, now);
        for (const auto& c : kept) EXPECT_EQ(c.size(), 8u);
        EXPECT_FALSE(fs::exists("tproto.omb.tvtmp"));
    }
    for (const char* ext : {".dbf", ".dbt"})
        fs::copy_file(std::string("strom") + ext, std::string("terv") + ext,
                      fs::copy_options::overwrite_existing);
    Process pr;
    pr.choose(2);                      // Gutachten
    pr.term().pushKeys({key::Enter});  // A
    pr.term().pushText("J");
    pr.term().pushText("1");
    pr.term().pushKeys({key::Enter, key::Esc, key::Esc});
    pr.start();
    pr.rt->printer.close();
    std::string paper = support::slurp("lpt1.prn");
    EXPECT_NE(paper.find(cp850(u8"Kontextbaum TERV geändert: 3 Fragen nicht gedruckt.")),
              std::string::npos)
        << paper;
    dbselectarea(*pr.rt, 9);
    dbusearea(*pr.rt, false, "terv");
    for (long r = 1; r <= 3; ++r) {
        dbgoto(*pr.rt, r);
        std::string frage = alltrim(fieldget(*pr.rt, "FRAGE").str());
        EXPECT_EQ(paper.find(frage.substr(0, 20)), std::string::npos) << frage;
    }
}

// The renewal with the disk failing at each of its writes in turn (what a kill there would
// leave, too): the error handler names the protocol; the table is the old one with its record,
// opened as it is, or the new one, empty; no work file stays behind.
TEST_F(OlderProtocol, ARenewalFailingAtAnyWriteLeavesTheOldTableOrTheNew) {
    long total;
    {
        Process pr;
        long before = pr.rt->files.mutations();
        frame::openProtocol(pr.p);
        total = pr.rt->files.mutations() - before;
        EXPECT_EQ(structure(*pr.rt), said(support::deliveredFields("tproto")));
    }
    ASSERT_GT(total, 1);
    for (long n = 0; n < total; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        makeOld();
        std::vector<ErrorInfo> errors;
        {
            Process pr;
            pr.rt->err.errorblock([&](ErrorInfo& e) {
                errors.push_back(e);
                pr.rt->files.failAfter(-1);
                return Value(false);
            });
            pr.rt->files.failAfter(n);
            frame::openProtocol(pr.p);
            pr.rt->files.failAfter(-1);
            EXPECT_TRUE(used(*pr.rt));
            EXPECT_EQ(alias(*pr.rt), "TPROTO");
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].filename.find("tproto.omb"), std::string::npos) << errors[0].filename;
        EXPECT_FALSE(fs::exists("tproto.omb.tvtmp"));
        support::QuietRuntime rt;
        dbusearea(rt, false, "tproto.omb");
        bool renewed = fieldpos(rt, "LPRUEF") > 0;
        EXPECT_EQ(structure(rt), said(renewed ? support::deliveredFields("tproto") : older()));
        EXPECT_EQ(reccount(rt), renewed ? 0 : 1);
    }
}

// A table of the current structure is opened as it is, records and all.
TEST_F(OlderProtocol, ATableOfTheCurrentStructureIsKept) {
    fs::remove("tproto.omb");
    fs::copy_file(std::string(TERVAN_DATA_DIR) + "/tproto.omb", "tproto.omb");
    {
        support::QuietRuntime rt;
        dbusearea(rt, false, "tproto.omb");
        dbappend(rt);
        dbclosearea(rt);
    }
    Process pr;
    long before = pr.rt->files.mutations();
    frame::openProtocol(pr.p);
    EXPECT_EQ(pr.rt->files.mutations(), before);
    EXPECT_EQ(reccount(*pr.rt), 1);
}

}  // namespace

// Tests of kblinks: the numbers of appended records and the mapping of links through them.
#include "frame/kblinks.h"

#include <gtest/gtest.h>

#include "knowledge/kbtable.h"
#include "platform/funcs.h"
#include "platform/workarea.h"
#include "tests/support/tabletest.h"

namespace {

using namespace platform;

// 3 records appended behind 10, the second one left out.
frame::NewNumber threeBehindTen() {
    dbf::Renumbering left;
    left.drop(2);
    return frame::renumbered(10, 3, left);
}

TEST(Renumbered, NewNumbersOfOldRecords) {
    frame::NewNumber to = threeBehindTen();
    struct Case {
        uint32_t old, now;
    } cases[] = {{1, 11}, {2, 0}, {3, 12}, {0, 0}, {4, 0}};
    for (const Case& c : cases) EXPECT_EQ(to(c.old), c.now) << c.old;
}

class KbLinks : public support::InWorkDir {
  protected:
    support::QuietRuntime rt;
    void SetUp() override {
        InWorkDir::SetUp();
        tabletest::programSettings(rt);
        dbcreate(rt, "KB", knowledge::kbFields());
        dbusearea(rt, false, "KB");
        dbappend(rt);
    }
    double at(const char* f) { return fieldget(rt, f).number(); }
};

// Every link field is mapped; 0 stays 0; a link to a dropped record, or to none, becomes 0
// and is counted; marks and jumps into other bases are not touched; the jump traces move
// only while AUSSKB names no other base.
TEST_F(KbLinks, MapsEveryLinkOfTheCurrentRecord) {
    dbf::Renumbering left;  // 4 records behind 4, the second one left out
    left.drop(2);
    frame::NewNumber to = frame::renumbered(4, 4, left);
    struct Case {
        const char* ausskb;
        double aussja;  // AUSSJA afterwards
    } cases[] = {{"", 7}, {"ANDERE", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ausskb);
        const std::pair<const char*, double> before[] = {
            {"AUSVJA", 1}, {"AUSVNEIN", 0}, {"NVJA", 3},   {"NVNEIN", 2},
            {"NSJA", 9},   {"NSNEIN", 4},   {"AUSSJA", 4}, {"AUSSNEIN", 0}};
        for (const auto& [f, v] : before) fieldput(rt, f, Value(v));
        fieldput(rt, "AUSSKB", Value(c.ausskb));
        fieldput(rt, "MARK", Value("M1"));
        fieldput(rt, "KB_JA", Value("STROM"));
        EXPECT_EQ(frame::mapRecordLinks(rt, to), 2);  // NVNEIN -> dropped, NSJA -> none
        EXPECT_EQ(at("AUSVJA"), 5);
        EXPECT_EQ(at("AUSVNEIN"), 0);
        EXPECT_EQ(at("NVJA"), 6);
        EXPECT_EQ(at("NVNEIN"), 0);
        EXPECT_EQ(at("NSJA"), 0);
        EXPECT_EQ(at("NSNEIN"), 7);
        EXPECT_EQ(at("AUSSJA"), c.aussja);
        EXPECT_EQ(at("AUSSNEIN"), 0);
        EXPECT_EQ(alltrim(fieldget(rt, "MARK").str()), "M1");
        EXPECT_EQ(alltrim(fieldget(rt, "KB_JA").str()), "STROM");
    }
}

// A link that holds no record number (negative, not whole) becomes 0 and is counted.
TEST_F(KbLinks, LinksThatNameNoRecordBecomeZero) {
    for (double link : {-1.0, 1.5}) {
        fieldput(rt, "NVJA", Value(link));
        EXPECT_EQ(frame::mapRecordLinks(rt, threeBehindTen()), 1) << link;
        EXPECT_EQ(at("NVJA"), 0) << link;
    }
}

// The reorganisation relinks a record on its bytes: a link written as plain digits or in any
// other form a number field can hold gets its new number; a number that names no record
// (negative, not whole, past the end) becomes 0 as in every other move; blank, 0 and bytes
// that hold no number at all are left as they are.
TEST(KbLinksOnBytes, LinksGetTheirNewNumbersWhateverTheirForm) {
    platform::dbf::Field nvja;
    static_cast<platform::dbf::FieldDef&>(nvja) = {"NVJA", 'N', 7, 0};
    nvja.offset = 1;
    frame::KbLinks links({nvja});
    // Record 7 is dropped; there are 100 records.
    auto newNumber = [](uint32_t old) { return old == 7 || old > 100 ? 0u : old + 1000; };
    struct Case {
        const char* before;
        const char* after;
        int lost;
    } cases[] = {{"     12", "   1012", 0}, {"0000012", "   1012", 0}, {"   12  ", "   1012", 0},
                 {"      7", "      0", 1}, {"      0", "      0", 0}, {"       ", "       ", 0},
                 {"    -12", "      0", 1}, {"   1.50", "      0", 1}, {"    1x2", "    1x2", 0},
                 {"9999999", "      0", 1}};
    for (const Case& c : cases) {
        std::string record = std::string(" ") + c.before;
        int lost = links.relink(record.data(), newNumber);
        EXPECT_EQ(record.substr(1), c.after) << c.before;
        EXPECT_EQ(lost, c.lost) << c.before;
    }
}

// A branch whose link becomes 0 is switched off as the editor does it: its VERZJA or
// VERZNEIN false, and with both branches off JAOK and NEINOK true. The same on a work area's
// record and on a record's bytes.
struct BranchCase {
    const char* name;
    double nvja, nvnein;        // before; record 2 of 3 is dropped
    bool verzja, verznein, ok;  // afterwards; ok: JAOK and NEINOK
};

const BranchCase kBranches[] = {
    {"yes link lost", 2, 3, false, true, false},
    {"no link lost", 3, 2, true, false, false},
    {"both lost", 2, 9, false, false, true},
    {"none lost", 1, 3, true, true, false},
};

TEST_F(KbLinks, ABranchWhoseLinkBecomesZeroIsSwitchedOff) {
    dbf::Renumbering left;
    left.drop(2);
    frame::NewNumber to = frame::renumbered(0, 3, left);
    for (bool onBytes : {false, true}) {
        for (const BranchCase& c : kBranches) {
            SCOPED_TRACE(std::string(c.name) + (onBytes ? " on bytes" : " in the area"));
            for (const char* f : {"VERZJA", "VERZNEIN"}) fieldput(rt, f, Value(true));
            for (const char* f : {"JAOK", "NEINOK"}) fieldput(rt, f, Value(false));
            fieldput(rt, "NVJA", Value(c.nvja));
            fieldput(rt, "NVNEIN", Value(c.nvnein));
            std::function<bool(const char*)> flag = [&](const char* f) {
                return fieldget(rt, f).logical();
            };
            dbcommit(rt);
            dbf::Table t(rt.files, "kb.dbf", true);
            std::vector<char> record(t.recordLength());
            if (onBytes) {
                t.readRecord(1, record.data());
                frame::KbLinks(t.fields()).relink(record.data(), to);
                flag = [&](const char* f) {
                    return dbf::logicalTrue(
                        record[size_t(t.fields()[size_t(t.fieldIndex(f))].offset)]);
                };
            } else {
                frame::mapRecordLinks(rt, to);
            }
            EXPECT_EQ(flag("VERZJA"), c.verzja);
            EXPECT_EQ(flag("VERZNEIN"), c.verznein);
            EXPECT_EQ(flag("JAOK"), c.ok);
            EXPECT_EQ(flag("NEINOK"), c.ok);
        }
    }
}

}  // namespace

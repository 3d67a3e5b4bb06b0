// Scenario tests of the work areas on real files in a temporary directory. Every test checks
// the work-area invariants after its steps.
#include "platform/workarea.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using tabletest::expectedText;

namespace {

// Fixture shared by every test here: a quiet runtime set up with the program's settings, a few
// helpers over it, and a counter for the error block that countErrors installs.
class WorkArea : public support::InWorkDir {
  protected:
    support::QuietRuntime rt;
    void SetUp() override { tabletest::programSettings(rt); }
    // checkInvariants gives an empty string while every rule of the work areas holds, so a failure
    // prints the broken rule as the difference.
    void ok() { EXPECT_EQ(rt.areas.checkInvariants(), ""); }
    // Record numbers visited from the top to EOF.
    std::vector<long> walk() {
        std::vector<long> out;
        // Moves with dbgotop and dbskip, so the list shows what navigation shows: hidden deleted
        // records, a filter and an index all change it. The pointer is left at EOF, which later
        // checks rely on, such as recno 6 after walking five records.
        for (dbgotop(rt); !eof(rt); dbskip(rt)) out.push_back(recno(rt));
        return out;
    }
    int errorsRaised = 0;
    // Errors are counted and skipped with their default result.
    void countErrors() {
        rt.err.errorblock([this](ErrorInfo&) {
            // Counts every error raised while this block is installed, so a test can compare the
            // count with the number of failing calls it makes.
            ++errorsRaised;
            // Answering false instead of true (which asks for a retry, as
            // RetryAfterAMissingTableOpensItAgain shows) ends the failed operation with its
            // default result instead of a throw.
            return Value(false);
        });
    }
};

TEST_F(WorkArea, OpenPutsPointerOnFirstRecordWithDefaultAlias) {
    tabletest::makeKb(rt, 3);
    // Moving to the bottom first shows that the open below resets the pointer instead of keeping
    // the old position.
    dbgobottom(rt);
    // With false the table is reopened in the current area. The alias is the file name without its
    // extension, upper-cased, whatever case the name was given in.
    dbusearea(rt, false, "kb.DBF");
    EXPECT_EQ(recno(rt), 1);
    EXPECT_EQ(alias(rt), "KB");
    EXPECT_EQ(reccount(rt), 3);
    // With true the table opens again in the next free area, 2, under the alias "other", and that
    // area becomes the current one.
    dbusearea(rt, true, "kb", "other");
    EXPECT_EQ(select(rt), 2);
    EXPECT_EQ(select(rt, "other"), 2);
    EXPECT_EQ(select(rt, "kb"), 1);
    // With a name, select gives the area holding that alias, or 0 if no area holds it. Without a
    // name it gives the current area.
    EXPECT_EQ(select(rt, "none"), 0);
    ok();
}

TEST_F(WorkArea, UnopenableTableLeavesAreaEmptyAndLaterOperationsFail) {
    tabletest::makeKb(rt, 2);
    // With openErrorReport off, the failed open raises nothing here; the area simply stays unused,
    // as the checks below show.
    dbusearea(rt, false, "missing");
    EXPECT_FALSE(used(rt));
    EXPECT_TRUE(eof(rt));
    EXPECT_EQ(recno(rt), 0);
    EXPECT_EQ(reccount(rt), 0);
    // With no error block of the test's own installed, operations that need a table throw
    // ErrorException on the empty area.
    EXPECT_THROW(dbskip(rt), ErrorException);
    EXPECT_THROW(fieldget(rt, "NR"), ErrorException);
    EXPECT_THROW(dbpack(rt), ErrorException);
    rt.set.openErrorReport = true;
    try {
        // The same open now throws. The reported file name is the given name in lower case with
        // .dbf added.
        dbusearea(rt, false, "missing");
        FAIL();
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.info().gencode, eg::Open);
        EXPECT_EQ(e.info().filename, "missing.dbf");
    }
    ok();
}

// An operation on an area whose table was missing at its open, repeated after the error once
// the file is back, works on the table (by the area or by its alias); skipped, the area stays
// empty and the operation has no effect.
TEST_F(WorkArea, RetryAfterAMissingTableOpensItAgain) {
    tabletest::makeKb(rt, 2);
    // Closing first lets the file be renamed away while no area holds it.
    dbclosearea(rt);
    ASSERT_EQ(std::rename("kb.dbf", "kb.away"), 0);
    bool putBack = false;
    int calls = 0;
    // Every call must be about kb.dbf. The answer is putBack: false skips the operation, and true,
    // after the file has been moved back, asks for it to be repeated.
    rt.err.errorblock([&](ErrorInfo& e) {
        ++calls;
        EXPECT_EQ(e.filename, "kb.dbf");
        if (putBack) {
            EXPECT_EQ(std::rename("kb.away", "kb.dbf"), 0);
        }
        return Value(putBack);
    });
    dbusearea(rt, false, "KB", "wb");
    dbgobottom(rt);  // skipped
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(used(rt));
    putBack = true;
    // Now the block puts the file back and answers true. The repeated operation opens the table
    // under the alias given at the failed open and goes to its bottom, record 2 of 2.
    dbgobottom(rt);
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(used(rt));
    EXPECT_EQ(recno(rt), 2);
    EXPECT_EQ(alias(rt), "WB");
    ok();
    dbclosearea(rt);
    // The block moved the file back, so it is moved away again to repeat the case through an
    // alias, from another area.
    ASSERT_EQ(std::rename("kb.dbf", "kb.away"), 0);
    dbusearea(rt, false, "KB", "wb");
    dbselectarea(rt, 2);
    // Reading through the alias while area 2 is current raises the third error. The retry opens
    // area 1's table and reads NR of its record 1.
    EXPECT_EQ(alias_field(rt, "wb", "NR"), Value(1));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(select(rt, "wb"), 1);
    ok();
}

// A table without the code-page mark (as other tools write it) is read as before; every
// rewrite of it (pack, zap, copy) writes the mark of code page 850.
TEST_F(WorkArea, RewrittenTablesCarryTheCodePageMark) {
    tabletest::makeKb(rt, 3);
    dbclosearea(rt);
    std::string bytes = slurp("kb.dbf");
    ASSERT_EQ(bytes[29], 0x02) << "a created table carries the mark";
    // Clearing this header byte leaves the table as such a tool writes it; the read below must
    // work without the mark.
    bytes[29] = 0;
    support::spit("kb.dbf", bytes);
    dbusearea(rt, false, "KB");
    // NAME is a ten-wide character field, so values come back padded with spaces.
    EXPECT_EQ(fieldget(rt, "NAME"), Value("name1     "));
    dbgoto(rt, 2);
    dbdelete(rt);
    // Packing away the deleted record 2 rewrites kb.dbf, which is one of the rewrites that must
    // write the mark again.
    dbpack(rt);
    EXPECT_EQ(reccount(rt), 2);
    dbcopy(rt, "kb2");
    dbclosearea(rt);
    EXPECT_EQ(slurp("kb.dbf")[29], 0x02);
    EXPECT_EQ(slurp("kb2.dbf")[29], 0x02);
    ok();
}

TEST_F(WorkArea, TenAreasHoldTablesAtOnce) {
    tabletest::makeKb(rt, 2);
    // Only the first open reuses area 1, which makeKb left holding kb. The other nine take new
    // areas 2 to 10, under the aliases k2 to k10.
    for (int i = 1; i <= 10; ++i) dbusearea(rt, i > 1, "kb", "k" + std::to_string(i));
    EXPECT_EQ(select(rt), 10);
    EXPECT_EQ(select(rt, "k1"), 1);
    // alias_field reads another area's field without selecting that area. Each area opened on
    // record 1, whose NAME is name1.
    EXPECT_EQ(alias_field(rt, "k7", "NAME").str(), "name1     ");
    ok();
}

TEST_F(WorkArea, QuitClosesTablesAndEndsWithTheExitCode) {
    tabletest::makeKb(rt, 2);
    dbgoto(rt, 2);
    fieldput(rt, "NAME", Value("changed"));  // pending, not yet committed
    // The error level set here becomes the exit code that quit carries in its exception.
    rt.err.errorlevel(3);
    try {
        // quit ends by throwing instead of returning, so reaching FAIL means it did not quit.
        quit(rt);
        FAIL();
    } catch (const QuitException& q) {
        EXPECT_EQ(q.code, 3);
    }
    EXPECT_FALSE(used(rt));
    // Reopening shows that the pending change was written when quit closed the table. It is padded
    // to the field's width of 10.
    dbusearea(rt, false, "kb");
    dbgoto(rt, 2);
    EXPECT_EQ(fieldget(rt, "NAME").str(), "changed   ");
    ok();
}

TEST_F(WorkArea, ErrorCallbackDefaultSkipsTheOperation) {
    countErrors();
    // No table is open, so dbskip raises the first counted error and fieldget the second. The
    // skipped fieldget yields an empty Value.
    dbskip(rt);
    EXPECT_EQ(fieldget(rt, "NR"), Value());
    EXPECT_EQ(errorsRaised, 2);
}

TEST_F(WorkArea, NavigationHidesDeletedRecordsAndCountsThem) {
    tabletest::makeKb(rt, 5);
    for (long r : {2, 4}) {
        dbgoto(rt, r);
        dbdelete(rt);
    }
    // The deleted records 2 and 4 are left out of the walk, but reccount and lastrec still count
    // all five.
    EXPECT_EQ(walk(), (std::vector<long>{1, 3, 5}));
    EXPECT_EQ(reccount(rt), 5);
    EXPECT_EQ(lastrec(rt), 5);
    // walk left the pointer at EOF, which is record lastrec + 1.
    EXPECT_EQ(recno(rt), 6);
    // Skipping back from EOF lands on the last visible record, 5.
    dbskip(rt, -1);
    EXPECT_EQ(recno(rt), 5);
    dbgotop(rt);
    // Skipping back from the first record sets bof and stays on record 1 instead of going to 0.
    dbskip(rt, -1);
    EXPECT_TRUE(bof(rt));
    EXPECT_EQ(recno(rt), 1);
    dbgoto(rt, 4);  // goto lands on a deleted record
    EXPECT_TRUE(deleted(rt));
    // From the deleted record 4, the first step reaches record 5 and the second runs past the end,
    // because no visible record follows.
    dbskip(rt, 2);
    EXPECT_TRUE(eof(rt));
    // Showing deleted records puts 2 and 4 back into the walk.
    rt.set.deletedHidden = false;
    EXPECT_EQ(walk(), (std::vector<long>{1, 2, 3, 4, 5}));
    dbgoto(rt, 2);
    dbrecall(rt);
    rt.set.deletedHidden = true;
    // Record 2 was recalled while it was shown, so hiding deleted records again hides only record
    // 4.
    EXPECT_EQ(walk(), (std::vector<long>{1, 2, 3, 5}));
    ok();
}

TEST_F(WorkArea, EmptyTableHasEofAndBof) {
    tabletest::makeKb(rt, 0);
    // With no records the pointer is on record 1, which is lastrec + 1, so the area is at EOF and
    // at BOF at once.
    EXPECT_TRUE(eof(rt));
    EXPECT_TRUE(bof(rt));
    EXPECT_EQ(recno(rt), 1);
    // Neither movement throws on the empty table, and the pointer stays at EOF.
    dbskip(rt);
    dbgobottom(rt);
    EXPECT_TRUE(eof(rt));
    ok();
}

TEST_F(WorkArea, FieldsByNameAliasPositionAndFieldAccess) {
    tabletest::makeKb(rt, 3);
    dbgoto(rt, 2);
    // Field names are matched without regard to case. NR is numeric and, in the table makeKb
    // writes, equals the record number.
    EXPECT_EQ(fieldget(rt, "nr"), Value(2.0));
    // A field name may carry an alias prefix with ->.
    EXPECT_EQ(fieldget(rt, "KB->NAME"), Value("name2     "));
    // Fields can be named by position: 5 is TEXT, as fieldpos reports below.
    EXPECT_EQ(fieldget(rt, 5), Value(expectedText(2)));
    EXPECT_EQ(alias_field(rt, "kb", "OK"), Value(true));
    dbselectarea(rt, 2);
    // Writing through the alias reaches area 1's table while area 2 is current.
    alias_field(rt, "KB", "NAME", Value("via alias"));
    Value v;
    char type = 0;
    ASSERT_TRUE(rt.fields->getField("kb", "NAME", v, type));
    // The stored value is padded to the ten-wide field, and the type letter is C.
    EXPECT_EQ(v, Value("via alias "));
    EXPECT_EQ(type, 'C');
    EXPECT_FALSE(rt.fields->getField("", "NAME", v, type));  // area 2 is empty
    // The alias lookup ignores case.
    EXPECT_TRUE(rt.fields->hasAlias("Kb"));
    dbselectarea(rt, "kb");
    // putField reports an unknown field by returning false, where fieldget and fieldput throw.
    EXPECT_TRUE(rt.fields->putField("", "NR", Value(99.0)));
    EXPECT_FALSE(rt.fields->putField("", "NOPE", Value(1.0)));
    EXPECT_EQ(fieldget(rt, "NR"), Value(99.0));
    EXPECT_EQ(fcount(rt), 5);
    EXPECT_EQ(fieldname(rt, 2), "NAME");
    EXPECT_EQ(fieldpos(rt, "text"), 5);
    EXPECT_EQ(fieldtype(rt, 1), 'N');
    EXPECT_EQ(fieldlen(rt, 2), 10);
    EXPECT_EQ(fielddec(rt, 1), 0);
    EXPECT_THROW(fieldget(rt, "NOPE"), ErrorException);
    // A character value written to the numeric NR is refused with an error.
    EXPECT_THROW(fieldput(rt, "NR", Value("text")), ErrorException);
    ok();
}

TEST_F(WorkArea, PhantomRecordReadsBlankAndTakesNoValues) {
    tabletest::makeKb(rt, 1);
    // Record 7 lies past the end of the one-record table, so the pointer is on the phantom record
    // at EOF.
    dbgoto(rt, 7);
    EXPECT_TRUE(eof(rt));
    // The phantom record reads each field as blank for its type: 0 for a number, ten spaces for
    // NAME and an empty text for the memo.
    EXPECT_EQ(fieldget(rt, "NR"), Value(0.0));
    EXPECT_EQ(fieldget(rt, "NAME"), Value(std::string(10, ' ')));
    EXPECT_EQ(fieldget(rt, "TEXT"), Value(""));
    // A write to the phantom record appends nothing, so the count stays at 1.
    fieldput(rt, "NR", Value(5.0));
    EXPECT_EQ(reccount(rt), 1);
    ok();
}

TEST_F(WorkArea, ChangesSurviveReopening) {
    tabletest::makeKb(rt, 4);
    dbgoto(rt, 3);
    fieldput(rt, "TEXT", Value("changed"));
    fieldput(rt, "TAG", Value(Date{2460000}));
    // Closing the area writes the changes, so the reopen below reads them from the files.
    dbclosearea(rt);
    dbusearea(rt, false, "kb");
    dbgoto(rt, 3);
    EXPECT_EQ(fieldget(rt, "TEXT"), Value("changed"));
    EXPECT_EQ(fieldget(rt, "TAG"), Value(Date{2460000}));
    // The other records keep the texts makeKb gave them, so the memo write for record 3 left every
    // other text alone.
    for (int i : {1, 2, 4}) {
        dbgoto(rt, i);
        EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(i))) << i;
    }
    ok();
}

TEST_F(WorkArea, FilterLocateAndEval) {
    tabletest::makeKb(rt, 6);
    dbsetfilter(
        rt, [&] { return fieldget(rt, "OK").logical(); }, "OK");
    EXPECT_EQ(dbfilter(rt), "OK");
    EXPECT_EQ(walk(), (std::vector<long>{2, 4, 6}));
    // dblocate searches from the top through visible records only. Record 4, with NR 4, is the
    // first visible record whose NR is above 3.
    dblocate(rt, [&] { return fieldget(rt, "NR").number() > 3; });
    EXPECT_TRUE(found(rt));
    EXPECT_EQ(recno(rt), 4);
    dblocate(rt, [&] { return fieldget(rt, "NR").number() == 3; });  // hidden by the filter
    EXPECT_FALSE(found(rt));
    // A failed locate leaves the pointer at EOF.
    EXPECT_TRUE(eof(rt));
    dbclearfilter(rt);
    EXPECT_EQ(dbfilter(rt), "");
    dbgoto(rt, 5);
    dbdelete(rt);
    int calls = 0;
    // dbeval visits each visible record from the top: six records less the deleted record 5 makes
    // five calls, and it ends at EOF.
    dbeval(rt, [&] {
        ++calls;
        fieldput(rt, "NR", Value(100.0));
    });
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(eof(rt));
    dbgoto(rt, 5);
    EXPECT_EQ(fieldget(rt, "NR"), Value(5.0));  // deleted: not evaluated
    dbgoto(rt, 6);
    EXPECT_EQ(fieldget(rt, "NR"), Value(100.0));
    ok();
}

TEST_F(WorkArea, PackRemovesDeletedRecordsAndKeepsTexts) {
    tabletest::makeKb(rt, 6);
    for (long r : {1, 4}) {
        dbgoto(rt, r);
        dbdelete(rt);
    }
    // The pack removes records 1 and 4 and renumbers the rest: the old records 2, 3, 5 and 6
    // become 1 to 4, and the pointer ends on the first.
    dbpack(rt);
    EXPECT_EQ(reccount(rt), 4);
    EXPECT_EQ(recno(rt), 1);
    std::vector<int> left = {2, 3, 5, 6};
    for (size_t i = 0; i < left.size(); ++i) {
        dbgoto(rt, long(i + 1));
        EXPECT_EQ(fieldget(rt, "NR"), Value(double(left[i])));
        // Each memo text moves with its record.
        EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(left[i])));
        EXPECT_FALSE(deleted(rt));
    }
    // No file kb.dbf.tvtmp may be left once the pack has finished.
    EXPECT_FALSE(std::filesystem::exists("kb.dbf.tvtmp"));
    ok();
}

// The rewrite relinks each record as it writes it: with records deleted at the start, in the
// middle and at the end, every record kept holds the new number of the record it named (0
// for one left out) and its own text. NR of record i names record i + 1 (the last the first).
TEST_F(WorkArea, RewriteGivesEachKeptRecordTheNewNumbersOfItsLinks) {
    // Each case lists the records deleted before the rewrite: some at the start, one in the
    // middle, some at the end, one at each of the three places, and none.
    const std::vector<std::vector<uint32_t>> cases = {{1, 2}, {5}, {8, 9}, {1, 5, 9}, {}};
    // The relink reads the old record number stored in NR, the first field, from the record's
    // bytes. It then writes back the number the renumbering gives that record.
    Relink relink = [](const std::vector<dbf::Field>& fields, char* record,
                       const dbf::Renumbering& map) {
        const dbf::Field& nr = fields[0];
        uint32_t old = uint32_t(dbf::decode(nr, record + nr.offset).number());
        dbf::encode(nr, Value(double(map.newNumber(old))), record + nr.offset, {});
    };
    for (const auto& gone : cases) {
        SCOPED_TRACE(::testing::PrintToString(gone));
        // Closes the previous case's NEW and kb so that makeKb can write the table afresh.
        dbcloseall(rt);
        tabletest::makeKb(rt, 9);
        for (long r = 1; r <= 9; ++r) {
            dbgoto(rt, r);
            fieldput(rt, "NR", Value(double(r % 9 + 1)));
        }
        for (uint32_t r : gone) {
            dbgoto(rt, long(r));
            dbdelete(rt);
        }
        ASSERT_TRUE(dbrewrite(rt, "NEW", relink));
        // The expected renumbering: a deleted record maps to 0, and any other record drops by the
        // number of deleted records before it. With {1, 5, 9} deleted, record 6 becomes 6 - 2 = 4.
        auto newNumber = [&](uint32_t old) {
            if (std::find(gone.begin(), gone.end(), old) != gone.end()) return 0L;
            return long(old) - long(std::count_if(gone.begin(), gone.end(),
                                                  [&](uint32_t g) { return g < old; }));
        };
        // NEW opens in another area, while kb stays open in area 1.
        dbusearea(rt, true, "NEW");
        EXPECT_EQ(reccount(rt), long(9 - gone.size()));
        for (uint32_t old = 1, now = 1; old <= 9; ++old) {
            if (newNumber(old) == 0) continue;
            dbgoto(rt, long(now++));
            // Kept record old names record old % 9 + 1, so its NR must be that record's new
            // number. With {5} deleted, record 4 names 5 and holds 0, and record 6 names 7 and
            // holds 6.
            EXPECT_EQ(fieldget(rt, "NR"), Value(double(newNumber(old % 9 + 1)))) << old;
            EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(int(old)))) << old;
        }
        dbcloseall(rt);
        ok();
    }
}

TEST_F(WorkArea, ZapEmptiesTableAndMemoFile) {
    tabletest::makeKb(rt, 5);
    // Zap removes every record and cuts the memo file back to 512 bytes.
    dbzap(rt);
    EXPECT_EQ(reccount(rt), 0);
    EXPECT_TRUE(eof(rt));
    EXPECT_EQ(slurp("kb.dbt").size(), 512u);
    // The emptied table still takes new records and memo texts.
    dbappend(rt);
    fieldput(rt, "TEXT", Value("new"));
    EXPECT_EQ(fieldget(rt, "TEXT"), Value("new"));
    ok();
}

// Only the last record goes; the others keep their numbers, bytes and deleted marks, and the
// pointer is on the first visible record.
TEST_F(WorkArea, DropLastRemovesOnlyTheLastRecord) {
    tabletest::makeKb(rt, 3);
    dbgoto(rt, 2);
    dbdelete(rt);
    // Record 3 is dropped, and the deleted record 2 now ends the table.
    dbdroplast(rt);
    EXPECT_EQ(lastrec(rt), 2);
    // The pointer goes to record 1, the first visible record, since record 2 is deleted.
    EXPECT_EQ(recno(rt), 1);
    dbgoto(rt, 2);
    EXPECT_TRUE(deleted(rt));
    EXPECT_EQ(fieldget(rt, "NR"), Value(2));
    EXPECT_EQ(fieldget(rt, "TEXT"), Value(tabletest::expectedText(2)));
    // The appended record takes the number after the new last record: 3.
    dbappend(rt);
    EXPECT_EQ(recno(rt), 3);
    ok();
}

TEST_F(WorkArea, CopyWritesOnlyUsedTextsAndSkipsDeleted) {
    tabletest::makeKb(rt, 6);
    for (int i = 1; i <= 6; ++i) {  // replaced texts leave dead blocks in kb.dbt
        dbgoto(rt, i);
        fieldput(rt, "TEXT", Value(expectedText(i)));
    }
    dbgoto(rt, 2);
    dbdelete(rt);
    // The commit writes the changes before the copy reads the table.
    dbcommit(rt);
    dbcopy(rt, "COPY");
    EXPECT_EQ(recno(rt), 2);  // the pointer stays
    std::string dbt = slurp("copy.dbt");
    // Only the five texts that the copy's records use are written. The copy's memo file is
    // therefore under half the size of kb.dbt, which also holds the replaced texts.
    EXPECT_LT(dbt.size(), slurp("kb.dbt").size() / 2);
    dbusearea(rt, true, "copy");
    // The deleted record 2 is left out, so the copy has five records, numbered 1 to 5, holding NR
    // 1, 3, 4, 5 and 6.
    EXPECT_EQ(reccount(rt), 5);
    std::vector<int> kept = {1, 3, 4, 5, 6};
    for (size_t i = 0; i < kept.size(); ++i) {
        dbgoto(rt, long(i + 1));
        EXPECT_EQ(fieldget(rt, "NR"), Value(double(kept[i])));
        EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(kept[i])));
    }
    dbselectarea(rt, 1);
    dbcopy(rt, "COPY", {"NAME"});  // replaces the target, which area 2 has open
    // This count is area 1's own table, which the copy leaves at six records.
    EXPECT_EQ(reccount(rt), 6);
    ok();
}

// The copy takes the visible records in the area's order: deleted ones only while they are
// shown, a filter's and an index's choice and order too.
TEST_F(WorkArea, CopyTakesTheVisibleRecordsInOrder) {
    struct Case {
        const char* name;
        bool deletedHidden, filtered, indexed;
        std::vector<int> copied;  // NR of the copy's records
    } cases[] = {
        {"plain, deleted hidden", true, false, false, {1, 3, 5, 6}},
        {"plain, deleted shown", false, false, false, {1, 2, 3, 4, 5, 6}},
        {"filter", true, true, false, {1, 5}},
        {"index, descending names", true, false, true, {6, 5, 3, 1}},
        {"index, deleted shown", false, false, true, {6, 5, 4, 3, 2, 1}},
    };
    tabletest::makeKb(rt, 6);
    for (int r = 1; r <= 6; ++r) {  // names in the reverse order of the records
        dbgoto(rt, r);
        // Record r gets the name n(7 - r), so record 1 holds n6 and record 6 holds n1; records 2
        // and 4 are also deleted.
        fieldput(rt, "NAME", Value("n" + std::to_string(7 - r)));
        if (r == 2 || r == 4) dbdelete(rt);
    }
    dbcommit(rt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.set.deletedHidden = c.deletedHidden;
        dbselectarea(rt, 1);
        // Reopening KB in area 1 drops the previous case's filter and index, so each case starts
        // from the plain table.
        dbusearea(rt, false, "KB");
        // NR % 4 == 1 keeps NR 1 and NR 5. With deleted records hidden, that makes the copy {1,
        // 5}.
        if (c.filtered) dbsetfilter(rt, [&] { return int(fieldget(rt, "NR").number()) % 4 == 1; });
        // The index on NAME orders the names n1 to n6, which are records 6 down to 1.
        if (c.indexed) dbcreateindex(rt, "names", "NAME");
        dbcopy(rt, "COPY");
        dbselectarea(rt, 2);
        dbusearea(rt, false, "COPY");
        std::vector<int> nrs;
        for (dbgotop(rt); !eof(rt); dbskip(rt)) {
            nrs.push_back(int(fieldget(rt, "NR").number()));
            EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(nrs.back())));
        }
        EXPECT_EQ(nrs, c.copied);
        // Closing the copy lets the next case's dbcopy replace COPY.
        dbclosearea(rt);
    }
    ok();
}

TEST_F(WorkArea, CopyOntoItselfIsRefused) {
    tabletest::makeKb(rt, 2);
    // Copying onto the table the area has open throws, and the table keeps its two records.
    EXPECT_THROW(dbcopy(rt, "kb"), ErrorException);
    EXPECT_EQ(reccount(rt), 2);
    ok();
}

TEST_F(WorkArea, CopyStructureAndStructureExtendedCreate) {
    tabletest::makeKb(rt, 3);
    // A structure copy of kb, which has a memo field, creates a memo file as well.
    dbcopyst(rt, "empty");
    EXPECT_TRUE(std::filesystem::exists("empty.dbt"));
    // Copying only NR and NAME leaves out the memo field, so no memo file appears.
    dbcopyst(rt, "part", {"NR", "NAME"});
    EXPECT_FALSE(std::filesystem::exists("part.dbt"));
    dbusearea(rt, false, "part");
    EXPECT_EQ(reccount(rt), 0);
    EXPECT_EQ(fcount(rt), 2);

    // Created without a structure, the table gets the structure-extended layout. Its fields
    // describe fields: FIELD_NAME comes first, and FIELD_LEN is three wide.
    dbcreate(rt, "$temp$");
    dbusearea(rt, false, "$temp$");
    EXPECT_EQ(fieldname(rt, 1), "FIELD_NAME");
    EXPECT_EQ(fieldlen(rt, 3), 3);
    struct {
        const char* name;
        const char* type;
        int len;
    } defs[] = {{"VERZJA", "L", 1}, {"KBVNEIN", "C", 80}, {"EBENE", "N", 12}, {"FRAGE", "M", 10}};
    // Each appended record defines one field of the table built below, by its name, type and
    // length.
    for (const auto& d : defs) {
        dbappend(rt);
        fieldput(rt, "FIELD_NAME", Value(d.name));
        fieldput(rt, "FIELD_TYPE", Value(d.type));
        fieldput(rt, "FIELD_LEN", Value(d.len));
    }
    dbclosearea(rt);
    // NEWKB gets the four fields listed in $temp$ and no records. Its memo field FRAGE brings a
    // memo file with it.
    dbcreate(rt, "NEWKB", "$temp$");
    EXPECT_TRUE(std::filesystem::exists("newkb.dbt"));
    dbusearea(rt, false, "newkb");
    EXPECT_EQ(reccount(rt), 0);
    ASSERT_EQ(fcount(rt), 4);
    EXPECT_EQ(fieldname(rt, 2), "KBVNEIN");
    EXPECT_EQ(fieldtype(rt, 4), 'M');
    EXPECT_EQ(fieldlen(rt, 3), 12);
    // ferase answers 0 once the helper table has been removed.
    EXPECT_EQ(ferase(rt, "$temp$.dbf"), 0);
    ok();
}

TEST_F(WorkArea, AppendFromTakesFieldsOfTheSameName) {
    tabletest::makeKb(rt, 3);
    dbgoto(rt, 2);
    dbdelete(rt);
    dbcreate(
        rt, "other",
        std::vector<dbf::FieldDef>{{"NAME", 'C', 4, 0}, {"NR", 'C', 5, 0}, {"TEXT", 'M', 10, 0}});
    dbusearea(rt, true, "other");
    // Only kb's two undeleted records, 1 and 3, are appended, so record 2 of other comes from kb's
    // record 3.
    dbapp(rt, "kb");
    EXPECT_EQ(reccount(rt), 2);
    dbgoto(rt, 2);
    EXPECT_EQ(fieldget(rt, "NAME"), Value("name"));  // cut to the target width
    EXPECT_EQ(fieldget(rt, "NR"), Value("     "));   // other type: not taken
    // The memo text is copied with its record.
    EXPECT_EQ(fieldget(rt, "TEXT"), Value(expectedText(3)));
    ok();
}

TEST_F(WorkArea, SortWithDescendingAndSecondKey) {
    dbcreate(rt, "fmt",
             std::vector<dbf::FieldDef>{
                 {"STATUS", 'N', 2, 0}, {"ZEILE", 'N', 3, 0}, {"SPALTE", 'N', 3, 0}});
    dbusearea(rt, false, "fmt");
    int rows[][3] = {{1, 5, 1}, {2, 9, 9}, {1, 2, 7}, {0, 1, 1}, {2, 1, 3}, {1, 2, 3}};
    for (auto& r : rows) {
        dbappend(rt);
        fieldput(rt, 1, Value(r[0]));
        fieldput(rt, 2, Value(r[1]));
        fieldput(rt, 3, Value(r[2]));
    }
    // "/D" sorts STATUS descending; ZEILE and SPALTE then sort ascending. The field names are
    // matched without regard to case.
    dbsort(rt, "temp", {"status /D", "zeile", "spalte"});
    dbusearea(rt, false, "temp");
    std::vector<std::vector<int>> got;
    for (dbgotop(rt); !eof(rt); dbskip(rt)) {
        got.push_back({int(fieldget(rt, 1).number()), int(fieldget(rt, 2).number()),
                       int(fieldget(rt, 3).number())});
    }
    // The STATUS 2 rows come first, with ZEILE 1 before 9. Among the STATUS 1 rows, ZEILE 2 comes
    // before 5, and of the two ZEILE 2 rows, SPALTE 3 comes before 7.
    std::vector<std::vector<int>> want = {{2, 1, 3}, {2, 9, 9}, {1, 2, 3},
                                          {1, 2, 7}, {1, 5, 1}, {0, 1, 1}};
    EXPECT_EQ(got, want);
    ok();
}

TEST_F(WorkArea, TwoAreasOnOneFileShareTheTable) {
    tabletest::makeKb(rt, 3);
    dbusearea(rt, true, "kb", "second");
    dbgoto(rt, 2);
    // The text is written through area 2 and read in area 1 with no commit in between.
    fieldput(rt, "TEXT", Value("seen by both"));
    dbselectarea(rt, 1);
    dbgoto(rt, 2);
    EXPECT_EQ(fieldget(rt, "TEXT"), Value("seen by both"));
    dbappend(rt);
    dbselectarea(rt, 2);
    // The record appended in area 1 is counted in area 2 too.
    EXPECT_EQ(reccount(rt), 4);
    ok();
}

TEST_F(WorkArea, IndexOrdersSeeksAndStaysCurrent) {
    dbcreate(rt, "druart.omb",
             std::vector<dbf::FieldDef>{{"P_NR", 'N', 3, 0}, {"P_FMT", 'C', 8, 0}});
    dbusearea(rt, false, "DRUART.OMB");
    for (int nr : {30, 10, 20, 10}) {
        dbappend(rt);
        fieldput(rt, "P_NR", Value(nr));
        fieldput(rt, "P_FMT", Value("F" + std::to_string(nr)));
    }
    // The index file takes the tag name in lower case with the extension .idx.
    dbcreateindex(rt, "P_NR", "P_NR");
    EXPECT_TRUE(std::filesystem::exists("p_nr.idx"));
    // The keys 30, 10, 20, 10 in records 1 to 4 give the order 10, 10, 20, 30. The two keys of 10
    // keep record order, 2 before 4.
    EXPECT_EQ(walk(), (std::vector<long>{2, 4, 3, 1}));
    dbseek(rt, Value(10));
    EXPECT_TRUE(found(rt));
    EXPECT_EQ(recno(rt), 2);
    // With no exact key in the index, the seek fails and leaves the pointer at EOF.
    dbseek(rt, Value(15));
    EXPECT_FALSE(found(rt));
    EXPECT_TRUE(eof(rt));
    dbgoto(rt, 2);
    dbdelete(rt);
    dbseek(rt, Value(10));
    EXPECT_EQ(recno(rt), 4);  // the first visible match
    dbappend(rt);
    fieldput(rt, "P_NR", Value(5));
    dbgoto(rt, 1);
    // The index follows both the appended key 5 and the change of record 1 to 15. The order
    // becomes 5 (record 5), 10 (record 4, since 2 is deleted), 15 (record 1) and 20 (record 3).
    fieldput(rt, "P_NR", Value(15));
    EXPECT_EQ(walk(), (std::vector<long>{5, 4, 1, 3}));
    // indexcheck answers 0 for an index that matches the table.
    EXPECT_EQ(indexcheck(rt, 1), 0);
    ok();
    // The pack removes record 2 and renumbers, so the old records 3, 4 and 5 become 2, 3 and 4.
    // The key order 5, 10, 15, 20 is then records 4, 3, 1, 2.
    dbpack(rt);
    EXPECT_EQ(walk(), (std::vector<long>{4, 3, 1, 2}));
    EXPECT_EQ(indexcheck(rt, 1), 0);
    ok();
    dbclosearea(rt);
    dbusearea(rt, false, "druart.omb");
    // After the reopen, every index is detached, and only dbsetindex attaches p_nr again.
    ordlistclear(rt);
    dbsetindex(rt, "p_nr");
    EXPECT_EQ(indexcheck(rt, 1), 0);
    EXPECT_EQ(walk(), (std::vector<long>{4, 3, 1, 2}));
    dbclearindex(rt);
    // indexcheck answers 1 when no index is set.
    EXPECT_EQ(indexcheck(rt, 1), 1);
    EXPECT_EQ(walk(), (std::vector<long>{1, 2, 3, 4}));  // record order again
    // A seek needs an index.
    EXPECT_THROW(dbseek(rt, Value(10)), ErrorException);
    ok();
}

TEST_F(WorkArea, IndexCheckReportsMissingDamagedAndStale) {
    dbcreate(rt, "druart.omb", std::vector<dbf::FieldDef>{{"P_NR", 'N', 3, 0}});
    dbusearea(rt, false, "druart.omb");
    for (int nr : {3, 1, 2}) {
        dbappend(rt);
        fieldput(rt, 1, Value(nr));
    }
    dbcreateindex(rt, "p_nr", "P_NR");
    dbclosearea(rt);
    std::string good = slurp("p_nr.idx");
    // Each case starts from the sound index file and then changes it. indexcheck must answer 1 for
    // a missing file, 2 for damaged or cut bytes, and 3 for an index the table no longer matches.
    struct Case {
        const char* what;
        std::function<void()> change;
        int expect;
    } cases[] = {
        {"sound", [] {}, 0},
        {"missing", [] { std::filesystem::remove("p_nr.idx"); }, 1},
        {"damaged byte",
         [&] {
             std::string b = good;
             b[50] ^= 1;
             support::spit("p_nr.idx", b);
         },
         2},
        {"truncated", [&] { support::spit("p_nr.idx", good.substr(0, 30)); }, 2},
        {"stale",
         [&] {
             // The table changes while the index is not attached, which leaves the index behind
             // the table.
             dbusearea(rt, false, "druart.omb");
             dbgoto(rt, 1);
             fieldput(rt, 1, Value(9));
             dbclosearea(rt);
         },
         3},
    };
    for (const auto& c : cases) {
        support::spit("p_nr.idx", good);
        c.change();
        dbusearea(rt, false, "druart.omb");
        // The name is given in upper case and with another extension, yet the sound case still
        // finds p_nr.idx.
        dbsetindex(rt, "P_NR.NTX");
        EXPECT_EQ(indexcheck(rt, 1), c.expect) << c.what;
        EXPECT_EQ(walk().size(), 3u) << c.what;  // an unusable index is not used for order
        if (c.expect != 0) {
            EXPECT_THROW(dbseek(rt, Value(1)), ErrorException) << c.what;
        }
        ok();
        dbclosearea(rt);
    }
    dbusearea(rt, false, "druart.omb");
    EXPECT_EQ(indexcheck(rt, 1), 1);  // no index set
    // With openErrorReport set, attaching a missing index throws instead of leaving the area
    // without an index.
    rt.set.openErrorReport = true;
    std::filesystem::remove("p_nr.idx");
    EXPECT_THROW(dbsetindex(rt, "p_nr"), ErrorException);
}

TEST_F(WorkArea, CharacterIndexSeeksByLeadingText) {
    tabletest::makeKb(rt, 12);
    dbcreateindex(rt, "names", "NAME");
    // Keys are padded to the field's width, so "name1     " sorts before name10 to name12, and a
    // seek for name1 finds record 1.
    dbseek(rt, Value("name1"));
    EXPECT_EQ(recno(rt), 1);
    dbseek(rt, Value("name11"));
    EXPECT_EQ(recno(rt), 11);
    dbseek(rt, Value("name2"));
    EXPECT_EQ(recno(rt), 2);
    dbseek(rt, Value("x"));
    EXPECT_FALSE(found(rt));
    // A numeric key cannot be sought in a character index.
    EXPECT_THROW(dbseek(rt, Value(1)), ErrorException);
    ok();
}

TEST_F(WorkArea, WrongValuesLeaveTheTableWritable) {
    tabletest::makeKb(rt, 1);
    countErrors();
    fieldput(rt, "NR", Value(123456.0));  // too wide for N5
    fieldput(rt, "NR", Value(7.0));
    // Only the too-wide value raised an error; the write after it succeeded.
    EXPECT_EQ(errorsRaised, 1);
    EXPECT_EQ(fieldget(rt, "NR"), Value(7.0));
    ok();
}

TEST_F(WorkArea, CommitWritesHeaderCountAndEndByte) {
    tabletest::makeKb(rt, 2);
    dbappend(rt);
    dbcommitall(rt);
    std::string d = slurp("kb.dbf");
    // Byte 4 of the dBASE header holds the record count: two records plus the appended one make 3.
    // The file ends with the 1A end-of-file byte.
    EXPECT_EQ(d[4], 3);
    EXPECT_EQ(d.back(), '\x1A');
    dbcloseall(rt);
    // After all areas are closed, the first area is current and unused.
    EXPECT_EQ(select(rt), 1);
    EXPECT_FALSE(used(rt));
    ok();
}

}  // namespace

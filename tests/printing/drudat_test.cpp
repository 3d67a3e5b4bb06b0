// Tests of the print-manager menus: the menu screens, the printer setup browsed in record
// order with its index kept current, the choice of a format table by record number, the
// re-sort of a format table after its browse, and the driver library in area 8.
#include "printing/drudat.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/files.h"
#include "platform/funcs.h"
#include "printing/drdat.h"
#include "tests/printing/prman_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using platform::Value;

double num(const Value& v) { return v.isNumber() ? v.number() : -1; }

class Menus : public prman_test::PrmanTest {
  protected:
    void setFormatName(long recno, const std::string& name) {
        select(7);
        platform::dbgoto(*rt, recno);
        platform::fieldput(*rt, "P_FMT", Value(name));
        select(1);
    }
    // True when the records of `file` stand in the order STATUS descending, ZEILE, SPALTE.
    bool printingOrder(const std::string& file) {
        std::vector<Value> st = column(file, "STATUS"), ze = column(file, "ZEILE"),
                           sp = column(file, "SPALTE");
        for (size_t i = 1; i < st.size(); ++i) {
            auto key = [&](size_t j) {
                return std::make_tuple(-num(st[j]), num(ze[j]), num(sp[j]));
            };
            if (key(i) < key(i - 1)) return false;
        }
        return true;
    }
};

TEST_F(Menus, PrintManagerMenuAndEsc) {
    ASSERT_TRUE(runUntilWait(printing::drudat, {}));
    EXPECT_NE(row(6).find(" > DRUCKMANAGER < "), std::string::npos) << row(6);
    EXPECT_EQ(row(10, 10, 18), "Druckereinrichtung");
    EXPECT_EQ(row(11, 10, 12), "Druckformate");
    EXPECT_EQ(row(12, 10, 14), "Druckertreiber");
    run(printing::drudat, {key::Esc});
    EXPECT_EQ(p->v.munter.get(), Value(0));
    EXPECT_EQ(platform::select(*rt), 1);
}

TEST_F(Menus, PrinterSetupIsBrowsedInRecordOrderWithoutItsIndex) {
    select(7);
    platform::dbgoto(*rt, 1);
    platform::fieldput(*rt, "P_NR", Value(9));  // last in key order, first in record order
    select(1);
    ASSERT_TRUE(runUntilWait(printing::drudat, {key::Enter}));
    EXPECT_NE(row(6).find("D R U C K E R E I N R I C H T U N G"), std::string::npos);
    EXPECT_EQ(row(10, 1, 13), "A-Gutachten m");
    EXPECT_EQ(platform::select(*rt), 7);
    EXPECT_EQ(platform::indexcheck(*rt, 1), 1) << "no index set during the browse";
}

// A key changed while the index was closed leaves the index file stale: the print manager
// opens it again and rebuilds it, so that the report printing finds the kinds by P_NR.
TEST_F(Menus, IndexOpenedAgainAndKeptCurrentAfterTheSetupBrowse) {
    select(7);
    platform::ordlistclear(*rt);
    platform::dbgoto(*rt, 1);
    platform::fieldput(*rt, "P_NR", Value(9));
    platform::dbsetindex(*rt, "p_nr");
    ASSERT_EQ(platform::indexcheck(*rt, 1), 3);
    select(1);
    run(printing::drudat, {key::Enter, key::Esc, key::Esc});
    EXPECT_EQ(platform::select(*rt), 1);
    select(7);
    EXPECT_EQ(platform::indexcheck(*rt, 1), 0);
    platform::dbseek(*rt, Value(9));
    EXPECT_TRUE(platform::found(*rt));
    EXPECT_EQ(platform::recno(*rt), 1);
    platform::dbgotop(*rt);
    EXPECT_EQ(platform::fieldget(*rt, "P_NR"), Value(2)) << "key order";
}

TEST_F(Menus, FormatMenuScreen) {
    ASSERT_TRUE(runUntilWait(printing::drudat, {key::Down, key::Enter}));
    EXPECT_NE(row(6).find(" > DRUCKFORMATE < "), std::string::npos) << row(6);
    EXPECT_EQ(row(10, 10, 15), "A-Gutachtenkopf");
    EXPECT_EQ(row(12, 10, 15), "C-Gutachtenkopf");
}

// Item n takes the format table of record number n, whatever P_NR it holds; a lower-case
// name with trailing blanks names the same table.
TEST_F(Menus, ItemTakesTheFormatTableOfItsRecordNumber) {
    select(7);
    platform::dbgoto(*rt, 2);
    platform::fieldput(*rt, "P_NR", Value(3));
    select(1);
    setFormatName(2, "gafmt   ");
    ASSERT_TRUE(runUntilWait(printing::drudat, {key::Down, key::Enter, key::Down, key::Enter}));
    EXPECT_EQ(p->v.mp_fmt.get(), Value("GAFMT"));
    EXPECT_NE(row(6).find(" > A - G U T A C H T E N K O P F < "), std::string::npos) << row(6);
    EXPECT_EQ(platform::select(*rt), 6);
}

TEST_F(Menus, MissingFormatTableGivesItsMessage) {
    struct Case {
        const char* name;
        const char* p_fmt;  // nullptr: record 3 removed from the setup
    } cases[] = {{"unknown name", "NOFMT"}, {"blank", ""}, {"no such record", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.p_fmt) {
            setFormatName(3, c.p_fmt);
        } else {
            select(7);
            platform::dbgoto(*rt, 3);
            platform::dbdelete(*rt);
            platform::dbpack(*rt);
            select(1);
        }
        ASSERT_TRUE(runUntilWait(printing::drudat,
                                 {key::Down, key::Enter, key::Down, key::Down, key::Enter}));
        EXPECT_NE(row(23).find("Formatdatei noch nicht implementiert!"), std::string::npos)
            << row(23);
        // Esc ends the message, the format menu shows again and Esc leaves both menus.
        run(printing::drudat, {key::Down, key::Enter, key::Down, key::Down, key::Enter, key::Esc,
                               key::Esc, key::Esc});
        EXPECT_EQ(term().pending(), 0u);
        EXPECT_EQ(p->v.mzunter.get(), Value(0));
        EXPECT_EQ(platform::select(*rt), 1);
    }
}

TEST_F(Menus, FormatTableResortedAfterItsBrowse) {
    // STATUS 1 -> 0 on the first line (ABSENDERFORMAT at ZEILE 0): it moves among the lines
    // that are not printed, before the one at ZEILE 14.
    run(printing::drudat, {key::Down, key::Enter, key::Down, key::Enter, '0', key::Enter, key::Esc,
                           key::Esc, key::Esc});
    EXPECT_EQ(p->v.mp_fmt.get(), Value("GBFMT"));
    EXPECT_TRUE(printingOrder("GBFMT.OMB"));
    std::vector<Value> feldtext = column("GBFMT.OMB", "FELDTEXT");
    ASSERT_EQ(feldtext.size(), 8u);
    EXPECT_EQ(platform::trim(feldtext[6].str()), "ABSENDERFORMAT");
    EXPECT_EQ(column("GBFMT.OMB", "STATUS")[7], Value(0));
    EXPECT_FALSE(platform::file(*rt, "temp.dbf"));
    EXPECT_EQ(platform::select(*rt), 1);
    select(6);
    EXPECT_FALSE(platform::used(*rt));
}

TEST_F(Menus, ResortRunsAlsoWhenNothingChanged) {
    select(9);
    platform::dbusearea(*rt, false, "GCFMT.OMB");
    platform::dbgoto(*rt, 1);
    platform::fieldput(*rt, "ZEILE", Value(99));
    platform::dbclosearea(*rt);
    select(1);
    ASSERT_FALSE(printingOrder("GCFMT.OMB"));
    std::vector<Value> texts = column("GCFMT.OMB", "FELDTEXT");
    run(printing::drdat, {key::Down, key::Down, key::Enter, key::Esc, key::Esc});
    EXPECT_TRUE(printingOrder("GCFMT.OMB"));
    std::vector<Value> after = column("GCFMT.OMB", "FELDTEXT");
    EXPECT_EQ(after.size(), texts.size());
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), texts.begin(), texts.end()));
    EXPECT_FALSE(platform::file(*rt, "temp.dbf"));
}

// A format name from the printer setup that leads out of the current directory is never
// opened or rewritten: it counts as a missing table.
TEST_F(Menus, FormatNameWithAPathCountsAsMissing) {
    std::filesystem::create_directory("sub");
    std::filesystem::copy_file("gbfmt.omb", "sub/gbfmt.omb");
    auto before = std::filesystem::last_write_time("sub/gbfmt.omb");
    setFormatName(2, "SUB/GBFMT");
    ASSERT_TRUE(runUntilWait(printing::drudat, {key::Down, key::Enter, key::Down, key::Enter}));
    EXPECT_NE(row(23).find("Formatdatei noch nicht implementiert!"), std::string::npos) << row(23);
    EXPECT_EQ(std::filesystem::last_write_time("sub/gbfmt.omb"), before);
}

// The re-sort works through a copy whose name no base or format table can have: a TEMP
// table the user keeps stays as it is.
TEST_F(Menus, ResortLeavesAUsersTempTableAlone) {
    std::filesystem::copy_file("gcfmt.omb", "temp.dbf");
    std::filesystem::copy_file("terv.dbt", "temp.dbt");
    auto size = std::filesystem::file_size("temp.dbf");
    run(printing::drdat, {key::Down, key::Down, key::Enter, key::Esc, key::Esc});
    EXPECT_TRUE(printingOrder("GCFMT.OMB"));
    ASSERT_TRUE(std::filesystem::exists("temp.dbf"));
    EXPECT_EQ(std::filesystem::file_size("temp.dbf"), size);
    EXPECT_TRUE(std::filesystem::exists("temp.dbt"));
    EXPECT_FALSE(std::filesystem::exists("drdat.neu.dbf"));
}

TEST_F(Menus, DriverLibraryInAreaEightWhileItIsBrowsed) {
    ASSERT_TRUE(runUntilWait(printing::drudat, {key::Down, key::Down, key::Enter}));
    EXPECT_NE(row(6).find(" > D R U C K E R T R E I B E R < "), std::string::npos) << row(6);
    EXPECT_EQ(row(8, 1, 11), "BEMERKUNGEN") << "the cursor's column P_BEM scrolled into view";
    EXPECT_EQ(row(10, 1, 11), "Reiner Text");
    EXPECT_EQ(platform::select(*rt), 8);
    run(printing::drudat, {key::Down, key::Down, key::Enter, key::Esc, key::Esc});
    EXPECT_EQ(term().pending(), 0u);
    EXPECT_EQ(p->v.munter.get(), Value(0));
    EXPECT_EQ(platform::select(*rt), 1);
    select(8);
    EXPECT_FALSE(platform::used(*rt));
}

// "Druckertreiber" with TREIBER.OMB missing: "Wiederholen", once the file is back, opens it
// and shows the browse; "Ignorieren" returns to the print-manager menu without further
// alerts (no complaint about the fields of a table that is not there).
TEST_F(Menus, AMissingDriverLibraryIsOpenedOnRetryAndIgnoringReturnsToTheMenu) {
    struct Case {
        const char* name;
        int choice;
        bool putBack;
        const char* title;
    } cases[] = {
        {"retry once the file is back", 'W', true, "D R U C K E R T R E I B E R"},
        {"ignore", 'I', false, " > DRUCKMANAGER < "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::rename("treiber.omb", "treiber.away");
        int alerts = 0;
        platform::ErrorHook::Block handler = rt->err.errorblock({});
        rt->err.errorblock([&, handler](platform::ErrorInfo& e) {
            ++alerts;
            if (c.putBack) fs::rename("treiber.away", "treiber.omb");
            return handler(e);
        });
        ASSERT_TRUE(runUntilWait(printing::drudat, {key::Down, key::Down, key::Enter, c.choice}));
        EXPECT_EQ(alerts, 1);
        EXPECT_NE(row(6).find(c.title), std::string::npos) << row(6);
        rt->err.errorblock(handler);
        if (!c.putBack) fs::rename("treiber.away", "treiber.omb");
        platform::dbselectarea(*rt, 8);
        platform::dbclosearea(*rt);
        select(1);
    }
}

}  // namespace

// Tests of kbfiles: dbf_la, dbf_ne, dbf_lo and ldbf in a copy of the delivered data, with
// TERV as the open base and STROM as a second base.
#include "knowledge/kbfiles.h"

#include <functional>

#include "tests/knowledge/kbfiles_fixture.h"

namespace kbfiles_test {
namespace {

using Proc = std::function<void(frame::Program&)>;

struct Named {
    const char* name;
    Proc proc;
};

const std::vector<Named> kProcedures = {
    {"dbf_la", knowledge::dbf_la},
    {"dbf_ne", [](frame::Program& p) { knowledge::dbf_ne(p, true); }},
    {"dbf_lo", knowledge::dbf_lo},
    {"ldbf", knowledge::ldbf},
};

class KbFiles : public InData {};

const std::string kNewHead = ">>>    Z  V  -  T  E  R  V  A  N    <<<";

TEST_F(KbFiles, LadenSwitchesRestoringTheMemoryFileAndSavingUdat) {
    long strom = records("STROM");
    text("strom");
    keys({key::Enter});
    knowledge::dbf_la(p);
    EXPECT_EQ(select(*rt), 1);
    EXPECT_EQ(alias(*rt), "STROM");
    EXPECT_EQ(lastrec(*rt), strom);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(cp850ToUtf8(p.v.d1kopf.get().str()), "Stromversorgung des Druckers");
    EXPECT_EQ(memText("udat.mem", "MFDATEI"), "STROM");
    EXPECT_EQ(alltrim(memText("udat.mem", "MFZEILE1")), "TERVAN-Beispielbüro");
    EXPECT_EQ(row(0), frame_test::blanks(80));
    EXPECT_EQ(row(23), frame_test::blanks(80));
    EXPECT_TRUE(shown("<F7>=Dateiliste"));
}

TEST_F(KbFiles, LadenPicksTheBaseWithF7) {
    keys({key::F7, key::Enter, key::Enter});  // the first table listed is strom.dbf
    knowledge::dbf_la(p);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(alias(*rt), "STROM");
}

TEST_F(KbFiles, LadenCreatesAMissingBaseOnlyAfterJ) {
    int tervFields = fcount(*rt);
    text("neu");
    keys({key::Enter, 'N', key::Esc});
    knowledge::dbf_la(p);
    EXPECT_TRUE(shown("NEU ist nicht vorhanden! Erstellen [JN] ?"));
    EXPECT_FALSE(exists("neu.dbf"));
    EXPECT_EQ(mfdatei(), "TERV");

    text("neu");
    keys({key::Enter, 'j'});
    knowledge::dbf_la(p);
    EXPECT_EQ(mfdatei(), "NEU");
    EXPECT_EQ(alias(*rt), "NEU");
    EXPECT_EQ(lastrec(*rt), 0);
    EXPECT_EQ(fcount(*rt), tervFields);
    EXPECT_TRUE(exists("neu.dbt"));
    EXPECT_EQ(memText("neu.mem", "D1KOPF"), kNewHead);
    EXPECT_EQ(memText("neu.mem", "D1AUTOR"), "");
    EXPECT_EQ(memText("udat.mem", "MFDATEI"), "NEU");
}

TEST_F(KbFiles, LadenWithoutTheMemoryFileRaisesTheOpenError) {
    rt->err.errorblock({});  // the raw error, without the program's handler
    datadir::fs::remove(dir_ / "strom.mem");
    text("strom");
    keys({key::Enter});
    try {
        knowledge::dbf_la(p);
        FAIL() << "no error raised";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.info().gencode, eg::Io);
    }
    EXPECT_EQ(memText("udat.mem", "MFDATEI"), "TERV");
}

TEST_F(KbFiles, EscOrAnEmptyNameChangesNothingAndDropsTypedAheadKeys) {
    auto before = files();
    for (int first : {int(key::Esc), int(key::Enter)})
        for (const auto& [name, proc] : kProcedures) {
            messages.clear();
            rt->kbd.stuff(std::vector<int>{first, 'x', 'y'});
            proc(p);
            EXPECT_FALSE(rt->kbd.hasTypeahead()) << name;
            EXPECT_EQ(row(0), frame_test::blanks(80)) << name;
            EXPECT_EQ(row(23), frame_test::blanks(80)) << name;
            EXPECT_EQ(mfdatei(), "TERV") << name;
        }
    EXPECT_EQ(files(), before);
}

TEST_F(KbFiles, TheOpenBaseIsRefusedInAnyCase) {
    long terv = records("TERV");
    auto before = files();
    for (const auto& [name, proc] : kProcedures) {
        messages.clear();
        text("terv");
        keys({key::Enter, key::Esc, key::Esc});
        proc(p);
        EXPECT_TRUE(shown("Zur Zeit in Bearbeitung! Weiter mit <ESC>.")) << name;
        EXPECT_EQ(mfdatei(), "TERV") << name;
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(records("TERV"), terv);
}

// Names that would reach files outside the current directory, or several files, name no
// base: "not there" in every procedure, and nothing is created, copied or deleted.
TEST_F(KbFiles, NamesWithAPathWildcardOrDotNameNoBase) {
    auto before = files();
    for (const char* typed : {"./STROM", "C:STROM", "STRO?", "*", ".\\STROM", "STROM.X"})
        for (const auto& [name, proc] : kProcedures) {
            messages.clear();
            text(typed);
            keys({key::Enter, key::Esc, key::Esc});
            proc(p);
            EXPECT_TRUE(shown(std::string(typed) + " ist nicht vorhanden! Weiter mit <ESC>."))
                << name << " " << typed;
            EXPECT_EQ(mfdatei(), "TERV") << name << " " << typed;
        }
    EXPECT_EQ(files(), before);
}

TEST_F(KbFiles, AMissingBaseIsNotThereForDeleteAndAppend) {
    for (const auto& [name, proc] : {kProcedures[2], kProcedures[3]}) {
        messages.clear();
        text("nix");
        keys({key::Enter, key::Esc, key::Esc});
        proc(p);
        EXPECT_TRUE(shown("NIX ist nicht vorhanden! Weiter mit <ESC>.")) << name;
    }
}

TEST_F(KbFiles, NeuCopiesStructureOrRecordsAndSwitches) {
    struct Case {
        bool mneu;
        long records;
        std::string head;
    };
    long terv = records("TERV");
    std::string tervHead = cp850ToUtf8(p.v.d1kopf.get().str());
    for (const Case& c : {Case{true, 0, kNewHead}, Case{false, terv, tervHead}}) {
        knowledge::switchBase(p, "TERV");
        text("kopie");
        keys({key::Enter});
        knowledge::dbf_ne(p, c.mneu);
        EXPECT_EQ(mfdatei(), "KOPIE") << c.mneu;
        EXPECT_EQ(alias(*rt), "KOPIE") << c.mneu;
        EXPECT_EQ(lastrec(*rt), c.records) << c.mneu;
        EXPECT_EQ(memText("kopie.mem", "D1KOPF"), c.head) << c.mneu;
        EXPECT_EQ(memText("udat.mem", "MFDATEI"), "KOPIE") << c.mneu;
        for (const char* f : {"kopie.dbf", "kopie.dbt"}) datadir::fs::remove(dir_ / f);
    }
}

TEST_F(KbFiles, NeuOverwritesAnExistingBaseOnlyAfterJ) {
    long strom = records("STROM"), terv = records("TERV");
    text("strom");
    keys({key::Enter, 'n', key::Esc});
    knowledge::dbf_ne(p, false);
    EXPECT_TRUE(shown("STROM ist bereits vorhanden! Überschreiben [JN] ?"));
    EXPECT_EQ(records("STROM"), strom);
    EXPECT_EQ(mfdatei(), "TERV");

    text("strom");
    keys({key::Enter, 'J'});
    knowledge::dbf_ne(p, false);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(lastrec(*rt), terv);
}

TEST_F(KbFiles, LoeschenDeletesAllFilesOfTheBaseOnlyAfterJ) {
    std::ofstream(dir_ / "strom.tbk") << "x";
    const std::vector<std::string> strom = {"strom.dbf", "strom.dbt", "strom.mem", "strom.tbk"};
    for (int answer : {int('n'), int(key::Esc)}) {
        text("strom");
        keys({key::Enter, answer});  // one character fills the field and ends the read
        knowledge::dbf_lo(p);
        for (const auto& f : strom) EXPECT_TRUE(exists(f)) << f;
    }
    EXPECT_TRUE(shown("LÖSCHEN  <J/N> ?"));
    text("strom");
    keys({key::Enter, 'j'});
    knowledge::dbf_lo(p);
    for (const auto& f : strom) EXPECT_FALSE(exists(f)) << f;
    EXPECT_TRUE(exists("terv.dbf"));
    EXPECT_EQ(row(23), frame_test::blanks(80));
}

TEST_F(KbFiles, LoeschenOfATableWithoutSideMemoOrMemoryFile) {
    dbcreate(*rt, "NUR", std::vector<dbf::FieldDef>{{"A", 'C', 5, 0}});
    ASSERT_TRUE(exists("nur.dbf"));
    ASSERT_FALSE(exists("nur.dbt"));
    text("nur");
    keys({key::Enter, 'J'});
    knowledge::dbf_lo(p);
    EXPECT_FALSE(exists("nur.dbf"));
}

TEST_F(KbFiles, LdbfAppendsTheRecordsWithTheirLinksAndReorganises) {
    long terv = records("TERV"), strom = records("STROM");
    std::vector<double> links;
    dbselectarea(*rt, 9);
    dbusearea(*rt, false, "STROM");
    for (dbgotop(*rt); !eof(*rt); dbskip(*rt)) links.push_back(fieldget(*rt, "NVJA").number());
    dbclosearea(*rt);
    dbselectarea(*rt, 1);

    text("strom");
    keys({key::Enter});
    knowledge::ldbf(p);
    EXPECT_EQ(select(*rt), 1);
    EXPECT_EQ(alias(*rt), "TERV");
    ASSERT_EQ(lastrec(*rt), terv + strom);
    for (long i = 0; i < strom; ++i) {
        dbgoto(*rt, terv + 1 + i);
        EXPECT_EQ(fieldget(*rt, "NVJA").number(), links[size_t(i)]) << i;
    }
    dbselectarea(*rt, 7);
    EXPECT_TRUE(used(*rt));  // the reorganisation left the printer setup open
    EXPECT_EQ(records("STROM"), strom);
    EXPECT_EQ(mfdatei(), "TERV");
}

}  // namespace
// The names of the program's own files and work files name no base in any procedure, even
// when a table of that name exists: nothing is offered, created, overwritten or deleted.
TEST_F(KbFiles, TheProgramsOwnNamesNameNoBase) {
    for (const char* ext : {".dbf", ".dbt"})
        datadir::fs::copy_file(dir_ / (std::string("strom") + ext),
                               dir_ / ("temp" + std::string(ext)));
    auto before = files();
    std::string upass = support::slurp("upass.mem"), udat = support::slurp("udat.mem");
    for (const char* typed : {"UPASS", "udat", "TEMP", "$TEMP$", "TPROTO", "DRUART", "SORIL"})
        for (const auto& [name, proc] : kProcedures) {
            messages.clear();
            text(typed);
            keys({key::Enter, key::Esc, key::Esc});
            proc(p);
            EXPECT_TRUE(shown(upper(typed) + " ist nicht vorhanden! Weiter mit <ESC>."))
                << name << " " << typed;
            EXPECT_EQ(mfdatei(), "TERV") << name << " " << typed;
        }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(support::slurp("upass.mem"), upass);
    EXPECT_EQ(support::slurp("udat.mem"), udat);
}

// F7 offers only tables that can be bases: none of the program's own names, none with a dot.
TEST_F(KbFiles, F7OffersNoTableOfTheProgramsOwnNames) {
    for (const char* f : {"temp.dbf", "$temp$.dbf", "udat.dbf", "a.b.dbf"})
        datadir::fs::copy_file(dir_ / "strom.dbf", dir_ / f);
    std::set<std::string> seen;  // the lines of the pick-list window at every key read
    term().onWait = [&] {
        for (int r = 8; r <= 15; ++r) seen.insert(alltrim(row(r, 62, 13)));
    };
    keys({key::F7, key::Esc, key::Esc});
    knowledge::dbf_la(p);
    EXPECT_TRUE(seen.contains("strom.dbf"));
    EXPECT_TRUE(seen.contains("terv.dbf"));
    for (const char* f : {"temp.dbf", "$temp$.dbf", "udat.dbf", "a.b.dbf"})
        EXPECT_FALSE(seen.contains(f)) << f;
}

// A base whose files differ from its name only in case is that base: F7 lists it, choosing
// it switches to it with its memo and memory file, and no second base is created beside it.
TEST_F(KbFiles, ABaseIsFoundWhateverTheCaseOfItsFileNames) {
    long strom = records("STROM");
    datadir::fs::rename(dir_ / "strom.dbf", dir_ / "Strom.DBF");
    datadir::fs::rename(dir_ / "strom.dbt", dir_ / "STROM.dbt");
    datadir::fs::rename(dir_ / "strom.mem", dir_ / "Strom.Mem");
    auto before = files();
    keys({key::F7, key::Enter, key::Enter});  // Strom.DBF is listed first
    knowledge::dbf_la(p);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(lastrec(*rt), strom);
    dbgoto(*rt, 1);
    EXPECT_FALSE(fieldget(*rt, "FRAGE").str().empty());
    EXPECT_EQ(cp850ToUtf8(p.v.d1kopf.get().str()), "Stromversorgung des Druckers");
    EXPECT_EQ(files(), before);
}

// A base with no table but a memo file left over: the memo file is kept under a name no base
// can have before the new base is made, and row 23 says so.
TEST_F(KbFiles, CreatingABaseKeepsALeftOverMemoFile) {
    datadir::fs::remove(dir_ / "strom.dbf");
    std::string old = support::slurp("strom.dbt");
    text("strom");
    keys({key::Enter, 'J', key::Esc});
    knowledge::dbf_la(p);
    EXPECT_TRUE(shown("Alte Memodatei STROM.DBT gesichert als STROM.DBT.ALT!"));
    EXPECT_EQ(support::slurp("strom.dbt.alt"), old);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(lastrec(*rt), 0);
    EXPECT_NE(support::slurp("strom.dbt"), old);
}

// A base named with umlauts has its files lower-cased in UTF-8 and is found again by its name.
TEST_F(KbFiles, ABaseNamedWithUmlauts) {
    text("\x84\x94\x81");  // äöü, typed
    keys({key::Enter, 'J'});
    knowledge::dbf_la(p);
    EXPECT_EQ(mfdatei(), "\x8E\x99\x9A");             // ÄÖÜ
    for (const char* ext : {".dbf", ".dbt", ".mem"})  // äöü in UTF-8
        EXPECT_TRUE(exists("\xC3\xA4\xC3\xB6\xC3\xBC" + std::string(ext))) << ext;
    knowledge::switchBase(p, "TERV");
    text("\x84\x94\x81");
    keys({key::Enter});
    knowledge::dbf_la(p);  // found: no question to create it
    EXPECT_EQ(mfdatei(), "\x8E\x99\x9A");
    EXPECT_EQ(lastrec(*rt), 0);
}

// When the left-over memo file cannot be renamed, the error is raised and no base is made
// over it.
TEST_F(KbFiles, AMemoFileThatCannotBeKeptIsNotOverwritten) {
    rt->err.errorblock({});  // the raw error, without the program's handler
    datadir::fs::remove(dir_ / "strom.dbf");
    std::string old = support::slurp("strom.dbt");
    rt->files.failAfter(rt->files.mutations());  // every write, rename and create fails
    text("strom");
    keys({key::Enter, 'J'});
    try {
        knowledge::dbf_la(p);
        FAIL() << "no error raised";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.info().filename, "STROM.DBT");
    }
    rt->files.failAfter(-1);
    EXPECT_EQ(support::slurp("strom.dbt"), old);
    EXPECT_FALSE(exists("strom.dbf"));
    EXPECT_FALSE(exists("strom.dbt.alt"));
}

}  // namespace kbfiles_test

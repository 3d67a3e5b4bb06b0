// Tests of kbfiles: dbf_la, dbf_ne, dbf_lo and ldbf in a copy of the delivered data, with
// TERV as the open base and STROM as a second base.
#include "knowledge/kbfiles.h"

#include <fstream>
#include <functional>
#include <map>

#include "frame/kblinks.h"
#include "knowledge/kbtable.h"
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

class KbFiles : public InData {
  protected:
    // Every alert is answered "Ignorieren" ("Wiederholen" where that is the only way on) and
    // counted in `errors`; after the first the disk works again, as one that was full for one
    // write.
    void ignoreThenDiskWorks(int& errors) {
        rt->err.errorblock([this, &errors](ErrorInfo& e) {
            ++errors;
            rt->files.failAfter(-1);
            return Value(e.canretry && !e.candefault);
        });
    }
};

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
// base: every procedure says that the name is not allowed and why, and nothing is created,
// copied or deleted.
TEST_F(KbFiles, NamesWithAPathWildcardOrDotNameNoBase) {
    auto before = files();
    for (const char* typed : {"./STROM", "C:STROM", "STRO?", "*", ".\\STROM", "STROM.X"})
        for (const auto& [name, proc] : kProcedures) {
            messages.clear();
            text(typed);
            keys({key::Enter, key::Esc, key::Esc});
            proc(p);
            EXPECT_TRUE(shown("Name " + std::string(typed) +
                              " nicht erlaubt: kein / \\ : * ? oder Punkt! Weiter mit <ESC>."))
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
        keys({key::Enter, answer});
        if (answer != key::Esc) keys({key::Enter});  // the answer waits for Enter
        knowledge::dbf_lo(p);
        for (const auto& f : strom) EXPECT_TRUE(exists(f)) << f;
    }
    EXPECT_TRUE(shown("LÖSCHEN  <J/N> ?"));
    text("strom");
    keys({key::Enter, 'j', key::Enter});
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
    keys({key::Enter, 'J', key::Enter});
    knowledge::dbf_lo(p);
    EXPECT_FALSE(exists("nur.dbf"));
}

// The record links of a base, record by record (all link fields, in their order).
std::vector<std::vector<double>> linksOf(Runtime& rt, const std::string& name, long from = 1) {
    int keep = select(rt);
    dbselectarea(rt, 9);
    dbusearea(rt, false, name);
    std::vector<std::vector<double>> out;
    for (long r = from; r <= lastrec(rt); ++r) {
        dbgoto(rt, r);
        out.emplace_back();
        for (const char* f : frame::recordLinkFields())
            out.back().push_back(fieldget(rt, f).number());
    }
    dbclosearea(rt);
    dbselectarea(rt, keep);
    return out;
}

// Marks record `rec` of base `name` deleted.
void deleteRecord(Runtime& rt, const std::string& name, long rec) {
    int keep = select(rt);
    dbselectarea(rt, 9);
    dbusearea(rt, false, name);
    dbgoto(rt, rec);
    dbdelete(rt);
    dbclosearea(rt);
    dbselectarea(rt, keep);
}

// "Anhängen": the appended records lie k records further on (k = the records TERV held), so
// every link among them moves on by k; a record of STROM marked deleted is not carried over,
// the records after it move down by one, and a link to it becomes 0. The current base stays,
// reorganised, and the reorganisation leaves the printer setup open.
TEST_F(KbFiles, LdbfAppendsTheRecordsWithTheirLinksMovedOn) {
    struct Case {
        const char* name;
        long deleted;  // record of STROM marked deleted first, 0 = none
    };
    for (const Case& c : {Case{"as delivered", 0}, Case{"record 2 deleted", 2}}) {
        SCOPED_TRACE(c.name);
        if (c.deleted) deleteRecord(*rt, "STROM", c.deleted);
        long terv = records("TERV");
        auto strom = linksOf(*rt, "STROM");
        // Where STROM's record n lands, 0 when it is not carried over.
        auto landing = [&](double n) -> double {
            if (n == 0 || n == c.deleted) return 0;
            return double(terv) + n - (c.deleted && n > c.deleted ? 1 : 0);
        };
        std::vector<std::vector<double>> want;
        int lost = 0;  // links to the record left out
        for (size_t r = 0; r < strom.size(); ++r) {
            if (long(r) + 1 == c.deleted) continue;
            want.emplace_back();
            for (double v : strom[r]) {
                want.back().push_back(landing(v));
                lost += v != 0 && v == c.deleted;
            }
        }
        ASSERT_EQ(lost > 0, c.deleted > 0) << "the case tests a link to the record left out";
        text("strom");
        keys({key::Enter});
        std::string said = knowledge::ldbf(p);
        EXPECT_EQ(select(*rt), 1);
        EXPECT_EQ(alias(*rt), "TERV");
        ASSERT_EQ(lastrec(*rt), terv + long(want.size()));
        EXPECT_EQ(linksOf(*rt, "TERV", terv + 1), want);
        EXPECT_EQ(
            cp850ToUtf8(said),
            std::to_string(want.size()) + " Fragen aus STROM angehängt." +
                (lost ? " " + std::to_string(lost) + " Verweis(e) auf gelöschte Fragen: 0." : ""));
        dbselectarea(*rt, 7);
        EXPECT_TRUE(used(*rt));
        dbselectarea(*rt, 1);
        EXPECT_EQ(mfdatei(), "TERV");
    }
}

}  // namespace
// The names of the program's own files and work files name no base in any procedure, even
// when a table of that name exists: the name is refused with the reason, and nothing is
// offered, created, overwritten or deleted.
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
            EXPECT_TRUE(shown("Name " + upper(typed) +
                              " nicht erlaubt: Datei des Programms! Weiter mit <ESC>."))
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

// Deleting the base TERV deletes terv.mem, the template of a new base; a base is still made
// afterwards, with the new-base head, without a word.
TEST_F(KbFiles, ABaseIsMadeAfterTheTemplateWasDeletedWithTERV) {
    knowledge::switchBase(p, "STROM");
    text("terv");
    keys({key::Enter, 'J', key::Enter});
    knowledge::dbf_lo(p);
    ASSERT_FALSE(exists("terv.mem"));
    int errors = 0;
    rt->err.errorblock([&errors](ErrorInfo&) {
        ++errors;
        return Value(false);
    });
    ASSERT_TRUE(knowledge::createBase(p, "TERV"));  // as the start makes a missing base
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(memText("terv.mem", "D1KOPF"), kNewHead);
    messages.clear();
    text("neu");
    keys({key::Enter, 'J'});
    knowledge::dbf_la(p);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(mfdatei(), "NEU");
    EXPECT_EQ(memText("neu.mem", "D1KOPF"), kNewHead);
}

// A base operation on a disk that fails at its n-th write, for every n in turn, with the
// alert answered "Ignorieren" (the disk works again afterwards): either the operation is done
// completely, or it switches nothing, leaves no file of the new base and no temporary file,
// and udat.mem still names TERV; row 23 says which.
TEST_F(KbFiles, AFailedCopySwitchesNothingAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool mneu;
    };
    long terv = records("TERV");
    for (const Case& c : {Case{"Kopieren", false}, Case{"Neu anlegen", true}}) {
        for (long n = 0;; ++n) {
            SCOPED_TRACE(std::string(c.name) + " failing at write " + std::to_string(n));
            knowledge::switchBase(p, "TERV");
            for (const char* f : {"kopie.dbf", "kopie.dbt", "kopie.mem"})
                datadir::fs::remove(dir_ / f);
            auto before = files();
            int errors = 0;
            ignoreThenDiskWorks(errors);
            text("kopie");
            keys({key::Enter});
            rt->files.failAfter(rt->files.mutations() + n);
            std::string said = knowledge::dbf_ne(p, c.mneu);
            rt->files.failAfter(-1);
            if (mfdatei() == "KOPIE") {  // done: complete (the switch may not be recorded)
                EXPECT_EQ(alias(*rt), "KOPIE");
                EXPECT_EQ(lastrec(*rt), c.mneu ? 0 : terv);
                if (errors > 0) continue;
                EXPECT_EQ(memText("udat.mem", "MFDATEI"), "KOPIE");
                EXPECT_GT(n, 0);
                break;
            }
            EXPECT_EQ(alias(*rt), "TERV");
            EXPECT_EQ(memText("udat.mem", "MFDATEI"), "TERV");
            EXPECT_EQ(files(), before);
            EXPECT_EQ(cp850ToUtf8(said), "Kontextbaum KOPIE nicht angelegt: nichts geändert.");
        }
    }
}

// A copy over an existing base on a disk that fails at its n-th write, for every n in turn,
// with the alert answered "Ignorieren" (the disk works again afterwards): the base is either
// its old files, byte for byte, or the whole new base with its table, texts and head; the
// work files are gone either way.
TEST_F(KbFiles, ACopyOverAnExistingBaseLeavesTheOldOrTheWholeNewBase) {
    const std::vector<std::string> strom = {"strom.dbf", "strom.dbt", "strom.mem"};
    std::map<std::string, std::string> old;
    for (const auto& f : strom) old[f] = support::slurp(f);
    std::string tervHead = memText("terv.mem", "D1KOPF");
    std::string tervText = alltrim(fieldget(*rt, "FRAGE").str());
    long terv = records("TERV");
    for (bool mneu : {false, true}) {
        for (long n = 0;; ++n) {
            SCOPED_TRACE(std::string(mneu ? "Neu anlegen" : "Kopieren") + " failing at write " +
                         std::to_string(n));
            knowledge::switchBase(p, "TERV");
            for (const auto& [f, bytes] : old) std::ofstream(dir_ / f, std::ios::binary) << bytes;
            int errors = 0;
            ignoreThenDiskWorks(errors);
            text("strom");
            keys({key::Enter, 'J'});
            rt->files.failAfter(rt->files.mutations() + n);
            knowledge::dbf_ne(p, mneu);
            rt->files.failAfter(-1);
            for (const char* f : {"tind.neu.dbf", "tind.neu.dbt", "tind.neu.mem", "tind.neu.ok"})
                EXPECT_FALSE(exists(f)) << f;
            if (mfdatei() != "STROM") {
                for (const auto& f : strom) EXPECT_EQ(support::slurp(f), old.at(f)) << f;
                continue;
            }
            EXPECT_EQ(lastrec(*rt), mneu ? 0 : terv);
            EXPECT_EQ(memText("strom.mem", "D1KOPF"), mneu ? kNewHead : tervHead);
            if (!mneu) {
                dbgoto(*rt, 1);
                EXPECT_EQ(alltrim(fieldget(*rt, "FRAGE").str()), tervText);
            }
            if (errors == 0) break;
        }
    }
}

// "Anhängen" on a disk that fails at its n-th write: the base holds its records as before or
// with all appended, and the index leaves no temporary file behind.
TEST_F(KbFiles, AFailedAppendLeavesTheBaseWholeAndNoTemporaryFile) {
    long terv = records("TERV"), strom = records("STROM");
    for (long n = 0;; ++n) {
        SCOPED_TRACE("failing at write " + std::to_string(n));
        int errors = 0;
        ignoreThenDiskWorks(errors);
        text("strom");
        keys({key::Enter});
        rt->files.failAfter(rt->files.mutations() + n);
        std::string said = cp850ToUtf8(knowledge::ldbf(p));
        rt->files.failAfter(-1);
        // Every file is written through a temporary file that a failed write removes at once.
        for (const std::string& f : files()) EXPECT_FALSE(f.ends_with(".tvtmp")) << f << said;
        if (said.ends_with("angehängt.")) {
            EXPECT_EQ(records("TERV"), terv + strom);
            if (errors == 0) break;
            terv = records("TERV");  // appended: the next run appends to the larger base
            continue;
        }
        EXPECT_EQ(records("TERV"), terv) << said;
        EXPECT_EQ(said, "Anhängen aus STROM fehlgeschlagen!");
    }
}

}  // namespace kbfiles_test

namespace kbfiles_test {
namespace {

// The error handler's "Abbrechen", which ends the program where it stands.
struct Aborted {};

// "Neu anlegen" or "Kopieren" to a new name on a disk that fails at its n-th write, for every
// n in turn, with the alert answered "Abbrechen": the next start leaves the directory with
// the files it had before, or with the whole new base when it was complete before the alert
// (never a half-made base or a work file); a failure that raises no alert (the marker's
// write) leaves the files as they were at once. A kill during a write leaves its
// temporary file, which the next start removes too.
TEST_F(KbFiles, WhatAnAbortedOrKilledOperationMadeIsGoneAfterTheNextStart) {
    for (bool mneu : {true, false}) {
        for (long n = 0;; ++n) {
            SCOPED_TRACE(std::string(mneu ? "Neu anlegen" : "Kopieren") + " failing at write " +
                         std::to_string(n));
            knowledge::switchBase(p, "TERV");
            auto before = files();
            rt->err.errorblock([](ErrorInfo&) -> Value { throw Aborted{}; });
            text("neub");
            keys({key::Enter});
            rt->files.failAfter(rt->files.mutations() + n);
            bool aborted = false;
            std::string said;
            try {
                said = knowledge::dbf_ne(p, mneu);
            } catch (const Aborted&) {
                aborted = true;
            }
            rt->files.failAfter(-1);
            if (!aborted && mfdatei() == "NEUB") {  // done
                EXPECT_TRUE(exists("neub.mem"));
                for (const char* ext : {".dbf", ".dbt", ".mem"})
                    datadir::fs::remove(dir_ / (std::string("neub") + ext));
                break;
            }
            if (!aborted) {  // a failure that raised no alert: nothing was made
                EXPECT_EQ(files(), before) << said;
                continue;
            }
            dbcloseall(*rt);
            datadir::Process next;
            next.start();
            dbcloseall(*next.rt);
            auto whole = before;  // aborted once the new base was whole: the start completes it
            whole.insert({"neub.dbf", "neub.dbt", "neub.mem"});
            EXPECT_TRUE(files() == before || files() == whole);
            for (const char* ext : {".dbf", ".dbt", ".mem"})
                datadir::fs::remove(dir_ / (std::string("neub") + ext));
            dbusearea(*rt, false, "TERV");
        }
    }
    for (const char* left : {"kopie.dbf.tvtmp", "kopie.dbt.tvtmp", "tind.neu.dbf.tvtmp"})
        std::ofstream(dir_ / left) << "half written";
    datadir::Process next;
    next.start();
    for (const std::string& f : files()) EXPECT_FALSE(f.ends_with(".tvtmp")) << f;
}

}  // namespace
}  // namespace kbfiles_test

// Tests of ddat: the script catalogue s_list and the file menu, in a copy of the delivered
// data (catalogue lines: 1 = TERV, the open base; 2 = STROM).
#include "knowledge/ddat.h"

#include "tests/knowledge/kbfiles_fixture.h"

namespace kbfiles_test {
namespace {

class Ddat : public InData {
  protected:
    // Replaces the catalogue by one holding a record per base name.
    void catalogue(const std::vector<std::string>& kbnam) {
        datadir::fs::remove(dir_ / "soril.omb");
        dbcreate(*rt, "SORIL.OMB",
                 std::vector<dbf::FieldDef>{{"KBBEZ", 'C', 60, 0}, {"KBNAM", 'C', 8, 0}});
        dbselectarea(*rt, 9);
        dbusearea(*rt, false, "SORIL.OMB");
        for (const auto& n : kbnam) {
            dbappend(*rt);
            fieldput(*rt, "KBBEZ", Value("Baum " + n));
            fieldput(*rt, "KBNAM", Value(n));
        }
        dbclosearea(*rt);
        dbselectarea(*rt, 1);
    }
    // After s_list: the catalogue is closed and area 1 selected.
    void expectCatalogueClosed() {
        EXPECT_EQ(select(*rt), 1);
        dbselectarea(*rt, 8);
        EXPECT_FALSE(used(*rt));
        dbselectarea(*rt, 1);
    }
};

TEST_F(Ddat, ScriptlistePicksABaseAndSwitchesToIt) {
    keys({key::Down, key::Enter});
    knowledge::s_list(p);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(alias(*rt), "STROM");
    EXPECT_EQ(cp850ToUtf8(p.v.d1kopf.get().str()), "Stromversorgung des Druckers");
    EXPECT_EQ(memText("udat.mem", "MFDATEI"), "STROM");
    expectCatalogueClosed();
}

TEST_F(Ddat, ScriptlisteShowsTheDescriptionsInRecordOrder) {
    std::vector<std::string> list;
    term().onWait = [&] { list = {row(15, 15, 60), row(16, 15, 60)}; };
    keys({key::Esc});
    knowledge::s_list(p);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].starts_with("Drucker-Störungssuche: warum")) << list[0];
    EXPECT_TRUE(list[1].starts_with("Stromversorgung des Druckers prüfen")) << list[1];
    EXPECT_EQ(mfdatei(), "TERV");
    expectCatalogueClosed();
}

// A chosen line that cannot be switched to: its message, then the list again (left with Esc).
TEST_F(Ddat, ScriptlisteRefusals) {
    struct Case {
        std::string kbnam, message;
    };
    const Case cases[] = {
        {"TERV", "Zur Zeit in Bearbeitung!"},
        {"terv  ", "Zur Zeit in Bearbeitung!"},
        {"", "Soril-Script-Fehler: Kontextbaumname fehlt!"},
        {" STROM", " STROM ist nicht vorhanden!"},
        {" terv", " TERV ist nicht vorhanden!"},
        {"NIX", "NIX ist nicht vorhanden!"},
        {"../STROM", "../STROM ist nicht vorhanden!"},
        {"STR*", "STR* ist nicht vorhanden!"},
    };
    for (const Case& c : cases) {
        catalogue({c.kbnam});
        messages.clear();
        keys({key::Enter, key::Esc, key::Esc});
        knowledge::s_list(p);
        EXPECT_TRUE(shown(c.message + " Weiter mit <ESC>.")) << "'" << c.kbnam << "'";
        EXPECT_EQ(mfdatei(), "TERV") << c.kbnam;
        EXPECT_EQ(alias(*rt), "TERV") << c.kbnam;
        expectCatalogueClosed();
    }
}

TEST_F(Ddat, ScriptlisteTakesTheNameUpperCasedAndTrimmed) {
    catalogue({"NIX", "strom   "});
    keys({key::Down, key::Enter});
    knowledge::s_list(p);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(alias(*rt), "STROM");
}

TEST_F(Ddat, ScriptlisteWithoutACatalogueOrWithAnEmptyOne) {
    catalogue({});
    keys({key::Esc});
    knowledge::s_list(p);
    EXPECT_TRUE(shown("Keine Kontextbaumbeschreibung vorhanden! Weiter mit <ESC>."));
    expectCatalogueClosed();

    datadir::fs::remove(dir_ / "soril.omb");
    keys({key::Esc});
    knowledge::s_list(p);
    EXPECT_TRUE(shown("Keine Scriptdatei vorhanden! Weiter mit <ESC>."));
    EXPECT_EQ(select(*rt), 1);
    EXPECT_EQ(alias(*rt), "TERV");
    EXPECT_EQ(row(23), frame_test::blanks(80));
}

TEST_F(Ddat, MenuLadenSwitchesRedrawsTheHeadAndShowsTheMenuAgain) {
    std::vector<std::vector<std::string>> menus;  // rows 6 and 10-12 at every key read
    term().onWait = [&] {
        menus.push_back({row(6), row(10, 10, 27), row(11, 10, 27), row(12, 10, 27)});
    };
    keys({key::Enter});
    text("strom");
    keys({key::Enter, key::Esc});
    knowledge::ddat(p);
    ASSERT_FALSE(menus.empty());
    EXPECT_NE(menus.front()[0].find(" > DATEIWECHSEL < "), std::string::npos);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_EQ(menus.back()[1].substr(0, 5), "Laden");
    EXPECT_EQ(menus.back()[2].substr(0, 11), "Scriptliste");
    EXPECT_EQ(menus.back()[3].substr(0, 10), "Bearbeiten");
    EXPECT_NE(row(1).find("STROM"), std::string::npos);  // the head names the new base
    EXPECT_EQ(p.v.munter.get().number(), 0);
}

TEST_F(Ddat, MenuScriptlisteRunsTheCatalogue) {
    keys({key::Down, key::Enter, key::Down, key::Enter, key::Esc});
    knowledge::ddat(p);
    EXPECT_EQ(mfdatei(), "STROM");
    EXPECT_NE(row(1).find("STROM"), std::string::npos);
}

// The main menu's item "Dateien" opens the file menu with its three items.
TEST_F(Ddat, StartOffersTheFileMenu) {
    datadir::Process pr;
    pr.start({key::Down, key::Down, key::Enter});
    EXPECT_NE(pr.row(6).find("DATEIWECHSEL"), std::string::npos);
    EXPECT_EQ(pr.row(10, 10, 5), "Laden");
    EXPECT_EQ(pr.row(11, 10, 11), "Scriptliste");
    EXPECT_EQ(pr.row(12, 10, 10), "Bearbeiten");
}

// --- the base operations of the file menu ----------------------------------------------

// The main menu's "Dateien" offers the base operations after the existing items.
TEST_F(Ddat, StartOffersTheBaseOperationsAfterTheExistingItems) {
    datadir::Process pr;
    pr.start({key::Down, key::Down, key::Enter});
    const char* items[] = {"Neu anlegen", "Kopieren", "Löschen", "Anhängen"};
    for (int i = 0; i < 4; ++i) {
        std::string shown = pr.row(13 + i, 10, 27);
        EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), items[i]) << i;
    }
    EXPECT_EQ(pr.row(17, 10, 27), frame_test::blanks(27));
}

class DdatOperations : public Ddat {
  protected:
    void SetUp() override {
        Ddat::SetUp();
        p.menus.addat = {"Laden",    "Scriptliste",      "Bearbeiten",       "Neu anlegen",
                         "Kopieren", cp850(u8"Löschen"), cp850(u8"Anhängen")};
    }
    // Chooses item n of the file menu, types `name` with Enter, then `after`, and leaves
    // the menu with Esc.
    void run(int n, const std::string& name, const std::vector<int>& after = {}) {
        for (int i = 1; i < n; ++i) keys({key::Down});
        keys({key::Enter});
        text(name);
        keys({key::Enter});
        term().pushKeys(after);
        keys({key::Esc});
        knowledge::ddat(p);
        EXPECT_EQ(term().pending(), 0u) << "every key was read";
    }
};

TEST_F(DdatOperations, NeuAnlegenMakesAnEmptyBaseWithTheCurrentStructure) {
    run(4, "leer");
    EXPECT_EQ(mfdatei(), "LEER");
    EXPECT_EQ(lastrec(*rt), 0);
    EXPECT_EQ(fcount(*rt), 38);
    EXPECT_NE(row(1).find("LEER"), std::string::npos) << "the head names the new base";
}

TEST_F(DdatOperations, KopierenCopiesTheCurrentBase) {
    long terv = records("TERV");
    run(5, "kopie");
    EXPECT_EQ(mfdatei(), "KOPIE");
    EXPECT_EQ(lastrec(*rt), terv);
}

TEST_F(DdatOperations, LoeschenDeletesAnotherBaseAfterJ) {
    run(6, "strom", {'J', key::Enter});
    EXPECT_FALSE(exists("strom.dbf"));
    EXPECT_FALSE(exists("strom.dbt"));
    EXPECT_EQ(mfdatei(), "TERV");
}

TEST_F(DdatOperations, LoeschenRefusesTheCurrentBase) {
    run(6, "terv", {key::Esc, key::Esc});  // the message, then the entry
    EXPECT_TRUE(shown("Zur Zeit in Bearbeitung! Weiter mit <ESC>."));
    EXPECT_TRUE(exists("terv.dbf"));
    EXPECT_TRUE(exists("terv.dbt"));
    EXPECT_EQ(mfdatei(), "TERV");
}

// Each base operation says on row 23, under the redrawn head, what it did.
TEST_F(DdatOperations, EachBaseOperationSaysWhatItDid) {
    long terv = records("TERV"), strom = records("STROM");
    struct Case {
        int item;
        const char* name;
        std::vector<int> after;
        std::string said;
    } cases[] = {
        {4, "leer", {}, "Kontextbaum LEER neu angelegt, ohne Fragen."},
        {5, "kopie", {}, "LEER nach KOPIE kopiert: 0 Fragen."},
        {1, "terv", {}, ""},
        {5, "kopie", {'J'}, "TERV nach KOPIE kopiert: " + std::to_string(terv) + " Fragen."},
        {1, "terv", {}, ""},
        {7, "strom", {}, std::to_string(strom) + " Fragen aus STROM angehängt."},
        {6, "kopie", {'J', key::Enter}, "Kontextbaum KOPIE gelöscht."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        run(c.item, c.name, c.after);
        // Row 23 as the menu, left with Esc, showed it under the new head.
        EXPECT_EQ(alltrim(row(23, 1, 78)), c.said);
    }
    EXPECT_EQ(records("TERV"), terv + strom);
    EXPECT_FALSE(exists("kopie.dbf"));
}

TEST_F(DdatOperations, AnhaengenAppendsAnotherBase) {
    long terv = records("TERV"), strom = records("STROM");
    run(7, "strom");
    EXPECT_EQ(mfdatei(), "TERV");
    EXPECT_EQ(records("TERV"), terv + strom);
}

// A base operation's report stays until the next item starts: the editor that "Bearbeiten"
// opens then finds row 23 free.
TEST_F(DdatOperations, TheNextItemStartsWithoutTheLastReport) {
    std::vector<std::string> messageRows;
    term().onWait = [&] { messageRows.push_back(row(23, 1, 78)); };
    for (int i = 1; i < 6; ++i) keys({key::Down});
    keys({key::Enter});
    text("strom");
    keys({key::Enter, 'J', key::Enter, key::Down, key::Down, key::Enter});
    EXPECT_ANY_THROW(knowledge::ddat(p));  // the script ends inside the editor
    term().onWait = nullptr;
    ASSERT_FALSE(messageRows.empty());
    EXPECT_EQ(alltrim(messageRows.back()), "") << "in the editor";
    bool reported = false;
    for (const std::string& r : messageRows)
        reported |= alltrim(r) == "Kontextbaum STROM gelöscht.";
    EXPECT_TRUE(reported) << "the report was shown under the menu";
}

}  // namespace
// Records marked deleted in the catalogue are not offered; the lines left stand for their own
// records.
TEST_F(Ddat, ScriptlisteHidesDeletedRecords) {
    catalogue({"NIX", "TERV", "STROM"});
    dbselectarea(*rt, 9);
    dbusearea(*rt, false, "SORIL.OMB");
    for (long r : {1, 2}) {
        dbgoto(*rt, r);
        dbdelete(*rt);
    }
    dbclosearea(*rt);
    dbselectarea(*rt, 1);
    std::vector<std::string> list;
    term().onWait = [&] {
        if (list.empty()) list = {row(15, 15, 60), row(16, 15, 60)};
    };
    keys({key::Enter});
    knowledge::s_list(p);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].starts_with("Baum STROM")) << list[0];
    EXPECT_EQ(list[1], frame_test::blanks(60));
    EXPECT_EQ(mfdatei(), "STROM");
    expectCatalogueClosed();

    catalogue({"STROM"});  // a catalogue whose every record is deleted is empty
    dbselectarea(*rt, 9);
    dbusearea(*rt, false, "SORIL.OMB");
    dbdelete(*rt);
    dbclosearea(*rt);
    dbselectarea(*rt, 1);
    messages.clear();
    term().onWait = nullptr;
    keys({key::Esc});
    knowledge::s_list(p);
    EXPECT_TRUE(shown("Keine Kontextbaumbeschreibung vorhanden!"));
}

// A catalogue entry naming one of the program's own files finds no base, though a table of
// that name exists.
TEST_F(Ddat, ScriptlisteRefusesTheProgramsOwnNames) {
    datadir::fs::copy_file(dir_ / "strom.dbf", dir_ / "temp.dbf");
    for (const char* kbnam : {"TEMP", "udat"}) {
        catalogue({kbnam});
        messages.clear();
        keys({key::Enter, key::Esc, key::Esc});
        knowledge::s_list(p);
        EXPECT_TRUE(shown(upper(kbnam) + " ist nicht vorhanden!")) << kbnam;
        EXPECT_EQ(mfdatei(), "TERV");
    }
}

}  // namespace kbfiles_test

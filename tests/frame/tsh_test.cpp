// Scenario tests of `start`: both start-up branches, a missing base, the title line, the main
// menu's items and passwords, and every way out with its exit code and udat.mem.
#include "frame/tsh.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "frame/passwords.h"
#include "platform/keyboard.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

class Start : public datadir::InDataCopy {};

const char* const kTitle = ">>> Z V - T E R V A N - S H E L L <<<";

TEST_F(Start, CleanStartOpensTablesDrawsHeadAndMenuAndSavesMfokFalse) {
    Process pr;
    auto out = pr.start();
    ASSERT_EQ(out.end, End::ScriptEmpty);
    auto& rt = *pr.rt;
    EXPECT_EQ(select(rt), 1);
    EXPECT_EQ(alias(rt), "TERV");
    EXPECT_EQ(reccount(rt), 15);
    EXPECT_EQ(select(rt, "DRUART"), 7);
    dbselectarea(rt, 7);
    EXPECT_EQ(indexcheck(rt, 1), 0);
    EXPECT_FALSE(mfokOnDisk());
    EXPECT_EQ(pr.row(1, 4, 8), "│ TERV │");
    EXPECT_EQ(pr.row(1, 64, 12), "│ 13.12.26 │");
    EXPECT_NE(pr.row(2).find(kTitle), std::string::npos);
    EXPECT_NE(pr.row(3).find("Version 3.01."), std::string::npos);
    EXPECT_NE(pr.row(4).find("(C) 1991-2026 TERVAN-Entwickler"), std::string::npos);
    EXPECT_EQ(pr.row(10, 10, 8), "Abfragen");
    EXPECT_EQ(pr.row(14, 10, 12), "Installation");
    EXPECT_EQ(pr.row(6, 12, 23), " > H A U P T M E N Ü < ");
}

TEST_F(Start, MissingIndexIsRebuiltOnACleanStart) {
    fs::remove("p_nr.idx");
    Process pr;
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    dbselectarea(*pr.rt, 7);
    EXPECT_EQ(indexcheck(*pr.rt, 1), 0);
    EXPECT_TRUE(fs::exists("p_nr.idx"));
}

TEST_F(Start, UncleanStartShowsTheReorganisationFrameAndRunsTind) {
    datadir::setMem("udat.mem", "MFOK", Value(false));
    std::ofstream("terv.tbk") << "side file";
    Process pr;
    pr.rt->files.setFreeSpace(0.0);  // the rewrite's message stops the run inside tind
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    std::string top = "┌";
    for (int i = 0; i < 34; ++i) top += "─";
    EXPECT_EQ(pr.row(10, 22, 36), top + "┐");
    EXPECT_EQ(pr.row(11, 28, 22), "Dateien-Reorganisation");
    EXPECT_EQ(pr.row(12, 28, 22), "   Bitte warten ...   ");
    EXPECT_EQ(pr.color(11, 28), "W+/B");
    EXPECT_EQ(pr.color(10, 22), "N/W");
    EXPECT_NE(pr.row(23).find("Zu wenig Speicherplatz für die Reorganisation!"), std::string::npos);
    EXPECT_FALSE(fs::exists("terv.tbk"));
}

TEST_F(Start, UncleanStartEndsInTheMenuWithTablesOpenAndMfokFalse) {
    datadir::setMem("udat.mem", "MFOK", Value(false));
    fs::remove("p_nr.idx");
    Process pr;
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(select(*pr.rt), 1);
    EXPECT_EQ(reccount(*pr.rt), 15);
    dbselectarea(*pr.rt, 7);
    EXPECT_EQ(indexcheck(*pr.rt, 1), 0);
    EXPECT_FALSE(mfokOnDisk());
    EXPECT_FALSE(fs::exists("temp.dbf"));
    EXPECT_EQ(pr.row(10, 10, 8), "Abfragen");
}

TEST_F(Start, MissingBaseIsCreatedEmptyAndAbfragenSaysSo) {
    datadir::setMem("udat.mem", "MFDATEI", Value("NEU"));
    Process pr;
    ASSERT_EQ(pr.start({key::Enter}).end, End::ScriptEmpty);
    EXPECT_TRUE(fs::exists("neu.dbf"));
    EXPECT_TRUE(fs::exists("neu.dbt"));
    EXPECT_FALSE(fs::exists("$temp$.dbf"));
    EXPECT_EQ(support::slurp("neu.mem"), support::slurp("terv.mem"));
    EXPECT_EQ(fcount(*pr.rt), 38);
    EXPECT_EQ(reccount(*pr.rt), 0);
    EXPECT_NE(pr.row(23).find("Datei ist leer!"), std::string::npos);
    EXPECT_FALSE(fs::exists("tproto.omb.tvtmp"));
}

TEST_F(Start, TitleLineIsOverwrittenWhateverTheBaseMemoryFileHolds) {
    datadir::setMem("terv.mem", "D1KOPF", Value("Etwas anderes"));
    Process pr;
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.p.v.d1kopf.get().str(), kTitle);
    EXPECT_NE(pr.row(2).find(kTitle), std::string::npos);
}

// The exit dialog: which keys open it, which answer ends the program.
TEST_F(Start, WaysOutOfTheMainMenu) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        End end;
        bool mfok;
    } cases[] = {
        {"Esc J", {key::Esc, 'J'}, End::Quit, true},
        {"Esc j", {key::Esc, 'j'}, End::Quit, true},
        {"F4 J", {key::F4, 'J'}, End::Quit, true},
        {"F7 J", {key::F7, 'J'}, End::Quit, true},
        {"F8 J", {key::F8, 'J'}, End::Quit, true},
        {"Esc N", {key::Esc, 'N'}, End::ScriptEmpty, false},
        {"Esc Enter (default N)", {key::Esc, key::Enter}, End::ScriptEmpty, false},
    };
    for (const auto& c : cases) {
        datadir::setMem("udat.mem", "MFOK", Value(true));
        Process pr;
        pr.term().pushKeys(c.keys);
        auto out = pr.start();
        EXPECT_EQ(out.end, c.end) << c.name;
        if (out.end == End::Quit) {
            EXPECT_EQ(out.code, 0) << c.name;
        }
        EXPECT_EQ(mfokOnDisk(), c.mfok) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI").str(), "TERV") << c.name;
        if (out.end == End::ScriptEmpty) {
            EXPECT_EQ(pr.row(10, 10, 8), "Abfragen") << c.name;
        }
    }
}

TEST_F(Start, ErrorHandlerAbortEndsWithCodeOneAndLeavesMfokFalse) {
    fs::remove("tproto.omb");  // "Abfragen" then fails on the protocol
    Process pr;
    auto out = pr.start({key::Enter, 'A', key::Enter});
    ASSERT_EQ(out.end, End::Quit);
    EXPECT_EQ(out.code, 1);
    EXPECT_FALSE(mfokOnDisk());
}

// Which main-menu items ask for a password, by the passwords set.
TEST_F(Start, PasswordGating) {
    struct Case {
        bool pass1, pass2;
        int item;  // 2 Gutachten, 4 Druckmanager, 5 Installation
        bool asks;
    } cases[] = {
        {false, false, 2, false}, {false, false, 4, false}, {false, false, 5, false},
        {true, false, 2, true},   {true, false, 4, false},  {true, false, 5, false},
        {false, true, 2, false},  {false, true, 4, true},   {false, true, 5, true},
        {true, true, 2, true},    {true, true, 4, true},    {true, true, 5, true},
    };
    for (const auto& c : cases) {
        datadir::setMem("upass.mem", "M2PASS1",
                        Value(c.pass1 ? frame::passwordStore("geheim1   ") : std::string(10, ' ')));
        datadir::setMem("upass.mem", "M2PASS2",
                        Value(c.pass2 ? frame::passwordStore("geheim2   ") : std::string(10, ' ')));
        Process pr;
        pr.choose(c.item);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty);
        bool asked = pr.row(23).find("PASSWORT") != std::string::npos;
        EXPECT_EQ(asked, c.asks) << c.pass1 << c.pass2 << " item " << c.item;
        if (!c.asks) {  // items 2, 4 and 5 show their own menus
            const char* shown = c.item == 2   ? "A-Gutach"
                                : c.item == 4 ? "Druckere"
                                : c.item == 5 ? "Programm"
                                              : "Abfragen";
            EXPECT_EQ(pr.row(10, 10, 8), shown);
        }
    }
}

TEST_F(Start, AbfragenEmptiesTheProtocolAndReturnsToTheMenu) {
    Process pr;
    pr.start();  // builds the tables once; the protocol gets a record to be emptied
    dbselectarea(*pr.rt, 2);
    dbusearea(*pr.rt, false, "tproto.omb");
    dbappend(*pr.rt);
    dbcloseall(*pr.rt);
    int calls = 0;
    frame::MainItems items;
    items.abfragen = [&](frame::Program& p) {
        ++calls;
        EXPECT_EQ(select(p.rt), 1);
        EXPECT_EQ(reccount(p.rt), 15);
        dbselectarea(p.rt, "tproto");
        EXPECT_EQ(reccount(p.rt), calls == 1 ? 0 : 1) << "emptied before the first call only";
        if (calls == 1) dbappend(p.rt);
        dbselectarea(p.rt, 1);
        p.v.mt_help.set(Value(calls < 3));
    };
    Process second;
    second.term().pushKeys({key::Enter});
    try {
        frame::start(second.p, "", "", items);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(select(*second.rt, "TPROTO"), 0) << "the protocol is closed again";
    EXPECT_EQ(select(*second.rt), 1);
}

std::set<std::string> directory() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.insert(e.path().filename());
    return out;
}

// No base name, or one that no base may have (outside the current directory, one of the
// program's own files): nothing is created or opened from it, the name is dropped from
// udat.mem, and the consultation finds the base empty.
TEST_F(Start, WithoutAUsableBaseNameNoBaseIsCreated) {
    struct Case {
        const char* name;
        std::optional<Value> mfdatei;  // none: udat.mem missing, "Ignorieren" at its error
        bool mfok;
    } cases[] = {
        {"udat.mem missing", std::nullopt, false},
        {"empty", Value(""), false},
        {"blanks", Value("   "), true},
        {"parent directory", Value("../NEWX"), false},
        {"absolute path", Value("/tmp/tervan-names-absolute"), true},
        {"password file", Value("UPASS"), false},
        {"settings file", Value("udat"), true},
        {"work file", Value("TEMP"), false},
    };
    for (const Case& c : cases) {
        freshData();
        if (c.mfdatei) {
            datadir::setMem("udat.mem", "MFDATEI", *c.mfdatei);
            datadir::setMem("udat.mem", "MFOK", Value(c.mfok));
        } else {
            fs::remove("udat.mem");
        }
        std::string upass = support::slurp("upass.mem");
        auto before = directory();
        Process pr;
        std::initializer_list<int> ignore = {'I', key::Enter}, plain = {key::Enter};
        ASSERT_EQ(pr.start(c.mfdatei ? plain : ignore).end, End::ScriptEmpty) << c.name;
        auto after = directory();
        after.erase("udat.mem");
        before.erase("udat.mem");
        EXPECT_EQ(after, before) << c.name;
        EXPECT_FALSE(fs::exists("../newx.dbf")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/tervan-names-absolute.dbf")) << c.name;
        EXPECT_EQ(support::slurp("upass.mem"), upass) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("")) << c.name;
        EXPECT_FALSE(used(*pr.rt)) << c.name;
        EXPECT_NE(pr.row(23).find("Datei ist leer!"), std::string::npos) << c.name;
        EXPECT_EQ(select(*pr.rt, "DRUART"), 7) << c.name;
    }
}

// Started without a base, "Laden" in the file menu creates one with the knowledge-base
// structure and makes it current.
TEST_F(Start, WithoutABaseTheFileMenuLoadsOrCreatesOne) {
    datadir::setMem("udat.mem", "MFDATEI", Value(""));
    Process pr;
    pr.term().pushKeys({key::Down, key::Down, key::Enter, key::Enter});
    pr.term().pushText("neu");
    ASSERT_EQ(pr.start({key::Enter, 'J', key::Esc}).end, End::ScriptEmpty);
    EXPECT_EQ(pr.p.v.mfdatei.get(), Value("NEU"));
    dbselectarea(*pr.rt, 1);
    EXPECT_EQ(alias(*pr.rt), "NEU");
    EXPECT_EQ(fcount(*pr.rt), 38);
    EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("NEU"));
}

// Started without a base, the file menu's items that need an open base (the editor, the
// copy, the append) say that the base is empty instead of raising an error.
TEST_F(Start, WithoutABaseTheFileMenuSaysTheBaseIsEmpty) {
    struct Case {
        const char* item;
        int downs;  // from "Laden" to the item
    } cases[] = {{"Bearbeiten", 2}, {"Kopieren", 4}, {"Anhaengen", 6}};
    for (const Case& c : cases) {
        freshData();
        datadir::setMem("udat.mem", "MFDATEI", Value(""));
        Process pr;
        std::vector<int> keys = {key::Down, key::Down, key::Enter};
        keys.insert(keys.end(), size_t(c.downs), key::Down);
        keys.push_back(key::Enter);
        pr.term().pushKeys(keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.item;
        EXPECT_NE(pr.row(23).find("Datei ist leer!"), std::string::npos) << c.item << pr.row(23);
        EXPECT_FALSE(used(*pr.rt)) << c.item;
    }
}

// The table of the current base is missing but its memo file is there: the memo file is kept
// under another name (row 23 says so) before the new base is created.
TEST_F(Start, AMissingTableKeepsItsLeftOverMemoFile) {
    fs::remove("terv.dbf");
    std::ofstream("terv.dbt.alt") << "older";
    std::string old = support::slurp("terv.dbt");
    {
        Process pr;
        ASSERT_EQ(pr.start().end, End::ScriptEmpty);
        EXPECT_NE(pr.row(23).find("Alte Memodatei TERV.DBT gesichert als TERV.DBT.ALT2!"),
                  std::string::npos)
            << pr.row(23);
    }
    EXPECT_EQ(support::slurp("terv.dbt.alt2"), old);
    EXPECT_EQ(support::slurp("terv.dbt.alt"), "older");
    Process pr;
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(reccount(*pr.rt), 0);
    EXPECT_TRUE(fs::exists("terv.dbt"));
    EXPECT_EQ(support::slurp("terv.dbt.alt2"), old);
    EXPECT_FALSE(fs::exists("terv.dbt.alt3"));
}

}  // namespace

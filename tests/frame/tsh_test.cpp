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
#include "tests/support/as_user.h"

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

// A terminal that notes, whenever the screen is shown and whenever a key is read, whether
// udat.mem still holds the mark of a clean end.
struct MarkWatch : HeadlessTerminal {
    std::vector<std::string> seen;
    static std::string mark() {
        Value v = datadir::memValue("udat.mem", "MFOK");
        return v.isLogical() && v.logical() ? "clean" : "unclean";
    }
    void flush(Screen& s) override {
        bool menu = tervan_test::rowText(s, 14, 10, 12) == "Installation";
        seen.push_back((menu ? "menu shown, " : "screen shown, ") + mark());
        HeadlessTerminal::flush(s);
    }
    int readKey(int timeoutMs) override {
        seen.push_back("key read, " + mark());
        return HeadlessTerminal::readKey(timeoutMs);
    }
};

// The user sees the main menu without waiting for the disk: the mark of an unclean end is
// saved after the menu is on the screen, and before its first key is read.
TEST_F(Start, UncleanMarkIsSavedAfterTheMenuIsShownBeforeItsFirstKey) {
    auto watch = std::make_unique<MarkWatch>();
    MarkWatch& seen = *watch;
    Runtime rt(std::make_unique<FixedClock>(), std::move(watch));
    frame::Program p(rt);
    EXPECT_THROW(frame::start(p, "", "", app::mainItems()), ScriptExhausted);
    ASSERT_FALSE(seen.seen.empty());
    EXPECT_EQ(seen.seen.front(), "menu shown, clean");
    EXPECT_EQ(seen.seen.back(), "key read, unclean");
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
        {"Esc J", {key::Esc, 'J', key::Enter}, End::Quit, true},
        {"Esc j", {key::Esc, 'j', key::Enter}, End::Quit, true},
        {"F4 J", {key::F4, 'J', key::Enter}, End::Quit, true},
        {"F7 J", {key::F7, 'J', key::Enter}, End::Quit, true},
        {"F8 J", {key::F8, 'J', key::Enter}, End::Quit, true},
        {"Esc N", {key::Esc, 'N', key::Enter}, End::ScriptEmpty, false},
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

// "Abfragen" with the protocol missing: "Wiederholen", once the file is back, opens it and
// the consultation runs; "Ignorieren" returns to the main menu without further alerts.
TEST_F(Start, AMissingProtocolIsOpenedOnRetryAndIgnoringReturnsToTheMenu) {
    struct Case {
        const char* name;
        int choice;
        bool putBack;
        int calls;
    } cases[] = {
        {"retry once the file is back", 'W', true, 1},
        {"ignore", 'I', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fs::rename("tproto.omb", "tproto.away");
        auto rt = support::makeRuntime();
        frame::Program p(*rt);
        int alerts = 0;
        auto screenHas = [&](const char* text) {
            for (int r = 0; r < 25; ++r)
                if (tervan_test::rowText(rt->screen, r, 0, 80).find(text) != std::string::npos)
                    return true;
            return false;
        };
        support::watchTerminal(*rt).onWait = [&] {
            if (!screenHas("Wiederholen")) return;
            if (++alerts == 1 && c.putBack) fs::rename("tproto.away", "tproto.omb");
        };
        int calls = 0;
        frame::MainItems items = app::mainItems();
        items.abfragen = [&](frame::Program& pr) {
            ++calls;
            EXPECT_EQ(select(pr.rt, "tproto"), 2);
            pr.v.mt_help.set(Value(false));
        };
        rt->headless()->pushKeys({key::Enter, c.choice});
        try {
            frame::start(p, "", "", items);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(alerts, 1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(screenHas("H A U P T M E N")) << "back in the main menu";
        EXPECT_FALSE(screenHas("Abbrechen"));
    }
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

// A base name that no base may have (outside the current directory, one of the program's own
// files): nothing is created or opened from it, udat.mem keeps the name, and after the
// refusal's message the consultation says that no base is open.
TEST_F(Start, WithoutAUsableBaseNameNoBaseIsCreated) {
    struct Case {
        const char* name;
        Value mfdatei;
        bool mfok;
    } cases[] = {
        {"parent directory", Value("../NEWX"), false},
        {"absolute path", Value("/tmp/tervan-names-absolute"), true},
        {"password file", Value("UPASS"), false},
        {"settings file", Value("udat"), true},
        {"work file", Value("TEMP"), false},
    };
    for (const Case& c : cases) {
        fresh();
        datadir::setMem("udat.mem", "MFDATEI", c.mfdatei);
        datadir::setMem("udat.mem", "MFOK", Value(c.mfok));
        std::string upass = support::slurp("upass.mem");
        auto before = directory();
        Process pr;
        pr.term().pushKeys({key::Esc});  // the refusal's message
        ASSERT_EQ(pr.start({key::Enter}).end, End::ScriptEmpty) << c.name;
        auto after = directory();
        after.erase("udat.mem");
        before.erase("udat.mem");
        EXPECT_EQ(after, before) << c.name;
        EXPECT_FALSE(fs::exists("../newx.dbf")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/tervan-names-absolute.dbf")) << c.name;
        EXPECT_EQ(support::slurp("upass.mem"), upass) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), c.mfdatei) << c.name;
        EXPECT_FALSE(used(*pr.rt)) << c.name;
        EXPECT_NE(pr.row(23).find("Kein Kontextbaum geöffnet!"), std::string::npos)
            << c.name << pr.row(23);
        EXPECT_EQ(select(*pr.rt, "DRUART"), 7) << c.name;
    }
}

// No base name (udat.mem missing and "Ignorieren" at its error, or a name empty or all
// blanks): the start takes the default base TERV, which udat.mem then names, and the
// consultation asks its first question.
TEST_F(Start, WithoutABaseNameTheDefaultBaseIsCurrent) {
    struct Case {
        const char* name;
        std::optional<Value> mfdatei;  // none: udat.mem missing
    } cases[] = {
        {"udat.mem missing", std::nullopt},
        {"empty", Value("")},
        {"blanks", Value("   ")},
    };
    for (const Case& c : cases) {
        fresh();
        if (c.mfdatei)
            datadir::setMem("udat.mem", "MFDATEI", *c.mfdatei);
        else
            fs::remove("udat.mem");
        Process pr;
        if (!c.mfdatei) pr.term().pushKeys({'I'});
        ASSERT_EQ(pr.start({key::Enter}).end, End::ScriptEmpty) << c.name;
        EXPECT_EQ(pr.p.v.mfdatei.get(), Value("TERV")) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("TERV")) << c.name;
        dbselectarea(*pr.rt, 1);
        EXPECT_EQ(alias(*pr.rt), "TERV") << c.name;
        EXPECT_NE(pr.row(16).find("Antwort <J/N> ?"), std::string::npos) << c.name;
    }
}

// The base's memo file is missing: its opening is refused through the error handler, and
// after "Ignorieren" the consultation names the missing file instead of an empty base.
TEST_F(Start, AMissingMemoFileIsNamedByTheConsultation) {
    fs::remove("terv.dbt");
    datadir::setMem("udat.mem", "MFOK", Value(true));
    Process pr;
    pr.term().pushKeys({'I'});
    ASSERT_EQ(pr.start({key::Enter}).end, End::ScriptEmpty);
    EXPECT_FALSE(used(*pr.rt));
    EXPECT_NE(pr.row(23).find("Memodatei TERV.DBT fehlt"), std::string::npos) << pr.row(23);
}

// A name from udat.mem that no base may have is refused once at start, on row 23 with the
// reason, and stays in udat.mem until the user loads a base: at the next start it is refused
// again, and the file menu's "Laden" replaces it.
TEST_F(Start, ARefusedBaseNameIsReportedAndKeptUntilABaseIsLoaded) {
    const std::string tooLong(300, 'A');
    struct Case {
        std::string name, why;
    } cases[] = {
        {"../x", "Pfad im Namen"},
        {"/abs", "Pfad im Namen"},
        {"UDAT", "Name einer Programmdatei"},
        {"TERV.X", "Punkt im Namen"},
        {tooLong, "Name zu lang"},
    };
    for (const Case& c : cases) {
        fresh();
        datadir::setMem("udat.mem", "MFDATEI", Value(c.name));
        auto before = directory();
        for (int run = 0; run < 2; ++run) {  // the message comes at every start
            Process pr;
            ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.name;
            std::string message = "Kontextbaum abgelehnt (" + c.why + "): ";
            EXPECT_EQ(pr.row(23, 3, int(message.size())), message) << c.name << pr.row(23);
            EXPECT_NE(pr.row(23).find(" Weiter mit <ESC>."), std::string::npos) << c.name;
            EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value(c.name)) << c.name;
        }
        Process pr;
        pr.term().pushKeys(
            {key::Esc, key::Esc, 'J', key::Enter});  // the message once, then the way out
        EXPECT_EQ(pr.start().end, End::Quit) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value(c.name)) << c.name;
        auto after = directory();
        EXPECT_EQ(after, before) << c.name << ": nothing made from the name, no work file left";
        Process loads;
        loads.term().pushKeys({key::Esc});
        loads.choose(3);  // Dateien, Laden
        loads.term().pushKeys({key::Enter});
        loads.term().pushText("strom");
        ASSERT_EQ(loads.start({key::Enter, key::Esc}).end, End::ScriptEmpty) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("STROM")) << c.name;
    }
}

// After "Ignorieren" at a missing udat.mem every variable of the file has its default of the
// right type; the file is written with them, and "Persönliche Daten" edits blank head lines.
// So does a udat.mem in which an older run saved the head lines as false.
TEST_F(Start, SettingsFileDefaultsHaveTheRightType) {
    struct Case {
        const char* name;
        bool missing;
    } cases[] = {{"missing", true}, {"head lines saved as false", false}};
    for (const Case& c : cases) {
        fresh();
        Process pr;
        if (c.missing) {
            fs::remove("udat.mem");
            pr.term().pushKeys({'I'});
        } else {
            for (int n = 1; n <= 6; ++n)
                datadir::setMem("udat.mem", "MFZEILE" + std::to_string(n), Value(false));
            datadir::setMem("udat.mem", "MFDATEI", Value(""));
        }
        pr.choose(5);  // Installation
        pr.choose(5);  // Persönliche Daten
        pr.term().pushText("Neue Zeile");
        pr.term().pushKeys({key::F10, key::Esc, key::Esc, 'J', key::Enter});
        ASSERT_EQ(pr.start().end, End::Quit) << c.name;
        EXPECT_EQ(pr.term().pending(), 0u) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("TERV")) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFOK"), Value(true)) << c.name;
        EXPECT_EQ(datadir::memValue("udat.mem", "MFZEILE1"),
                  Value("Neue Zeile" + std::string(60, ' ')))
            << c.name;
        for (const char* line : {"MFZEILE2", "MFZEILE3", "MFZEILE4", "MFZEILE5", "MFZEILE6"})
            EXPECT_EQ(datadir::memValue("udat.mem", line), Value(std::string(70, ' ')))
                << c.name << " " << line;
    }
}

// A run that answers "Ignorieren" to the error of restoring udat.mem, saves the head lines
// of "Persönliche Daten" (answering "Ignorieren" to the refused save) and leaves through the
// exit dialog; true when it went so.
bool savesHeadLinesPastAnUnreadSettingsFile() {
    Process pr;
    pr.term().pushKeys({'I'});
    pr.choose(5);  // Installation
    pr.choose(5);  // Persönliche Daten
    pr.term().pushKeys({key::F10, 'I', key::Esc, key::Esc, 'J', key::Enter});
    return pr.start().end == End::Quit && pr.term().pending() == 0;
}

// A udat.mem that exists but cannot be read is never written in that run: not by the start,
// not by "Persönliche Daten" (which says so through the error handler), not by the way out;
// the next start reports it again.
TEST_F(Start, ASettingsFileThatCouldNotBeReadIsNotOverwritten) {
    std::string b = support::slurp("udat.mem");
    b[b.size() - 1] = 'X';  // the end mark
    std::ofstream("udat.mem", std::ios::binary | std::ios::trunc) << b;
    EXPECT_TRUE(savesHeadLinesPastAnUnreadSettingsFile());
    EXPECT_EQ(support::slurp("udat.mem"), b);
    Process next;  // reports it again: "Ignorieren" answers the error of restoring it
    ASSERT_EQ(next.start({'I'}).end, End::ScriptEmpty);
    EXPECT_EQ(next.term().pending(), 0u);
    EXPECT_TRUE(memFileUnread(*next.rt, "udat"));
    EXPECT_EQ(next.row(10, 10, 8), "Abfragen");
    EXPECT_EQ(support::slurp("udat.mem"), b);
}

// The same as an ordinary user with udat.mem of mode 000.
TEST_F(Start, ASettingsFileTheUserCannotReadIsNotOverwritten) {
    ASSERT_TRUE(support::giveToOrdinaryUser(dir_));
    ::chmod("udat.mem", 0);
    std::string b = support::slurp("udat.mem");
    std::string failed = support::asOrdinaryUser([] {
        return std::string(savesHeadLinesPastAnUnreadSettingsFile() ? "" : "udat.mem was written");
    });
    EXPECT_EQ(failed, "");
    EXPECT_EQ(support::slurp("udat.mem"), b);
}

// Started without a base (its name refused), "Laden" in the file menu creates one with the
// knowledge-base structure and makes it current.
TEST_F(Start, WithoutABaseTheFileMenuLoadsOrCreatesOne) {
    datadir::setMem("udat.mem", "MFDATEI", Value("../x"));
    Process pr;
    pr.term().pushKeys({key::Esc, key::Down, key::Down, key::Enter, key::Enter});
    pr.term().pushText("neu");
    ASSERT_EQ(pr.start({key::Enter, 'J', key::Enter, key::Esc}).end, End::ScriptEmpty);
    EXPECT_EQ(pr.p.v.mfdatei.get(), Value("NEU"));
    dbselectarea(*pr.rt, 1);
    EXPECT_EQ(alias(*pr.rt), "NEU");
    EXPECT_EQ(fcount(*pr.rt), 38);
    EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("NEU"));
}

// Started without a base (its name refused), the file menu's items that need an open base (the
// editor, the copy, the append) say that no base is open instead of raising an error.
TEST_F(Start, WithoutABaseTheFileMenuSaysNoBaseIsOpen) {
    struct Case {
        const char* item;
        int downs;  // from "Laden" to the item
    } cases[] = {{"Bearbeiten", 2}, {"Kopieren", 4}, {"Anhaengen", 6}};
    for (const Case& c : cases) {
        fresh();
        datadir::setMem("udat.mem", "MFDATEI", Value("../x"));
        Process pr;
        std::vector<int> keys = {key::Esc, key::Down, key::Down, key::Enter};
        keys.insert(keys.end(), size_t(c.downs), key::Down);
        keys.push_back(key::Enter);
        pr.term().pushKeys(keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.item;
        EXPECT_NE(pr.row(23).find("Kein Kontextbaum geöffnet!"), std::string::npos)
            << c.item << pr.row(23);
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

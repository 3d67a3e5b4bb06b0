// Scenario tests of the installation menu, run through `start` in a copy of the delivered
// data: the menu, re-initialisation and its confirmation, reorganisation, the program date
// (with `pruefday`), the passwords (stored hashed, accepted by the password prompt) and the
// personal head lines.
#include "frame/tinst.h"

#include <gtest/gtest.h>

#include "frame/passwords.h"
#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"
#include "tests/frame/frame_fixture.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

// Each case below runs in its own copy of the data. The loops that change files call fresh()
// before every case, so a case that empties terv or rewrites a memory file does not leak into the
// next one.
class Inst : public datadir::InDataCopy {};

// The head line that re-initialisation writes into terv.mem as D1KOPF. After the run it shows on
// row 2 from column 20.
const char* const kNewHead = ">>>  Z V - T E R V A N - S H E L L  <<<";

// Main menu -> "Installation" (the fifth item).
void openInst(Process& pr) { pr.choose(5); }

// Reads one variable of a memory file through datadir::memValue. A value that is not text becomes
// "<not text>", so a comparison with the expected text fails visibly instead of calling str() on a
// logical or date value.
std::string memText(const std::string& file, const std::string& name) {
    Value v = datadir::memValue(file, name);
    return v.isChar() ? v.str() : "<not text>";
}

// Appends blanks up to n cells. s must be no longer than n. For example, padded("alt1", 10) gives
// "alt1" followed by six blanks, the 10-character field the passwords and head lines are kept in.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// The number of screen cells a UTF-8 text takes.
int cells(const std::string& utf8) {
    int n = 0;
    // Counts each byte except UTF-8 continuation bytes, which have the form 10xxxxxx. "Passwörter
    // ändern" is 19 bytes, but ö and ä are two bytes each, so it counts 17 cells.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// Stores both passwords (hashed) in upass.mem before a start.
void setPasswords(const std::string& one, const std::string& two) {
    // Each password is padded to its 10-character field before passwordStore hashes it. The checks
    // in PasswordChanges pad the same way before calling passwordMatches.
    datadir::setMem("upass.mem", "M2PASS1", Value(frame::passwordStore(padded(one, 10))));
    datadir::setMem("upass.mem", "M2PASS2", Value(frame::passwordStore(padded(two, 10))));
}

// --- the menu --------------------------------------------------------------------------

TEST_F(Inst, MenuShowsTitleAndItemsAndEscReturnsToTheMainMenu) {
    Process pr;
    openInst(pr);
    // The keys queued so far are read in order. End::ScriptEmpty means the program was still
    // waiting for input when the script ran out, so the screen shows where it stopped.
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ");
    const char* items[] = {"Programminitialisierung", "Dateienreorganisation",
                           "Programmdatum ändern", "Passwörter ändern", "Persönliche Daten"};
    for (int i = 0; i < 5; ++i) {
        // The five items sit on rows 10 to 14 at column 10. The width is taken from cells()
        // because the umlauts take two bytes but one cell.
        EXPECT_EQ(pr.row(10 + i, 10, cells(items[i])), items[i]);
    }

    Process back;
    openInst(back);
    back.term().pushKeys({key::Esc});
    ASSERT_EQ(back.start().end, End::ScriptEmpty);
    // "Abfragen" at row 10, column 10 is the first item of the main menu, which shows that Esc
    // left the installation menu.
    EXPECT_EQ(back.row(10, 10, 8), "Abfragen");
    EXPECT_EQ(back.p.v.mzunter.get().number(), 0);
}

// --- item 1: Programminitialisierung ----------------------------------------------------

TEST_F(Inst, InitialisationFormTexts) {
    Process pr;
    openInst(pr);
    pr.choose(1);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);  // waits in the confirmation field
    EXPECT_EQ(pr.row(8, 13, 53), "WOLLEN SIE WIRKLICH DAS PROGRAMM NEU INITIALISIEREN ?");
    EXPECT_EQ(pr.row(9, 20, 40), "Wenn JA, dann tippen Sie bitte das Wort ");
    EXPECT_EQ(pr.row(11, 35, 10), " \"WEITER\" ");
    EXPECT_EQ(pr.row(13, 28, 23), "in das Eingabefeld ein.");
    EXPECT_EQ(pr.row(14, 15, 49), "Andernfalls beenden Sie diese Funktion mit <ESC>.");
    // The entry field is 10 cells wide, at columns 35 to 44. The colour checks on columns 34 and
    // 45 prove the N/W field colour stops exactly at its ends.
    EXPECT_EQ(pr.row(17, 35, 10), frame_test::blanks(10));
    EXPECT_EQ(pr.color(17, 35), "N/W") << "the entry field";
    EXPECT_EQ(pr.color(17, 44), "N/W");
    EXPECT_EQ(pr.color(17, 34), "W+/B");
    EXPECT_EQ(pr.color(17, 45), "W+/B");
    EXPECT_NE(pr.row(21).find("│   <F10>=Aktion   │   <ESC>=Abbruch   │"), std::string::npos);
    EXPECT_EQ(pr.row(6, 0, 2), "╔═");
    EXPECT_EQ(pr.row(21, 78, 2), "═╝");
    EXPECT_EQ(setcursor(*pr.rt), 1);
}

// Which confirmations re-initialise; a refused one changes nothing.
TEST_F(Inst, InitialisationConfirmation) {
    // The table expects the confirmation to be accepted without regard to case, and only by its
    // first six characters. "weiterlauf" starts with "weiter" and is accepted, while " WEITER"
    // starts with " WEITE" and is refused. Esc, or F10 on other text, leaves the data as it was.
    struct Case {
        const char* typed;
        int endKey;
        bool done;
    } cases[] = {
        {"WEITER", key::Enter, true},     {"weiter", key::Enter, true},
        {"Weiter    ", key::Enter, true}, {"WEITERXYZ", key::Enter, true},
        {"weiterlauf", key::Enter, true}, {" WEITER", key::Enter, false},
        {"WEITE", key::Enter, false},     {"", key::Enter, false},
        {"WEITER", key::Esc, false},      {"NEIN", key::F10, false},
    };
    for (const auto& c : cases) {
        fresh();
        Process pr;
        openInst(pr);
        pr.choose(1);
        pr.term().pushText(c.typed);
        // A zero end key would push nothing and leave the field waiting.
        if (c.endKey) pr.term().pushKeys({c.endKey});
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.typed;
        EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ") << c.typed;
        // The delivered terv holds 15 records. A successful re-initialisation leaves 0.
        EXPECT_EQ(reccount(*pr.rt), c.done ? 0 : 15) << c.typed;
        // Memory files hold CP850 bytes, so the expected delivered line is converted from UTF-8
        // before it is padded to 70.
        EXPECT_EQ(memText("udat.mem", "MFZEILE1"),
                  c.done ? frame_test::blanks(70) : padded(cp850(u8"TERVAN-Beispielbüro"), 70))
            << c.typed;
    }
}

TEST_F(Inst, InitialisationSwitchesToAnEmptyTervAndResetsTheMemoryFiles) {
    // Starts from STROM as the current base with both passwords set. STROM's files are read now so
    // the test can prove that re-initialisation leaves the other base untouched.
    datadir::setMem("udat.mem", "MFDATEI", Value("STROM"));
    setPasswords("alt1", "alt2");
    std::string stromDbf = support::slurp("strom.dbf"), stromMem = support::slurp("strom.mem");
    Process pr;
    openInst(pr);
    // Installation is gated by password 2. The answer "alt2" is queued after the menu choice and
    // before item 1, in the order the prompts read it.
    pr.term().pushText("alt2");
    pr.term().pushKeys({key::Enter});
    pr.choose(1);
    pr.term().pushText("WEITER");
    pr.term().pushKeys({key::Enter});
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    auto& rt = *pr.rt;
    EXPECT_EQ(select(rt), 1);
    EXPECT_EQ(alias(rt), "TERV");
    EXPECT_EQ(reccount(rt), 0);
    EXPECT_EQ(memText("udat.mem", "MFDATEI"), "TERV");
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(memText("udat.mem", "MFZEILE" + std::to_string(n)), frame_test::blanks(70)) << n;
    // A password reset to ten blanks counts as unset, as passwordSet confirms at the end.
    EXPECT_EQ(memText("upass.mem", "M2PASS1"), frame_test::blanks(10));
    EXPECT_EQ(memText("upass.mem", "M2PASS2"), frame_test::blanks(10));
    EXPECT_EQ(memText("terv.mem", "D1KOPF"), kNewHead);
    EXPECT_EQ(memText("terv.mem", "D1AUTOR"), "");
    EXPECT_EQ(memText("terv.mem", "D1AUTORADR"), "");
    EXPECT_EQ(support::slurp("strom.dbf"), stromDbf);
    EXPECT_EQ(support::slurp("strom.mem"), stromMem);
    EXPECT_EQ(pr.row(1, 4, 8), "│ TERV │");
    EXPECT_EQ(pr.row(2, 20, 39), kNewHead);
    // The message row 23 is left blank after the switch.
    EXPECT_EQ(pr.row(23, 1, 78), frame_test::blanks(78));
    EXPECT_FALSE(frame::passwordSet(pr.p.v.m2pass2.get()));
}

TEST_F(Inst, InitialisationCreatesAMissingTerv) {
    datadir::setMem("udat.mem", "MFDATEI", Value("STROM"));
    fs::remove("terv.dbf");
    fs::remove("terv.dbt");
    Process pr;
    openInst(pr);
    pr.choose(1);
    pr.term().pushText("WEITER");
    pr.term().pushKeys({key::Enter});
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_TRUE(fs::exists("terv.dbf"));
    EXPECT_TRUE(fs::exists("terv.dbt"));
    // The base is built through a $temp$.dbf work file that must not remain. The new table has 38
    // fields and no records.
    EXPECT_FALSE(fs::exists("$temp$.dbf"));
    EXPECT_EQ(alias(*pr.rt), "TERV");
    EXPECT_EQ(fcount(*pr.rt), 38);
    EXPECT_EQ(reccount(*pr.rt), 0);
    EXPECT_EQ(memText("terv.mem", "D1KOPF"), kNewHead);
}

// --- item 2: Dateienreorganisation --------------------------------------------------------

TEST_F(Inst, ReorganisationPacksTheBaseAndClearsTheMessageRow) {
    {
        // A separate Process marks record 3 as deleted and closes all areas before the scenario
        // runs, so the deletion is on disk. The block ends that Process before the next one
        // starts.
        Process prep;
        dbusearea(*prep.rt, false, "terv");
        dbgoto(*prep.rt, 3);
        dbdelete(*prep.rt);
        dbcloseall(*prep.rt);
    }
    Process pr;
    openInst(pr);
    pr.choose(2);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ");
    EXPECT_EQ(select(*pr.rt), 1);
    // Packing removes the one deleted record, so 15 becomes 14. No temp.dbf is left behind.
    EXPECT_EQ(reccount(*pr.rt), 14);
    EXPECT_EQ(pr.row(23, 1, 78), frame_test::blanks(78));
    EXPECT_FALSE(fs::exists("temp.dbf"));
}

TEST_F(Inst, ReorganisationWithoutSpaceShowsTindsMessage) {
    Process pr;
    openInst(pr);
    pr.choose(2);
    pr.rt->files.setFreeSpace(0.0);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);  // waits for Esc on the message
    EXPECT_NE(pr.row(23).find("Zu wenig Speicherplatz für die Reorganisation!"), std::string::npos);
}

// --- item 3: Programmdatum ändern ----------------------------------------------------------

TEST_F(Inst, DateFormTexts) {
    Process pr;
    openInst(pr);
    pr.choose(3);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(11, 20, 17), "AKTUELLES DATUM :");
    // Both the current date and the prefilled new date show as 13.12.26.
    EXPECT_EQ(pr.row(11, 45, 8), "13.12.26");
    EXPECT_EQ(pr.row(13, 20, 13), "NEUES DATUM :");
    EXPECT_EQ(pr.row(13, 45, 8), "13.12.26");
    EXPECT_NE(pr.row(21).find("│  <F10>=Speichern  │  <ESC>=Abbruch  │"), std::string::npos);
}

// The typed date, its century correction and the date in the head.
TEST_F(Inst, DateChangeCorrectsTheCenturyAndShowsInTheHead) {
    // The typed text overwrites the prefilled "131226". With F10, "0105" therefore gives "010526",
    // so 1 May 2026. Esc keeps 13.12.2026. Six blanks give an empty date whose head shows "  .  .
    // ". Years typed as 60, 96 and 50 end in 2060, 2096 and 2050.
    struct Case {
        const char* typed;
        int endKey;
        Ymd want;
        const char* head;
    } cases[] = {
        {"010160", key::Enter, {2060, 1, 1}, "01.01.60"},
        {"290296", key::Enter, {2096, 2, 29}, "29.02.96"},
        {"311250", key::Enter, {2050, 12, 31}, "31.12.50"},
        {"0105", key::Esc, {2026, 12, 13}, "13.12.26"},
        {"0105", key::F10, {2026, 5, 1}, "01.05.26"},
        {"      ", key::Enter, {0, 0, 0}, "  .  .  "},
    };
    for (const auto& c : cases) {
        Process pr;
        openInst(pr);
        pr.choose(3);
        pr.term().pushText(c.typed);
        if (c.endKey) pr.term().pushKeys({c.endKey});
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.typed;
        const Value& day = pr.p.v.day.get();
        // Even a blank entry must leave day as a date value, so ymdOf can read it.
        ASSERT_TRUE(day.isDate()) << c.typed;
        Ymd got = ymdOf(day.date());
        EXPECT_EQ(got.year, c.want.year) << c.typed;
        EXPECT_EQ(got.month, c.want.month) << c.typed;
        EXPECT_EQ(got.day, c.want.day) << c.typed;
        // Row 1 holds the date box from column 64, the same box the start draws.
        EXPECT_EQ(pr.row(1, 64, 12), std::string("│ ") + c.head + " │") << c.typed;
        EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ") << c.typed;
    }
}

TEST(Pruefday, CenturyCases) {
    frame_test::Prog f;
    struct Case {
        // By this table, pruefday moves a year from 1951 to 1999 up by a century: 1951 becomes
        // 2051 and 1999 becomes 2099. Years 2000 and 2050 stay as they are, and the empty date
        // stays empty.
        Ymd in, want;
    } cases[] = {
        {{1960, 1, 1}, {2060, 1, 1}}, {{1996, 2, 29}, {2096, 2, 29}},
        {{1951, 3, 5}, {2051, 3, 5}}, {{2050, 12, 31}, {2050, 12, 31}},
        {{2000, 1, 1}, {2000, 1, 1}}, {{1999, 12, 31}, {2099, 12, 31}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Date got = frame::pruefday(f.p, dateFromYmd(c.in.year, c.in.month, c.in.day));
        EXPECT_EQ(got, dateFromYmd(c.want.year, c.want.month, c.want.day)) << c.in.year;
    }
}

// --- item 4: Passwörter ändern ---------------------------------------------------------------

TEST_F(Inst, PasswordFormShowsAMaskForSetPasswordsAndBlanksOtherwise) {
    // Only password 1 is set. Its field shows ten mask dots and a blank in 11 cells, while
    // password 2's field is all blanks.
    datadir::setMem("upass.mem", "M2PASS1", Value(frame::passwordStore("alt1      ")));
    Process pr;
    openInst(pr);
    pr.choose(4);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(11, 25, 12), "PASSWORT 1 :");
    EXPECT_EQ(pr.row(11, 40, 11), "·········· ");
    EXPECT_EQ(pr.row(13, 25, 12), "PASSWORT 2 :");
    EXPECT_EQ(pr.row(13, 40, 11), frame_test::blanks(11));
    EXPECT_NE(pr.row(21).find("│  <F10>=Speichern  │  <ESC>=Abbruch  │"), std::string::npos);
}

// What each entry leaves in upass.mem, starting from the passwords "alt1" and "alt2".
TEST_F(Inst, PasswordChanges) {
    // Kept means the stored text is unchanged. Removed means ten blanks. Hash means a new stored
    // value that matches the case's hash entry.
    enum class Want { Kept, Removed, Hash };
    // The table expects any typed text to be hashed, even the mask's own character. A field left
    // to its mask keeps the old value. Deleting part of the mask and confirming removes the
    // password. Esc after the first field keeps the second.
    struct Case {
        const char* name;
        std::vector<int> keys;
        Want one, two;
        const char *hash1, *hash2;  // the entry a Hash result matches
    } cases[] = {
        {"both new",
         {'n', 'e', 'u', '1', key::Enter, 'n', 'e', 'u', '2', key::Enter},
         Want::Hash,
         Want::Hash,
         "neu1",
         "neu2"},
        {"both kept", {key::Enter, key::Enter}, Want::Kept, Want::Kept, "", ""},
        {"Esc at once", {key::Esc}, Want::Kept, Want::Kept, "", ""},
        {"both blanked",
         {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', key::Enter,
          ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', key::Enter},
         Want::Removed,
         Want::Removed,
         "",
         ""},
        {"first left, then Esc",
         {'n', 'e', 'u', key::Enter, 'x', key::Esc},
         Want::Hash,
         Want::Kept,
         "neu",
         ""},
        {"F10 in the first", {'n', 'e', 'u', key::F10}, Want::Hash, Want::Kept, "neu", ""},
        {"second only",
         {key::Enter, 'z', 'w', 'e', 'i', key::Enter},
         Want::Kept,
         Want::Hash,
         "",
         "zwei"},
        {"mask partly deleted",
         {key::Del, key::Del, key::Enter, key::Esc},
         Want::Removed,
         Want::Kept,
         "",
         ""},
        {"a middle dot typed",
         {'a', 0xFA, 'b', key::Enter, key::Esc},
         Want::Hash,
         Want::Kept,
         "a\xFA"
         "b",
         ""},
        {"the mask typed",
         {0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, key::Enter, key::Esc},
         Want::Hash,
         Want::Kept,
         "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA",
         ""},
        {"moved in the mask, then typed",
         {key::End, 'x', 'y', 'z', '9', key::Enter, key::Esc},
         Want::Hash,
         Want::Kept,
         "xyz9",
         ""},
    };
    for (const auto& c : cases) {
        fresh();
        setPasswords("alt1", "alt2");
        // The old hashed values are taken before the run, so Kept can compare against the exact
        // stored text.
        std::string old1 = memText("upass.mem", "M2PASS1"), old2 = memText("upass.mem", "M2PASS2");
        Process pr;
        openInst(pr);
        pr.term().pushText("alt2");
        pr.term().pushKeys({key::Enter});
        pr.choose(4);
        pr.term().pushKeys(c.keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.name;
        EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ") << c.name;
        // A new hash must start with '$' and must not contain the entry in plain text.
        // passwordMatches must also accept the entry padded to 10.
        auto check = [&](const char* var, Want want, const std::string& old, const char* entry) {
            std::string now = memText("upass.mem", var);
            switch (want) {
                case Want::Kept:
                    EXPECT_EQ(now, old) << c.name << " " << var;
                    break;
                case Want::Removed:
                    EXPECT_EQ(now, frame_test::blanks(10)) << c.name << var;
                    break;
                case Want::Hash:
                    EXPECT_EQ(now[0], '$') << c.name << " " << var;
                    EXPECT_EQ(now.find(entry), std::string::npos) << c.name << " " << var;
                    EXPECT_TRUE(frame::passwordMatches(Value(now), padded(entry, 10)))
                        << c.name << " " << var;
                    break;
            }
        };
        // Both variables are checked in every case, so a change to one field that leaks into the
        // other fails.
        check("M2PASS1", c.one, old1, c.hash1);
        check("M2PASS2", c.two, old2, c.hash2);
    }
}

// The new password 2 opens the installation menu in the next run; password 1 does not.
TEST_F(Inst, ChangedPasswordIsAcceptedByThePasswordPrompt) {
    Process first;
    openInst(first);
    // No password prompt is answered before item 4. This run expects Installation to open without
    // one, and ends back in the main menu.
    first.choose(4);
    first.term().pushText("eins");
    first.term().pushKeys({key::Enter});
    first.term().pushText("zwei");
    first.term().pushKeys({key::Enter, key::Esc});  // back in the main menu
    ASSERT_EQ(first.start().end, End::ScriptEmpty);
    EXPECT_EQ(first.row(10, 10, 8), "Abfragen");

    struct Case {
        const char* entry;
        bool granted;
    } cases[] = {{"zwei", true}, {"eins", false}, {"", false}};
    for (const auto& c : cases) {
        Process pr;
        openInst(pr);
        pr.term().pushText(c.entry);
        pr.term().pushKeys({key::Enter});
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.entry;
        if (c.granted) {
            EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ") << c.entry;
        } else {
            EXPECT_NE(pr.row(23).find("ZUGRIFF VERWEIGERT!"), std::string::npos) << c.entry;
        }
    }
}

TEST_F(Inst, BlankPasswordsNoLongerGateTheMenu) {
    setPasswords("alt1", "alt2");
    Process first;
    openInst(first);
    first.term().pushText("alt2");
    first.term().pushKeys({key::Enter});
    first.choose(4);
    // Both fields are overtyped with ten blanks, which removes both passwords. The next run opens
    // Installation with no keys queued.
    first.term().pushText(std::string(10, ' '));
    first.term().pushKeys({key::Enter});
    first.term().pushText(std::string(10, ' '));
    first.term().pushKeys({key::Enter});
    ASSERT_EQ(first.start().end, End::ScriptEmpty);

    Process pr;
    openInst(pr);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ");
}

// --- item 5: Persönliche Daten ----------------------------------------------------------------

TEST_F(Inst, PersonalDataFormTexts) {
    Process pr;
    openInst(pr);
    pr.choose(5);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.row(1, 1, 2), "╔═");
    EXPECT_EQ(pr.row(23, 77, 2), "═╝");
    EXPECT_EQ(pr.row(2, 14, 50), "Geben Sie bitte hier Ihre gewünschten persönlichen");
    EXPECT_EQ(pr.row(3, 14, 50), "      Daten ein oder übernehmen Sie diese :       ");
    EXPECT_EQ(pr.row(4, 2, 76), std::string(76, '-'));
    for (int n = 1; n <= 6; ++n) {
        int row = 2 + 3 * n;
        EXPECT_EQ(pr.row(row, 5, 13), "Kopfzeile " + std::to_string(n) + " :") << n;
    }
    // 19 is the cell width of "TERVAN-Beispielbüro", which is 20 bytes. So the blanks fill the row
    // up to 70 cells.
    EXPECT_EQ(pr.row(6, 5, 70), "TERVAN-Beispielbüro" + frame_test::blanks(70 - 19));
    EXPECT_EQ(pr.row(15, 5, 70), padded("12345 Musterstadt", 70));
    EXPECT_NE(pr.row(23).find("│  <F10>=Speichern  │  <ESC>=Abbruch  │"), std::string::npos);
    EXPECT_EQ(pr.row(0), frame_test::blanks(80));
}

// What each entry leaves in udat.mem.
TEST_F(Inst, PersonalLinesAreSaved) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char *line1, *line2;
    } cases[] = {
        {"first changed, rest by Enter",
         {'N', 'e', 'u', ' ', ' ', ' ', key::Enter, key::Enter, key::Enter, key::Enter, key::Enter,
          key::Enter},
         "Neu   -Beispielbüro",
         "Abteilung Druckerdienst"},
        {"first left, second abandoned",
         {'A', 'B', key::Enter, 'X', 'Y', key::Esc},
         "ABRVAN-Beispielbüro",
         "Abteilung Druckerdienst"},
        {"second changed, F10",
         {key::Down, 'Z', key::F10},
         "TERVAN-Beispielbüro",
         "Zbteilung Druckerdienst"},
    };
    for (const auto& c : cases) {
        fresh();
        Process pr;
        openInst(pr);
        pr.choose(5);
        pr.term().pushKeys(c.keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.name;
        // The case texts are plain char literals, so they are reinterpreted as UTF-8 for cp850.
        EXPECT_EQ(memText("udat.mem", "MFZEILE1"),
                  padded(cp850(reinterpret_cast<const char8_t*>(c.line1)), 70))
            << c.name;
        EXPECT_EQ(memText("udat.mem", "MFZEILE2"),
                  padded(cp850(reinterpret_cast<const char8_t*>(c.line2)), 70))
            << c.name;
        EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ") << c.name;
    }
}

// The head (rows 1-5) and the foot (rows 22-24) are what they were before the form.
TEST_F(Inst, PersonalDataRestoresTheScreen) {
    Process before;
    openInst(before);
    ASSERT_EQ(before.start().end, End::ScriptEmpty);
    Process after;
    openInst(after);
    after.choose(5);
    after.term().pushKeys({key::Esc});
    ASSERT_EQ(after.start().end, End::ScriptEmpty);
    // Rows 0 to 5 and 22 to 24 of a run that escapes the form are compared with those of a run
    // that only stops in the menu.
    for (int r : {0, 1, 2, 3, 4, 5, 22, 23, 24}) EXPECT_EQ(after.row(r), before.row(r)) << r;
}

// --- moving in the forms ------------------------------------------------------------------

// Up in the first field, Down in the last and PgUp/PgDn stay in the form: it is still read,
// so nothing is saved until it is confirmed.
TEST_F(Inst, MovementKeysStayInTheForm) {
    struct Case {
        const char* name;
        int item;
        std::vector<int> keys;
        int row, col;  // a place of the form's text that shows it is still read
        const char* text;
    } cases[] = {
        {"up in the confirmation", 1, {key::Up}, 13, 28, "in das Eingabefeld ein."},
        {"pgdn in the confirmation", 1, {key::PgDn}, 13, 28, "in das Eingabefeld ein."},
        {"up in the date", 3, {key::Up}, 13, 20, "NEUES DATUM :"},
        {"pgup in the date", 3, {key::PgUp}, 13, 20, "NEUES DATUM :"},
        {"up in the first line", 5, {key::Up}, 5, 5, "Kopfzeile 1 :"},
        {"down in the last line",
         5,
         {key::Down, key::Down, key::Down, key::Down, key::Down, key::Down},
         20,
         5,
         "Kopfzeile 6 :"},
    };
    for (const auto& c : cases) {
        fresh();
        Process pr;
        openInst(pr);
        pr.choose(c.item);
        pr.term().pushKeys(c.keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty) << c.name;
        EXPECT_EQ(pr.row(c.row, c.col, int(std::string(c.text).size())), c.text) << c.name;
        // The form covers the menu title on row 6, so the title must be absent there.
        EXPECT_EQ(pr.row(6, 12, 23).find("INSTALLATIONSMEN"), std::string::npos)
            << c.name << ": the form was not left";
    }
}

// After a movement key at an end the form goes on: what is typed then is saved on F10.
TEST_F(Inst, FormsGoOnAfterAMovementKeyAtTheirEnds) {
    fresh();
    Process pr;
    openInst(pr);
    pr.choose(5);
    pr.term().pushKeys({key::Up, 'Z', key::Down, key::Down, key::Down, key::Down, key::Down,
                        key::Down, key::PgDn, 'Q', key::F10});
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(memText("udat.mem", "MFZEILE1"), padded(cp850(u8"ZERVAN-Beispielbüro"), 70));
    EXPECT_EQ(memText("udat.mem", "MFZEILE6").substr(0, 1), "Q");
    EXPECT_EQ(pr.row(6, 12, 23), " > INSTALLATIONSMENÜ < ");

    Process date;
    openInst(date);
    date.choose(3);
    date.term().pushKeys({key::Up, key::PgDn});
    // Up and PgDn stay in the date field. The typed date then ends with a carriage return and is
    // corrected to 2060.
    date.term().pushText("010160\r");
    ASSERT_EQ(date.start().end, End::ScriptEmpty);
    EXPECT_EQ(ymdOf(date.p.v.day.get().date()).year, 2060);
}

}  // namespace

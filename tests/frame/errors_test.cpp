// Tests of the error handler: the message, the choices of the alert, retry and skip, the end
// with exit code 1, the network-error flag, and the callback in force while it runs.
#include "frame/errors.h"

#include <gtest/gtest.h>

#include "platform/funcs.h"
#include "platform/keyboard.h"
#include "tests/frame/frame_fixture.h"

using frame_test::Prog;
using platform::ErrorInfo;
using platform::Value;
namespace key = platform::key;

namespace {

// Every error built here has subcode 1003, description "Datei fehlt" and file "udat.mem"; with
// canretry and candefault left false, the alert offers only Abbrechen and Verlassen.
ErrorInfo error(int gencode, int oscode = 0, bool canretry = false, bool candefault = false) {
    ErrorInfo e = platform::makeError(gencode, 1003, "Datei fehlt", "udat.mem", {}, oscode);
    e.canretry = canretry;
    e.candefault = candefault;
    return e;
}

// Whether some screen row holds `text` (UTF-8).
bool onScreen(const Prog& t, const std::string& text) {
    // Rows 0 to 24 cover the whole text screen, and a substring match finds `text` at any column.
    for (int r = 0; r < 25; ++r)
        if (t.row(r).find(text) != std::string::npos) return true;
    return false;
}

TEST(Errormessa, Texts) {
    struct Case {
        const char* name;
        ErrorInfo e;
        const char* text;
    };
    // Severity 902 turns "Warnung" into "Fehler", while 901 still gives "Warnung".
    ErrorInfo severe = error(21);
    severe.severity = 902;
    ErrorInfo at901 = error(21);
    at901.severity = 901;
    // An empty subsystem and a non-numeric subcode each print as three question marks; the escaped
    // `?\?\?` keeps the compiler from reading trigraphs.
    ErrorInfo unfilled = error(21);
    unfilled.subsystem = Value();
    unfilled.subcode = Value("x");
    // With no file name, the operation text follows the colon instead; a file name of blanks only
    // counts as none.
    ErrorInfo byOperation = platform::makeError(7, 2, "Syntaxfehler", "", "A +");
    ErrorInfo blankFile = platform::makeError(7, 2, "Syntaxfehler", "   ", "A +");
    // With neither description nor file, only the codes and two blanks remain.
    ErrorInfo bare = platform::makeError(14, 5, "", "", "");
    const Case cases[] = {
        {"runtime error", error(21), "Warnung TERVAN/1003  Datei fehlt: udat.mem"},
        {"severe", severe, "Fehler TERVAN/1003  Datei fehlt: udat.mem"},
        {"severity 901", at901, "Warnung TERVAN/1003  Datei fehlt: udat.mem"},
        {"members not filled", unfilled, "Warnung ?\?\?/?\?\?  Datei fehlt: udat.mem"},
        {"operation", byOperation, "Warnung TERVAN/2  Syntaxfehler: A +"},
        {"blank file name", blankFile, "Warnung TERVAN/2  Syntaxfehler: A +"},
        {"nothing but codes", bare, "Warnung TERVAN/5  "},
        {"101 without oscode", error(101),
         "Warnung TERVAN/1003  Datei fehlt: udat.mem Druckerfehler ist wahrscheinlich!"},
        {"101 with oscode", error(101, 5), "Warnung TERVAN/1003  Datei fehlt: udat.mem"},
    };
    // Gencode 101 adds the printer hint only when oscode is 0: error(101, 5) prints the plain
    // message.
    for (const Case& c : cases) EXPECT_EQ(frame::errormessa(c.e), c.text) << c.name;
}

TEST(Zverror, ChoicesInOrder) {
    struct Case {
        bool canretry, candefault;
        const char* row;
    };
    // Abbrechen and Verlassen always come first, then Wiederholen if canretry and Ignorieren if
    // candefault, four blanks apart.
    const Case cases[] = {
        {false, false, " Abbrechen    Verlassen "},
        {true, false, " Abbrechen    Verlassen    Wiederholen "},
        {false, true, " Abbrechen    Verlassen    Ignorieren "},
        {true, true, " Abbrechen    Verlassen    Wiederholen    Ignorieren "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Prog t;
        frame::installErrorHandler(t.p);
        bool shown = false;
        // onWait runs whenever the terminal awaits a key, so the screen is sampled while the alert
        // is up; once seen, `shown` stays true.
        t.term().onWait = [&] { shown = shown || onScreen(t, c.row); };
        ErrorInfo e = error(21, 0, c.canretry, c.candefault);
        // No keys are scripted, so the alert's wait finds the script empty and throws; that is how
        // each case leaves the handler.
        EXPECT_THROW(t.rt->err.raise(e), platform::ScriptExhausted);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(onScreen(t, "Wiederholen    Ignorieren    ")) << "no fifth choice";
    }
}

// A nonzero oscode adds the line "(DOS Fehler n)" to the alert, with n its value.
TEST(Zverror, AlertTextWithAndWithoutOscode) {
    for (int oscode : {0, 2}) {
        Prog t;
        frame::installErrorHandler(t.p);
        bool message = false, dosLine = false;
        t.term().onWait = [&] {
            message = message || onScreen(t, "Warnung TERVAN/1003  Datei fehlt: udat.mem");
            dosLine = dosLine || onScreen(t, "(DOS Fehler 2)");
        };
        EXPECT_THROW(t.rt->err.raise(error(21, oscode, true)), platform::ScriptExhausted);
        EXPECT_TRUE(message);
        EXPECT_EQ(dosLine, oscode == 2);
    }
}

TEST(Zverror, RetryAndSkip) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        platform::Outcome outcome;
    };
    // Keys match either case ('w', 'I'). Esc only shows the alert again, and three Right presses
    // move from Abbrechen to the fourth choice, Ignorieren.
    const Case cases[] = {
        {"Wiederholen", {'w'}, platform::Outcome::Retry},
        {"Ignorieren", {'I'}, platform::Outcome::Default},
        {"Esc shows the alert again", {key::Esc, key::Esc, 'w'}, platform::Outcome::Retry},
        {"chosen with the arrows",
         {key::Right, key::Right, key::Right, key::Enter},
         platform::Outcome::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prog t;
        frame::installErrorHandler(t.p);
        t.term().pushKeys(c.keys);
        EXPECT_EQ(t.rt->err.raise(error(21, 0, true, true)), c.outcome);
        // Nothing left pending proves every scripted key, the two Esc included, was read.
        EXPECT_EQ(t.term().pending(), 0u);
        EXPECT_EQ(t.rt->err.errorlevel(), 0);
    }
}

// zverror is called directly, without the handler installed. For gencode 411 Ignorieren yields the
// number 0, not false as for 21.
TEST(Zverror, Results) {
    struct Case {
        int gencode;
        int key;
        Value result;
    };
    const Case cases[] = {
        {21, 'w', Value(true)},
        {21, 'i', Value(false)},
        {411, 'i', Value(0)},
        {411, 'w', Value(true)},
    };
    for (const Case& c : cases) {
        Prog t;
        ErrorInfo e = error(c.gencode, 0, true, true);
        t.term().pushKeys({c.key});
        EXPECT_EQ(frame::zverror(t.p, e), c.result) << c.gencode << " " << char(c.key);
    }
}

TEST(Zverror, AbbrechenAndVerlassenEndWithExitCode1) {
    struct Case {
        int key;
        int oscode;
        const char* printed;
    };
    const Case cases[] = {
        {'a', 0, "Warnung TERVAN/1003  Datei fehlt: udat.mem"},
        {'v', 0, "Warnung TERVAN/1003  Datei fehlt: udat.mem"},
        {'A', 2, "Warnung TERVAN/1003  Datei fehlt: udat.mem (DOS Error 2) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        Prog t;
        frame::installErrorHandler(t.p);
        std::vector<std::string> rows;
        // The rows are taken at each wait, so they end as the key prompt left them after the alert
        // closed.
        t.term().onWait = [&] { rows = {t.row(0), t.row(1), t.row(2), t.row(3)}; };
        // 'x' answers "Weiter mit beliebiger Taste..." after the choice.
        t.term().pushKeys({c.key, 'x'});
        try {
            t.rt->err.raise(error(21, c.oscode));
            ADD_FAILURE() << "the program did not end";
        } catch (const platform::QuitException& q) {
            EXPECT_EQ(q.code, 1);
        }
        EXPECT_EQ(t.rt->err.errorlevel(), 1);
        EXPECT_EQ(t.term().pending(), 0u);
        std::string printed = c.printed;
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], frame_test::blanks(80));
        // The printed line is padded to 80 columns and, unlike the alert, says "(DOS Error 2)"
        // with a trailing blank.
        EXPECT_EQ(rows[1], printed + frame_test::blanks(80 - int(printed.size())));
        EXPECT_EQ(rows[2].substr(0, 30), "Weiter mit beliebiger Taste...");
        EXPECT_EQ(rows[3], frame_test::blanks(80));
    }
}

// A message longer than a row is printed whole, broken between words over the rows it
// needs, and goes with the end to main for standard error: the file name and the error code
// at its end are never lost.
TEST(Zverror, TheLastMessageIsPrintedWhole) {
    Prog t;
    frame::installErrorHandler(t.p);
    ErrorInfo e = platform::makeError(24, 24,
                                      "Schreibfehler (Stelle 1048576): Kein Platz mehr auf dem "
                                      "Datentraeger",
                                      "wissensbasis_mit_langem_namen.dbt", {}, 28);
    std::vector<std::string> rows;
    t.term().onWait = [&] { rows = {t.row(1), t.row(2), t.row(3)}; };
    t.term().pushKeys({'a', 'x'});
    // The message with oscode 28 exceeds 80 bytes. The QuitException carries it whole, so the
    // caller can write it to standard error.
    std::string full = frame::errormessa(e) + " (DOS Error 28) ";
    ASSERT_GT(full.size(), 80u);
    try {
        t.rt->err.raise(e);
        ADD_FAILURE() << "the program did not end";
    } catch (const platform::QuitException& q) {
        EXPECT_EQ(q.message, full);
    }
    ASSERT_EQ(rows.size(), 3u);
    // Joining both trimmed rows with one blank gives back the whole message, so the break fell at
    // a blank between words.
    std::string shown = platform::trim(rows[0]) + " " + platform::trim(rows[1]);
    EXPECT_EQ(shown, platform::trim(full));
    EXPECT_EQ(rows[0].back(), ' ') << "broken between words: " << rows[0];
    EXPECT_EQ(rows[2].substr(0, 30), "Weiter mit beliebiger Taste...");
}

TEST(Zverror, NetworkErrorFlag) {
    struct Case {
        int gencode, oscode;
        bool candefault, neterr;
    };
    // Only 101 with oscode 32 and 998 with candefault set the flag; the same oscode under gencode
    // 21 does not.
    const Case cases[] = {
        {101, 32, false, true}, {101, 5, false, false}, {998, 0, true, true},
        {998, 0, false, false}, {21, 32, true, false},
    };
    for (const Case& c : cases) {
        Prog t;
        frame::installErrorHandler(t.p);
        bool alertShown = false;
        t.term().onWait = [&] { alertShown = alertShown || onScreen(t, " Abbrechen "); };
        // 'w' retries, so raise returns normally and the flag can be read afterwards.
        t.term().pushKeys({'w'});
        t.rt->err.raise(error(c.gencode, c.oscode, true, c.candefault));
        EXPECT_EQ(t.rt->err.neterr(), c.neterr) << c.gencode << "/" << c.oscode;
        EXPECT_TRUE(alertShown);
    }
}

// While the handler runs, an error goes to the callback it replaced; afterwards the handler
// is in force again.
TEST(Zverror, PreviousCallbackInForceWhileItRuns) {
    Prog t;
    int previousCalls = 0;
    t.rt->err.errorblock([&](ErrorInfo&) {
        ++previousCalls;
        return Value(false);
    });
    frame::installErrorHandler(t.p);
    // Installing the handler records it in syserrorbl; the callback set before it is the one used
    // while the handler runs.
    ASSERT_TRUE(t.p.syserrorbl);
    bool nested = false;
    // The raise nested in the first wait happens while the alert is up. It goes to the earlier
    // callback, whose false means Default; `nested` stops later waits from raising again.
    t.term().onWait = [&] {
        if (nested) return;
        nested = true;
        EXPECT_EQ(t.rt->err.raise(error(21, 0, false, true)), platform::Outcome::Default);
    };
    t.term().pushKeys({'i'});
    EXPECT_EQ(t.rt->err.raise(error(21, 0, false, true)), platform::Outcome::Default);
    // Only the nested raise reached the earlier callback; the outer one was answered by 'i'.
    EXPECT_EQ(previousCalls, 1);
    t.term().onWait = nullptr;
    t.term().pushKeys({'i'});
    // With onWait cleared, this raise is shown by the handler and answered by 'i', and the earlier
    // callback is not called.
    t.rt->err.raise(error(21, 0, false, true));
    EXPECT_EQ(previousCalls, 1);
    EXPECT_EQ(t.term().pending(), 0u);
}

}  // namespace

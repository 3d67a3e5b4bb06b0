// Tests of the status messages, key bars, window titles, center and rechts.
#include "frame/messages.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/frame_fixture.h"

using frame::WinmitName;
using frame_test::blanks;
using frame_test::Prog;
namespace key = platform::key;

namespace {

// One message number with the text passed in.
struct MessageCase {
    int nr;
    const char* text;   // CP850
    const char* shown;  // UTF-8, as written on row 23 (with the Esc hint when waiting)
    // The screen column where the message starts.
    int col;
    bool waits;
};

// Message 1 ignores its text, and 3, 6 and 7 are centred. For example message 3 is 38 wide, so it
// starts at (80 - 38) / 2 = 21. Messages 4, 9 and 11 drop the trailing blanks of their text before
// adding their ending. Message 10 keeps them, and waiting messages end with " Weiter mit <ESC>.".
const MessageCase kMessages[] = {
    {0, "frei  ", "frei  ", 3, false},
    {1, "egal", "Bitte warten ... ", 3, false},
    {2, "", "Bitte nur ein Eingabefeld ausfüllen! Weiter mit <ESC>.", 3, true},
    {3, "", ">>> Bitte die neuen Daten eingeben <<<", 21, false},
    {4, " TERV   ", " TERV nicht gefunden! Weiter mit <ESC>.", 3, true},
    {5, "", "Drucker ist nicht bereit! Weiter mit <ESC>.", 3, true},
    {6, "", ">>> Bitte die gewünschten Änderungen eingeben <<<", 15, false},
    {7, "", ">>> <F7>=Dateiliste │ <ESC>=Abbruch <<<", 20, false},
    {8, "", "ZUGRIFF VERWEIGERT! Weiter mit <ESC>.", 3, true},
    {9, "Datei", "Datei ist leer! Weiter mit <ESC>.", 3, true},
    {10, "", " Weiter mit <ESC>.", 3, true},
    {10, "Fehler  ", "Fehler   Weiter mit <ESC>.", 3, true},
    {11, "abc ", "abc ist nicht vorhanden! Weiter mit <ESC>.", 3, true},
    {14, "vierzehn ", "vierzehn ", 3, false},
    {-1, "minus", "minus", 3, false},
};

// Row 23 from column 1, as UTF-8: blanks up to `col`, then the text, blanks to column 78.
std::string expectedRow(const MessageCase& c) {
    // The row is read from column 1, so col - 1 blanks stand before the text.
    std::string s = blanks(c.col - 1) + c.shown;
    int chars = 0;
    // Counts characters by skipping UTF-8 continuation bytes, so umlauts and box glyphs count as
    // one cell each.
    for (unsigned char ch : s) chars += (ch & 0xC0) != 0x80;
    return s + blanks(78 - chars);
}

// The row as shown while a message waits: the key script runs dry inside the wait.
TEST(Meldung, TextsColumnsAndWaits) {
    // A fresh program for each case, with row 23 filled with 'x' to show that columns 0 and 79 are
    // never written.
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.nr);
        Prog t;
        t.p.rt.screen.put(23, 0, std::string(80, 'x'), 0x17);
        // No Esc among these keys, so a waiting message reads all four and the script runs out
        // with ScriptExhausted. mtaste then holds the last key, F10.
        t.term().pushKeys({key::Enter, 'J', 'N', key::F10});
        if (c.waits) {
            EXPECT_THROW(frame::meldung(t.p, c.nr, c.text), platform::ScriptExhausted);
            EXPECT_EQ(t.term().beeps(), 1);
            EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(key::F10));
        } else {
            frame::meldung(t.p, c.nr, c.text);
            EXPECT_EQ(t.term().beeps(), 0);
            // A message that does not wait reads no key, so all four stay queued.
            EXPECT_EQ(t.term().pending(), 4u);
        }
        EXPECT_EQ(t.row(23, 1, 78), expectedRow(c));
        EXPECT_EQ(t.row(23, 0, 1), "x");
        EXPECT_EQ(t.row(23, 79, 1), "x");
    }
}

// Enter, J and F2 are skipped and Esc ends the wait, leaving 'z' unread. The row is cleared in
// colour 1, which also stays the current colour.
TEST(Meldung, WaitEndsOnlyWithEscAndClearsTheRow) {
    Prog t;
    platform::setcolor(*t.rt, "GR+/R");
    t.term().pushKeys({key::Enter, 'J', key::F2, key::Esc, 'z'});
    frame::meldung(t.p, 10, "Fehler");
    EXPECT_EQ(t.term().pending(), 1u);
    EXPECT_EQ(t.row(23, 1, 78), blanks(78));
    EXPECT_EQ(t.color(23, 3), "W+/B");  // cleared in colour 1
    EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
    EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(key::Esc));
}

// The text of a waiting message is written in colour 3.
TEST(Meldung, WaitingTextInColourThree) {
    Prog t;
    EXPECT_THROW(frame::meldung(t.p, 8), platform::ScriptExhausted);
    EXPECT_EQ(t.color(23, 3), "G+/B");
}

// A message that does not wait writes in the caller's colour and leaves it current.
TEST(Meldung, NonWaitingKeepsTheCallersColour) {
    Prog t;
    platform::setcolor(*t.rt, "GR+/R");
    frame::meldung(t.p, 0, "");
    EXPECT_EQ(t.row(23, 1, 78), blanks(78));
    EXPECT_EQ(t.color(23, 1), "GR+/R");
    EXPECT_EQ(platform::setcolor(*t.rt), "GR+/R");
}

struct QuestionCase {
    int nr;
    std::vector<int> keys;
    const char* answer;
    size_t left;  // keys left unread
};

// Questions 12 and 13 accept only J or N in either case and store the upper-case letter in mfrage.
// Every other key, Esc included, is skipped. The trailing blanks of "TERV.DBF  " are dropped
// before the question text.
TEST(Meldung, QuestionsAnswerIntoMfrage) {
    const QuestionCase cases[] = {
        {12, {'n'}, "N", 0},
        {12, {key::Esc, key::Enter, key::F2, 'x', 'J', 'n'}, "J", 1},
        {13, {'j'}, "J", 0},
        {13, {'N'}, "N", 0},
    };
    for (const QuestionCase& c : cases) {
        Prog t;
        t.term().pushKeys(c.keys);
        frame::meldung(t.p, c.nr, "TERV.DBF  ");
        EXPECT_EQ(t.mfrage(), c.answer);
        EXPECT_EQ(t.term().pending(), c.left);
        EXPECT_EQ(t.term().beeps(), 1);
        std::string q = c.nr == 12 ? "TERV.DBF ist bereits vorhanden! Überschreiben [JN] ? "
                                   : "TERV.DBF ist nicht vorhanden! Erstellen [JN] ? ";
        EXPECT_EQ(t.row(23, 3, 77).substr(0, q.size()), q) << c.nr;
        EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
        EXPECT_EQ(t.p.v.mtaste.get(), platform::Value(false));  // not touched
    }
}

// Through meldung2, number 12 is written as plain text: two blanks, then "TERV  " unchanged. There
// is no beep, and the row and the current colour end in colour 1, not the "N/W" passed.
TEST(Meldung2, PlainTextWithoutQuestion) {
    Prog t;
    platform::setcolor(*t.rt, "GR+/R");
    frame::meldung2(t.p, 12, "TERV  ", "N/W");
    EXPECT_EQ(t.row(23, 1, 10), "  TERV    ");
    EXPECT_EQ(t.term().beeps(), 0);
    EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
    EXPECT_EQ(t.color(23, 3), "W+/B");
}

// After the wait ends with Esc, the colour passed to meldung2 becomes the current colour.
TEST(Meldung2, WaitRestoresTheCallersColour) {
    Prog t;
    t.term().pushKeys({'J', key::Esc});
    frame::meldung2(t.p, 4, "TERV  ", "GR+/RB");
    EXPECT_EQ(t.term().beeps(), 1);
    EXPECT_EQ(t.row(23, 1, 78), blanks(78));
    EXPECT_EQ(platform::setcolor(*t.rt), "GR+/RB");
}

// meldung2 keeps the text of number 4 as given, blanks and all, where meldung adds " nicht
// gefunden!".
TEST(Meldung2, WaitingTextIsUnchanged) {
    Prog t;
    EXPECT_THROW(frame::meldung2(t.p, 4, "TERV  ", "N/W"), platform::ScriptExhausted);
    EXPECT_EQ(t.row(23, 3, 24), "TERV   Weiter mit <ESC>.");
}

// The 28 names with the length of their text (without trailing blanks) and the column at
// which it starts when centred in 80; the same name as text stands for the same text, and
// `winmitText` gives it.
struct TitleCase {
    WinmitName id;
    const char* name;
    int length;
    int col;
};

// Each column is (80 - length) / 2 rounded down, so for example 69 gives 5 and 15 gives 32.
const TitleCase kTitles[] = {
    {WinmitName::usuchmenue, "usuchmenue", 36, 22},
    {WinmitName::uedit, "uedit", 64, 8},
    {WinmitName::ueditieren, "ueditieren", 39, 20},
    {WinmitName::ueditieren2, "ueditieren2", 48, 16},
    {WinmitName::ueditieren3, "ueditieren3", 68, 6},
    {WinmitName::ueditieren3b, "ueditieren3b", 69, 5},
    {WinmitName::ueditieren4, "ueditieren4", 40, 20},
    {WinmitName::ueditieren5, "ueditieren5", 55, 12},
    {WinmitName::uabfragen, "uabfragen", 78, 1},
    {WinmitName::utextlesen, "utextlesen", 72, 4},
    {WinmitName::ubrowse, "ubrowse", 50, 15},
    {WinmitName::ubrowsedr, "ubrowsedr", 68, 6},
    {WinmitName::ubrowsefo, "ubrowsefo", 63, 8},
    {WinmitName::ohelp, "ohelp", 22, 29},
    {WinmitName::ohaupt, "ohaupt", 22, 29},
    {WinmitName::odruck, "odruck", 14, 33},
    {WinmitName::okonf, "okonf", 14, 33},
    {WinmitName::oimp, "oimp", 15, 32},
    {WinmitName::oinst, "oinst", 22, 29},
    {WinmitName::oloesch, "oloesch", 40, 20},
    {WinmitName::odruckkonf, "odruckkonf", 44, 18},
    {WinmitName::oini, "oini", 50, 15},
    {WinmitName::odalo, "odalo", 38, 21},
    {WinmitName::opass, "opass", 34, 23},
    {WinmitName::odatum, "odatum", 30, 25},
    {WinmitName::odruex, "odruex", 32, 24},
    {WinmitName::okopf, "okopf", 28, 26},
    {WinmitName::oeingabe, "oeingabe", 40, 20},
};

// Writes each title by its id, by its name as text and by winmitText, on rows 10 to 12, and
// requires the three rows to be the same. The span between the fill dots gives the start column,
// and with trailing blanks dropped it gives the length.
TEST(Winmit, TableTextsLengthsAndColumns) {
    for (const TitleCase& c : kTitles) {
        SCOPED_TRACE(c.name);
        Prog t;
        t.p.rt.screen.put(10, 0, std::string(80, '.'), 0x17);
        frame::winmit(t.p, c.id, 10);
        std::string row;
        for (int col = 0; col < 80; ++col) row += char(t.screen().at(10, col).ch);
        for (int r : {11, 12}) t.p.rt.screen.put(r, 0, std::string(80, '.'), 0x17);
        frame::winmit(t.p, c.name, 11);
        EXPECT_EQ(t.row(11), t.row(10)) << "the name as text";
        frame::winmit(t.p, frame::winmitText(c.id), 12);
        EXPECT_EQ(t.row(12), t.row(10)) << "the text passed on";
        size_t start = row.find_first_not_of('.');
        size_t end = row.find_last_not_of('.');
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(int(start), c.col);
        std::string written = row.substr(start, end - start + 1);
        EXPECT_EQ(int(written.find_last_not_of(' ') + 1), c.length);
    }
}

TEST(Winmit, SelectedTextsExactly) {
    Prog t;
    frame::winmit(t.p, WinmitName::utextlesen, 10);
    EXPECT_EQ(t.row(10, 4, 72),
              "│Bild o.=Vorherige Seite│Bild u.=Nächste Seite│<ESC>=Weiter im Programm│");
    frame::winmit(t.p, WinmitName::oeingabe, 11);
    EXPECT_EQ(t.row(11, 20, 41), " > DATENSÄTZE BEARBEITEN / NEUEINFÜGEN < ");
    frame::winmit(t.p, WinmitName::oloesch, 12);
    EXPECT_EQ(t.row(12, 20, 41), " > D A T E N S Ä T Z E   L Ö S C H E N < ");
}

// With width 46 on row 6 a double line is drawn around the title across columns 2 to 45, and
// column 48 is left as it was.
TEST(Winmit, MainMenuTitleInWidth46DrawsTheLine) {
    Prog t;
    t.p.rt.screen.put(6, 0, std::string(80, '.'), 0x17);
    frame::winmit(t.p, WinmitName::ohaupt, 6, 46);
    EXPECT_EQ(t.row(6, 0, 48), "..══════════ > H A U P T M E N Ü < ═══════════..");
    EXPECT_EQ(t.row(6, 48, 1), ".");
}

// usuchmenue draws the line on row 21 and then the key bar, keeping columns 0 and 79. uabfragen,
// 78 wide, fills columns 1 to 78.
TEST(Winmit, KeyBarRowDrawsTheLineThenTheBar) {
    Prog t;
    t.p.rt.screen.put(21, 0, std::string(80, '.'), 0x17);
    frame::winmit(t.p, WinmitName::usuchmenue, 21);
    EXPECT_EQ(t.row(21), "." + std::string() +
                             "═════════════════════│  <F10>=Aktion  │  <ESC>=Abbruch  │"
                             "═════════════════════.");
    frame::winmit(t.p, WinmitName::uabfragen, 21);
    EXPECT_EQ(t.row(21, 0, 2), ".│");
    EXPECT_EQ(t.row(21, 78, 2), "│.");
}

// Without a width no line is drawn, only the title at 29. On row 2 even width 46 draws no line,
// and okopf starts at (46 - 28) / 2 = 9.
TEST(Winmit, NoLineWithoutWidthOrOnOtherRows) {
    Prog t;
    t.p.rt.screen.put(6, 0, std::string(80, '.'), 0x17);
    frame::winmit(t.p, WinmitName::ohaupt, 6);
    EXPECT_EQ(t.row(6, 0, 29), std::string(29, '.'));
    EXPECT_EQ(t.row(6, 29, 23), " > H A U P T M E N Ü < ");
    t.p.rt.screen.put(2, 0, std::string(80, '.'), 0x17);
    frame::winmit(t.p, WinmitName::okopf, 2, 46);
    EXPECT_EQ(t.row(2, 0, 9), std::string(9, '.'));
}

// A text that is no table name is written as it stands, centred: "OHAUPT" at (80 - 6) / 2 = 37,
// and "frei" in width 20 at (20 - 4) / 2 = 8.
TEST(Winmit, NamesAreCaseSensitiveAndOtherTextsStay) {
    Prog t;
    frame::winmit(t.p, "OHAUPT", 10);
    EXPECT_EQ(t.row(10, 37, 6), "OHAUPT");
    frame::winmit(t.p, "frei", 11, 20);
    EXPECT_EQ(t.row(11, 8, 4), "frei");
}

TEST(Winmit, WritesInTheCurrentColour) {
    Prog t;
    platform::setcolor(*t.rt, "GR+/RB");
    frame::winmit(t.p, WinmitName::ohelp, 6);
    EXPECT_EQ(t.color(6, 30), "GR+/RB");
}

// Trailing blanks are dropped before measuring, but leading ones count. center is (width - length)
// / 2 and rechts is width - length, for example "abc  " in 10 gives 3 and 7. A text as wide as the
// width or wider gives 0 for both, and the width defaults to 80.
TEST(CenterRechts, Columns) {
    struct Case {
        const char* text;
        int width;
        int center, rechts;
    };
    const Case cases[] = {
        {"abc  ", 10, 3, 7}, {"abc", 10, 3, 7},        {"abcd", 80, 38, 76},       {"", 80, 40, 80},
        {"  ab", 10, 3, 6},  {"0123456789", 10, 0, 0}, {"0123456789AB", 10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::center(c.text, c.width), c.center) << c.text;
        EXPECT_EQ(frame::rechts(c.text, c.width), c.rechts) << c.text;
    }
    EXPECT_EQ(frame::center("abcd"), 38);
    EXPECT_EQ(frame::rechts("abcd"), 76);
}

}  // namespace

namespace {

// A message longer than the row stays inside the frame (columns 1 to 78): the caller's part
// is cut and marked, the message's own ending and the key hint stay whole.
TEST(Meldung, LongMessageStaysInsideTheFrame) {
    // Both are longer than the 76 cells from column 3 to 78.
    const std::string name(90, 'N'), text(100, 'a');
    struct Case {
        const char* what;
        std::function<void(Prog&)> call;
        std::string shown;  // columns 3 to 78
    } cases[] = {
        {"11", [&](Prog& t) { frame::meldung(t.p, 11, name); },
         std::string(34, 'N') + "... ist nicht vorhanden! Weiter mit <ESC>."},
        {"12", [&](Prog& t) { frame::meldung(t.p, 12, name); },
         std::string(28, 'N') + "... ist bereits vorhanden! Überschreiben [JN] ? "},
        {"0", [&](Prog& t) { frame::meldung(t.p, 0, text); }, std::string(73, 'a') + "..."},
        {"meldung2 10", [&](Prog& t) { frame::meldung2(t.p, 10, text, "N/W"); },
         std::string(55, 'a') + "... Weiter mit <ESC>."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prog t;
        t.p.rt.screen.put(23, 0, std::string(80, 'x'), 0x17);
        // A single 'J' answers question 12. The waiting messages run the script dry, and the catch
        // lets the row be checked as it was shown.
        t.term().pushKeys({'J'});
        try {
            c.call(t);
        } catch (const platform::ScriptExhausted&) {  // a waiting message: the row as shown
        }
        // Columns 1 and 2 stay blank before the message, and column 79 is left untouched.
        EXPECT_EQ(t.row(23, 1, 78), blanks(2) + c.shown);
        EXPECT_EQ(t.row(23, 79, 1), "x");
    }
}

}  // namespace

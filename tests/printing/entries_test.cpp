// Every entry of the program, reached through `start` in a copy of the delivered data: how it
// ends and what it refuses. A cursor key (Up, Down, PgUp, PgDn; Ctrl+E is Up) never ends an
// entry: the screen and the cursor stay as they were while the entry waits. The browse's
// cells are the one entry that moves on with them (tested with the browse). A full name or
// password field waits for Enter, and a byte typed into it beeps; a refused value beeps and
// is said on row 23.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/passwords.h"
#include "platform/dates.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"
#include "printing/drbrowse.h"
#include "tests/frame/datadir.h"
#include "tests/frame/frame_fixture.h"
#include "tests/printing/prman_fixture.h"

namespace {

using datadir::End;
using datadir::Process;
namespace key = platform::key;

class Entries : public datadir::InDataCopy {};

// What the screen shows while the program waits: every row and the cursor.
struct Shot {
    std::vector<std::string> rows;
    int row = 0, col = 0;
    bool operator==(const Shot&) const = default;
};

Shot shot(Process& pr) {
    Shot s;
    for (int r = 0; r < 25; ++r) s.rows.push_back(pr.row(r));
    s.row = platform::row(*pr.rt);
    s.col = platform::col(*pr.rt);
    return s;
}

// One entry: the keys that reach it from the main menu, where its field starts, and whether
// Down moves on to a further field of the same form (then only the other keys are tried).
struct EntryCase {
    const char* name;
    std::vector<int> reach;
    int row, col;
    bool moreFields = false;
    bool passwordSet = false;
};

std::vector<int> menu(std::initializer_list<int> items) {
    std::vector<int> k;
    for (int n : items) {
        for (int i = 1; i < n; ++i) k.push_back(key::Down);
        k.push_back(key::Enter);
    }
    return k;
}

std::vector<int> plus(std::vector<int> a, std::initializer_list<int> b) {
    a.insert(a.end(), b);
    return a;
}

std::vector<int> typedText(std::vector<int> a, const std::string& s) {
    a.insert(a.end(), s.begin(), s.end());
    return a;
}

const std::vector<int> kBranchForm = plus(menu({3, 3}), {key::CtrlW, key::CtrlW, key::CtrlW});

const EntryCase kEntries[] = {
    {"the answer", menu({1}), 16, 47},
    {"the tree name of F7", plus(menu({1}), {key::F7}), 0, 17},
    {"the remark's export name", plus(menu({1}), {key::F2, key::F8}), 0, 20},
    {"the exit question", {key::Esc}, 23, 20},
    {"the password prompt", menu({2}), 23, 14, false, true},
    {"the print question", menu({2, 1}), 23, 29},
    {"the copies", plus(menu({2, 1}), {'J', key::Enter}), 23, 30},
    {"Laden", menu({3, 1}), 0, 11},
    {"Neu anlegen", menu({3, 4}), 0, 11},
    {"Kopieren", menu({3, 5}), 0, 11},
    {"Löschen", menu({3, 6}), 0, 11},
    {"the delete question", plus(typedText(menu({3, 6}), "STROM"), {key::Enter}), 23, 20},
    {"Anhängen", menu({3, 7}), 0, 17},
    {"the yes branch of the editor", kBranchForm, 16, 51},
    {"the jump target of the editor", plus(kBranchForm, {key::F9}), 0, 31},
    {"the editor's walk", plus(kBranchForm, {key::Enter, key::CtrlW, key::Enter}), 23, 31},
    {"the re-initialisation", menu({5, 1}), 17, 35},
    {"the program date", menu({5, 3}), 13, 45},
    {"the passwords", menu({5, 4}), 11, 40, true},
    {"the personal lines", menu({5, 5}), 6, 5, true},
};

// Runs the program to the entry, then the keys `then`; the screen while it waits after them.
Shot waitingAfter(const EntryCase& c, std::initializer_list<int> then) {
    if (c.passwordSet)
        datadir::setMem("upass.mem", "M2PASS1",
                        platform::Value(frame::passwordStore("geheim    ")));
    Process pr;
    pr.term().pushKeys(c.reach);
    pr.term().pushKeys(then);
    EXPECT_EQ(pr.start().end, End::ScriptEmpty) << c.name;
    return shot(pr);
}

TEST_F(Entries, NoCursorKeyEndsAnEntry) {
    for (const EntryCase& c : kEntries) {
        fresh();
        Shot waiting = waitingAfter(c, {});
        ASSERT_EQ(waiting.row, c.row) << c.name << ": the entry is not reached";
        ASSERT_EQ(waiting.col, c.col) << c.name << ": the entry is not reached";
        for (int k : {key::Up, key::Down, key::PgUp, key::PgDn}) {
            if (k == key::Down && c.moreFields) continue;
            fresh();
            EXPECT_TRUE(waitingAfter(c, {k}) == waiting) << c.name << ", key " << k;
        }
    }
}

// The J/N dialogs that no menu reaches follow the same rule.
TEST(Dialogs, NoCursorKeyEndsAQuestion) {
    struct Case {
        const char* name;
        void (*ask)(frame::Program&);
        int col;
    } cases[] = {
        {"neu", [](frame::Program& p) { frame::neu(p); }, 24},
        {"mehrneu", [](frame::Program& p) { frame::mehrneu(p); }, 35},
        {"loeschen", [](frame::Program& p) { frame::loeschen(p); }, 20},
    };
    for (const Case& c : cases) {
        for (int k : {key::Up, key::Down, key::PgUp, key::PgDn}) {
            frame_test::Prog t;
            t.term().pushKeys({k});
            EXPECT_THROW(c.ask(t.p), platform::ScriptExhausted) << c.name << ", key " << k;
            EXPECT_EQ(platform::row(*t.rt), 23) << c.name;
            EXPECT_EQ(platform::col(*t.rt), c.col) << c.name;
        }
    }
}

// --- full fields ------------------------------------------------------------------------

// The name and password entries: filled to the last place the entry still waits, with the
// cursor on that place; one byte more beeps and changes nothing; Enter then takes the entry.
struct FullCase {
    const char* name;
    std::vector<int> reach;
    int row, col, width;
    bool passwordSet = false;
    const char* afterEnter;  // a text of the screen once Enter took the entry
    int afterRow;
};

const FullCase kFull[] = {
    {"Laden", menu({3, 1}), 0, 11, 7, false, "PRUEFUN ist nicht vorhanden!", 23},
    {"Neu anlegen", menu({3, 4}), 0, 11, 7, false, " PRUEFUN ", 1},
    {"Kopieren", menu({3, 5}), 0, 11, 7, false, " PRUEFUN ", 1},
    {"Löschen", menu({3, 6}), 0, 11, 7, false, "PRUEFUN ist nicht vorhanden!", 23},
    {"the tree name of F7", plus(menu({1}), {key::F7}), 0, 17, 7, false,
     "PRUEFUN ist nicht vorhanden!", 23},
    {"Anhängen", menu({3, 7}), 0, 17, 40, false, "ist nicht vorhanden!", 23},
    {"the password prompt", menu({2}), 23, 14, 10, true, "ZUGRIFF VERWEIGERT!", 23},
    {"the first password", menu({5, 4}), 11, 40, 10, false, "··········", 11},
};

// `n` bytes of the word "Pruefung" repeated.
std::string filler(int n) {
    std::string s;
    while (int(s.size()) < n) s += "Pruefung";
    return s.substr(0, size_t(n));
}

// Runs the program to the case's entry and types `typed` (then `then`); the process as it
// waits afterwards.
std::unique_ptr<Process> typedInto(const FullCase& c, const std::string& typed,
                                   std::initializer_list<int> then = {}) {
    if (c.passwordSet)
        datadir::setMem("upass.mem", "M2PASS1",
                        platform::Value(frame::passwordStore("geheim    ")));
    auto pr = std::make_unique<Process>();
    pr->term().pushKeys(plus(typedText(c.reach, typed), then));
    EXPECT_EQ(pr->start().end, End::ScriptEmpty);
    return pr;
}

TEST_F(Entries, FullFieldsWaitForEnter) {
    for (const FullCase& c : kFull) {
        for (int extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? ", one byte more" : ", full"));
            fresh();
            auto pr = typedInto(c, filler(c.width + extra));
            EXPECT_EQ(platform::row(*pr->rt), c.row);
            EXPECT_EQ(platform::col(*pr->rt), c.col + c.width - 1) << "still in the field";
            EXPECT_EQ(pr->term().beeps(), extra);
            if (c.row == 0) {
                EXPECT_EQ(pr->row(0, c.col, c.width), filler(c.width));
            }
            fresh();
            auto entered = typedInto(c, filler(c.width + extra), {key::Enter});
            EXPECT_NE(entered->row(c.afterRow).find(c.afterEnter), std::string::npos)
                << entered->row(c.afterRow);
        }
    }
}

// The one-place answers and the program date, typed full: the entry still waits, nothing but
// its own row has changed, and one byte more beeps.
TEST_F(Entries, FullAnswersAndTheDateWaitForEnter) {
    struct Case {
        const char* name;
        std::vector<int> reach;
        std::string typed;
        int row;
    } cases[] = {
        {"the answer", menu({1}), "J", 16},
        {"the exit question", {key::Esc}, "N", 23},
        {"the print question", menu({2, 1}), "J", 23},
        {"the yes branch of the editor", kBranchForm, "J", 16},
        {"the program date", menu({5, 3}), "010125", 13},
    };
    for (const Case& c : cases) {
        fresh();
        Shot before = waitingAfter({c.name, c.reach, c.row, 0}, {});
        for (int extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? ", one byte more" : ", full"));
            fresh();
            Process pr;
            pr.term().pushKeys(typedText(c.reach, c.typed + std::string(size_t(extra), '1')));
            ASSERT_EQ(pr.start().end, End::ScriptEmpty);
            EXPECT_EQ(platform::row(*pr.rt), c.row);
            EXPECT_EQ(pr.term().beeps(), extra);
            for (int r = 0; r < 25; ++r) {
                if (r == c.row) continue;
                EXPECT_EQ(pr.row(r), before.rows[size_t(r)]) << r;
            }
        }
    }
}

// --- refused values ------------------------------------------------------------------------

// A refused value beeps, says on row 23 what is wrong and leaves the entry waiting where it
// was; Esc then leaves the program date as it was.
struct RefusedCase {
    const char* name;
    std::vector<int> keys;
    const char* said;
    int row, col;  // the cursor, still in the field
};

const RefusedCase kRefused[] = {
    {"31.02.", plus(typedText(menu({5, 3}), "3102"), {key::Enter}), "Ungültiges Datum", 13, 51},
    {"29.02.25", plus(typedText(menu({5, 3}), "290225"), {key::Enter}), "Ungültiges Datum", 13, 52},
    {"00.00.00", plus(typedText(menu({5, 3}), "000000"), {key::Enter}), "Ungültiges Datum", 13, 52},
    {"32.01.", plus(typedText(menu({5, 3}), "3201"), {key::Enter}), "Ungültiges Datum", 13, 51},
    {"the answer X", plus(typedText(menu({1}), "X"), {key::Enter}), "Bitte J oder N eingeben!", 16,
     47},
};

TEST_F(Entries, RefusedValuesAreSaid) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        fresh();
        Process pr;
        pr.term().pushKeys(c.keys);
        ASSERT_EQ(pr.start().end, End::ScriptEmpty);
        EXPECT_EQ(pr.term().beeps(), 1);
        EXPECT_NE(pr.row(23).find(c.said), std::string::npos) << pr.row(23);
        EXPECT_EQ(platform::row(*pr.rt), c.row);
        EXPECT_EQ(platform::col(*pr.rt), c.col);
    }
    fresh();
    Process pr;
    pr.term().pushKeys(plus(typedText(menu({5, 3}), "3102"), {key::Enter, key::Esc}));
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_EQ(pr.p.v.day.get(), platform::Value(platform::date(*pr.rt)))
        << "the program date is kept";
    EXPECT_EQ(pr.row(23, 1, 78), std::string(78, ' ')) << "the message is gone";
}

// A date cell of the browse: the digits past its end beep, and a date that does not exist
// is said on row 23 while the entry stays open.
class DateCell : public prman_test::PrmanTest {
  protected:
    void openDatedFormat() {
        openFormatWithStatus("GDFMT", {"STATUS", 'D', 8, 0});
        platform::dbcommit(*rt);
    }
};

TEST_F(DateCell, DigitsPastTheEndBeepAndANoDateIsSaid) {
    openDatedFormat();
    run([](frame::Program& pr) { printing::drbrowse(pr, printing::browse_kind::Format); },
        {'0', '1', '0', '1', '2', '0', '2', '5', key::Enter, key::Esc});
    EXPECT_EQ(term().beeps(), 2);
    bool said = false;  // on row 23 while the entry waited after the refused digits
    for (const support::Shot& s : term().shots)
        said = said || s.rows[23].find("Das Datum ist vollständig") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(fieldOf("GDFMT.OMB", 1, "STATUS"),
              platform::Value(platform::dateFromYmd(2020, 1, 1)));
    TearDown();
    SetUp();
    openDatedFormat();
    EXPECT_TRUE(runUntilWait(
        [](frame::Program& pr) { printing::drbrowse(pr, printing::browse_kind::Format); },
        {'3', '1', '0', '2', key::Enter}));
    EXPECT_EQ(term().beeps(), 1);
    EXPECT_NE(row(23).find("Ungültiges Datum"), std::string::npos) << row(23);
}

}  // namespace

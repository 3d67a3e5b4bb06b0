// Every entry of the program, reached through `start` in a copy of the delivered data: how it
// ends. A cursor key (Up, Down, PgUp, PgDn; Ctrl+E is Up) never ends an entry: the screen and
// the cursor stay as they were while the entry waits. The browse's cells are the one entry
// that moves on with them (tested with the browse).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/passwords.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/datadir.h"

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
    {"the copies", plus(menu({2, 1}), {'J'}), 23, 30},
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
        freshData();
        Shot waiting = waitingAfter(c, {});
        ASSERT_EQ(waiting.row, c.row) << c.name << ": the entry is not reached";
        ASSERT_EQ(waiting.col, c.col) << c.name << ": the entry is not reached";
        for (int k : {key::Up, key::Down, key::PgUp, key::PgDn}) {
            if (k == key::Down && c.moreFields) continue;
            freshData();
            EXPECT_TRUE(waitingAfter(c, {k}) == waiting) << c.name << ", key " << k;
        }
    }
}

}  // namespace

// Tests of the password file at start: a upass.mem that is missing, damaged, holds no
// passwords as texts or cannot be read keeps every password gate closed for the run, each
// gate saying why and naming the file; the gates open without a password only when the file
// says that none is set (PasswordGating in tsh_test).
#include "frame/passfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/keyboard.h"
#include "tests/frame/datadir.h"
#include "tests/support/as_user.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

class PasswordFile : public datadir::InDataCopy {};

const int kGuardedItems[] = {2, 4, 5};  // Gutachten, Druckmanager, Installation

// Starts the program ("Ignorieren" at the error of restoring upass.mem when `alert`), picks
// main-menu item `item`, and tells whether its gate stayed closed with `why` on row 23 (the
// message waits for Esc, the main menu still under it, no password asked).
bool gateClosedSaying(bool alert, int item, const std::string& why) {
    Process pr;
    if (alert) pr.term().pushKeys({'I'});
    pr.choose(item);
    if (pr.start().end != End::ScriptEmpty) return false;
    return pr.row(23).find(why + " Weiter mit <ESC>.") != std::string::npos &&
           pr.row(10, 10, 8) == "Abfragen";
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PasswordFile, AFileThatCannotBeUsedKeepsEveryGateClosed) {
    const std::string damaged = "upass.mem ist beschädigt: kein Zugang!";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        bool alert;  // restoring it raises an error
        std::string why;
    } cases[] = {
        {"one byte changed",
         [] {
             std::string b = support::slurp("upass.mem");
             b[11] = 'X';  // the type byte of the first variable
             writeFile("upass.mem", b);
         },
         true, damaged},
        {"overwritten by a remark", [] { writeFile("upass.mem", "Eine Bemerkung\r\n"); }, true,
         damaged},
        {"missing", [] { fs::remove("upass.mem"); }, true, "upass.mem fehlt: kein Zugang!"},
        {"password 2 not in it",
         [] {
             writeFile("upass.mem", encodeMemFile({{"M2PASS1", Value(std::string(10, ' '))}}, 0));
         },
         true, damaged},
        {"password 2 not a text", [] { datadir::setMem("upass.mem", "M2PASS2", Value(false)); },
         true, damaged},
        {"only the end mark", [] { writeFile("upass.mem", "\x1A"); }, true, damaged},
    };
    for (const Case& c : cases) {
        for (int item : kGuardedItems) {
            fresh();
            c.spoil();
            std::string before = support::slurp("upass.mem");
            EXPECT_TRUE(gateClosedSaying(c.alert, item, c.why)) << c.name << ", item " << item;
            EXPECT_EQ(support::slurp("upass.mem"), before) << c.name;
        }
    }
}

// As an ordinary user, a upass.mem of mode 000 cannot be read: the gates stay closed.
TEST_F(PasswordFile, AFileTheUserCannotReadKeepsEveryGateClosed) {
    ASSERT_TRUE(support::giveToOrdinaryUser(dir_));
    ::chmod("upass.mem", 0);
    for (int item : kGuardedItems) {
        std::string failed = support::asOrdinaryUser([item] {
            bool closed =
                gateClosedSaying(true, item, "upass.mem kann nicht gelesen werden: kein Zugang!");
            return std::string(closed ? "" : "the gate opened or said something else");
        });
        EXPECT_EQ(failed, "") << "item " << item;
    }
}

// Esc after the message returns to the main menu; the gate says it again on the next try.
TEST_F(PasswordFile, TheGateSaysItEachTime) {
    fs::remove("upass.mem");
    Process pr;
    pr.term().pushKeys({'I'});
    pr.choose(5);
    pr.term().pushKeys({key::Esc});
    pr.choose(5);
    ASSERT_EQ(pr.start().end, End::ScriptEmpty);
    EXPECT_NE(pr.row(23).find("upass.mem fehlt: kein Zugang!"), std::string::npos);
    EXPECT_EQ(pr.row(10, 10, 8), "Abfragen");
    EXPECT_FALSE(fs::exists("upass.mem")) << "nothing writes a password file in that run";
}

}  // namespace

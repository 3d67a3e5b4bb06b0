// Tests that no password reaches a file in the clear: a whole run through `start` that sets
// both passwords, passes every password gate and every form that saves a memory file, and
// ends through the exit dialog; then no file of the directory holds either password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "frame/passwords.h"
#include "platform/keyboard.h"
#include "tests/frame/datadir.h"

namespace {

using namespace platform;
using datadir::End;
using datadir::Process;
namespace fs = std::filesystem;

class PasswordFiles : public datadir::InDataCopy {};

// Ten places each, with a middle dot (code 250) and a blank inside, so that nothing but a
// typed password could hold these bytes.
const std::string kPass1 = std::string("Kenn\xFA") + "wort1";
const std::string kPass2 = "Zu gang 2X";

// Main menu -> item n (1 Abfragen ... 5 Installation), answering its password prompt with
// `password` when one is given.
void mainItem(Process& pr, int n, const std::string& password = {}) {
    pr.choose(n);
    if (!password.empty()) {
        pr.term().pushText(password);  // ten places: the full entry waits for Enter
        pr.term().pushKeys({key::Enter});
    }
}

// Every regular file below the current directory whose bytes contain `needle`.
std::vector<std::string> filesHolding(const std::string& needle) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator("."))
        if (e.is_regular_file() && support::slurp(e.path()).find(needle) != std::string::npos)
            found.push_back(e.path().string());
    return found;
}

TEST_F(PasswordFiles, NoPasswordReachesAFileInTheClear) {
    Process pr;
    // Installation (no password yet): re-initialise, then set both passwords.
    mainItem(pr, 5);
    pr.choose(1);
    pr.term().pushText("WEITER");
    pr.term().pushKeys({key::Enter});
    pr.choose(4);
    pr.term().pushText(kPass1);
    pr.term().pushKeys({key::Enter});
    pr.term().pushText(kPass2);
    pr.term().pushKeys({key::Enter, key::Esc});
    // Every gate, each with its password: Gutachten, Druckmanager.
    mainItem(pr, 2, kPass1);
    pr.term().pushKeys({key::Esc});
    mainItem(pr, 4, kPass2);
    pr.term().pushKeys({key::Esc});
    // The file menu: switch to STROM, then create NEUXY (both save udat.mem, the new base
    // its memory file).
    mainItem(pr, 3);
    pr.term().pushKeys({key::Enter});
    pr.term().pushText("strom");
    pr.term().pushKeys({key::Enter, key::Enter});
    pr.term().pushText("neuxy");
    pr.term().pushKeys({key::Enter, 'J', key::Esc});
    // Installation behind password 2: personal data saved with F10, the password form left
    // untouched (saves upass.mem).
    mainItem(pr, 5, kPass2);
    pr.choose(5);
    pr.term().pushKeys({key::F10});
    pr.choose(4);
    pr.term().pushKeys({key::Enter, key::Enter, key::Esc});
    // The exit dialog.
    pr.term().pushKeys({key::Esc, 'J', key::Enter});

    auto out = pr.start();
    ASSERT_EQ(out.end, End::Quit);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(pr.term().pending(), 0u);
    EXPECT_TRUE(fs::exists("neuxy.mem"));
    EXPECT_EQ(datadir::memValue("udat.mem", "MFDATEI"), Value("NEUXY"));
    // The passwords are set and stored as hashes.
    Value stored1 = datadir::memValue("upass.mem", "M2PASS1");
    Value stored2 = datadir::memValue("upass.mem", "M2PASS2");
    EXPECT_TRUE(frame::passwordMatches(stored1, kPass1));
    EXPECT_TRUE(frame::passwordMatches(stored2, kPass2));

    for (const std::string& pass : {kPass1, kPass2}) {
        EXPECT_EQ(filesHolding(pass), std::vector<std::string>{}) << pass;
    }
    struct stat st;
    ASSERT_EQ(::stat("upass.mem", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the hashes are the owner's only";
}

}  // namespace

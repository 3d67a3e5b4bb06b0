// Scenario tests of the start with odd files in the program's place: a FIFO where a memory
// file should be, a base table the user may not read. The start never waits on such a file;
// the error handler names the file and gives the true reason at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/frame/datadir.h"
#include "tests/support/as_user.h"

namespace {

namespace fs = std::filesystem;

class OddStart : public datadir::InDataCopy {
  protected:
    void SetUp() override {
        InDataCopy::SetUp();
        ::alarm(60);  // a start that waits on a FIFO ends the run instead of hanging it
    }
    void TearDown() override {
        ::alarm(0);
        InDataCopy::TearDown();
    }
};

// Runs `start` until it waits for a key that the (empty) script does not hold, and returns
// the screen as it stood at that first wait, one line per row.
std::string firstWait() {
    auto rt = support::makeRuntime();
    frame::Program p(*rt);
    std::string screen;
    support::watchTerminal(*rt).onWait = [&] {
        if (!screen.empty()) return;
        for (int r = 0; r < 25; ++r) screen += tervan_test::rowText(rt->screen, r, 0, 80) + "\n";
    };
    try {
        frame::start(p, "", "", app::mainItems());
    } catch (const platform::ScriptExhausted&) {
    }
    return screen;
}

// The first alert of the start names the FIFO and the reason (DOS code 5), and waits for the
// user's choice.
TEST_F(OddStart, AFifoInPlaceOfAMemoryFileIsNamedAtOnce) {
    for (const char* name : {"udat.mem", "terv.mem", "upass.mem"}) {
        SCOPED_TRACE(name);
        fresh();
        fs::remove(name);
        ASSERT_EQ(::mkfifo(name, 0666), 0);
        std::string screen = firstWait();
        EXPECT_NE(screen.find(name), std::string::npos) << screen;
        EXPECT_NE(screen.find("(DOS Fehler 5)"), std::string::npos) << screen;
    }
}

// A base table that is there but may not be read is reported at the start, not taken for a
// missing table later.
TEST_F(OddStart, AnUnreadableBaseTableIsReportedAtTheStart) {
    SKIP_UNLESS_ROOT();
    for (const auto& e : fs::directory_iterator(".")) ::chmod(e.path().c_str(), 0666);
    ::chmod("terv.dbf", 0);
    std::string screen = support::asOrdinaryUser(firstWait);
    EXPECT_NE(screen.find("terv.dbf"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Zugriff verweigert"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(DOS Fehler 5)"), std::string::npos) << screen;
}

// A base table that is a FIFO or a directory is named at the start and left as it is: it is
// not taken for a missing table, which the start would create in its place.
TEST_F(OddStart, ABaseTableThatIsNoFileIsNamedAndLeftAlone) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        fresh();
        fs::remove("terv.dbf");
        ASSERT_EQ(fifo ? ::mkfifo("terv.dbf", 0666) : ::mkdir("terv.dbf", 0777), 0);
        std::string screen = firstWait();
        EXPECT_NE(screen.find("terv.dbf"), std::string::npos) << screen;
        EXPECT_EQ(fs::status("terv.dbf").type(),
                  fifo ? fs::file_type::fifo : fs::file_type::directory);
    }
}

}  // namespace

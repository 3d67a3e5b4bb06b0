// Tests of files that are not what the program expects in their place: a FIFO, a directory
// or a device where a file should be is refused at once with its reason, never waited on; a
// file the user may not read or write is reported with the true reason and never replaced;
// and the error object carries the DOS code of the operating system's reason. The permission
// bits of a replaced file are tested in tempfile_test.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/memfile.h"
#include "tests/support/as_user.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;
namespace fs = std::filesystem;

namespace {

class OddFiles : public tabletest::RecordingErrors {
  protected:
    void SetUp() override {
        RecordingErrors::SetUp();
        // An operation that waits on a FIFO ends the test run instead of hanging it.
        ::alarm(60);
    }
    void TearDown() override {
        ::alarm(0);
        RecordingErrors::TearDown();
    }
};

// --- the DOS code and the text of a reason -------------------------------------------------

TEST_F(OddFiles, ReasonsCarryTheirDosCode) {
    struct Case {
        int err, dos;
        const char8_t* text;
    } cases[] = {
        {ENOENT, 2, u8"Datei oder Verzeichnis nicht vorhanden"},
        {ENOTDIR, 3, u8"ein Teil des Namens ist kein Verzeichnis"},
        {EACCES, 5, u8"Zugriff verweigert"},
        {EISDIR, 5, u8"ist ein Verzeichnis"},
        {kNotRegular, 5, u8"keine gewöhnliche Datei"},
        {EROFS, 19, u8"Datenträger ist schreibgeschützt"},
        {ENOSPC, 112, u8"Kein Platz mehr auf dem Datenträger"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosError(c.err), c.dos) << c.err;
        EXPECT_EQ(osReason(c.err), cp850(c.text)) << c.err;
        try {
            fault(eg::Open, "Test", "x.dbf", -1, c.err);
        } catch (const Fault& f) {
            EXPECT_EQ(f.info.oscode, c.dos) << c.err;
            EXPECT_EQ(f.err, c.err);
        }
    }
}

// --- no FIFO, directory or device in the place of a file ------------------------------------

struct OddCase {
    const char* what;
    const char* name;  // the file that is made a FIFO or a directory
    std::function<void(Runtime&)> op;
};

const OddCase kOdd[] = {
    {"udat.mem restored", "udat.mem", [](Runtime& rt) { mrestore(rt, "udat", true); }},
    {"base table opened", "terv.dbf", [](Runtime& rt) { dbusearea(rt, false, "TERV"); }},
    {"template copied", "terv.mem", [](Runtime& rt) { copyfile(rt, "terv.mem", "neu.mem"); }},
    {"memo file beside its table", "kb.dbt", [](Runtime& rt) { dbusearea(rt, false, "KB"); }},
};

TEST_F(OddFiles, AFifoOrDirectoryIsRefusedAtOnceNamingIt) {
    tabletest::makeKb(rt, 1);
    dbcloseall(rt);
    fs::remove("kb.dbt");
    for (bool fifo : {true, false}) {
        for (const OddCase& c : kOdd) {
            SCOPED_TRACE(std::string(c.what) + (fifo ? " (FIFO)" : " (directory)"));
            errors.clear();
            if (fifo)
                ASSERT_EQ(::mkfifo(c.name, 0666), 0);
            else
                fs::create_directory(c.name);
            c.op(rt);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].filename, c.name);
            EXPECT_EQ(errors[0].oscode, 5);
            std::string reason = osReason(fifo ? kNotRegular : EISDIR);
            EXPECT_NE(errors[0].descriptio.find(reason), std::string::npos) << errors[0].descriptio;
            fs::remove(c.name);
        }
    }
    EXPECT_FALSE(fs::exists("neu.mem"));
}

TEST_F(OddFiles, AFifoIsNeitherReadNorOpened) {
    ASSERT_EQ(::mkfifo("notiz.txt", 0666), 0);
    EXPECT_EQ(memoread(rt, "notiz.txt"), "");
    int err = 0;
    EXPECT_EQ(readHead(rt, "notiz.txt", 100, err), "");
    EXPECT_EQ(err, kNotRegular);
    EXPECT_EQ(openRegular("notiz.txt", O_RDONLY, err), -1);
    EXPECT_EQ(openRegular("/dev/null", O_RDONLY, err), -1);
    EXPECT_EQ(err, kNotRegular);
}

// --- as an ordinary user: files he may not write or read -------------------------------------

// A rename gets round a file's own bits (it needs only the directory's): a file the user may
// not write is not replaced, whoever writes it.
TEST_F(OddFiles, AFileTheUserMayNotWriteIsNotReplaced) {
    SKIP_UNLESS_ROOT();
    std::string result = support::asOrdinaryUser([] {
        std::string out;
        for (mode_t mode : {mode_t(0444), mode_t(0000), mode_t(0644)}) {
            support::QuietRuntime r;
            tabletest::programSettings(r);
            spit("ziel.txt", "alt");
            spit("work.dbf", "neu");
            spit("base.dbf", "alt");
            ::chmod("ziel.txt", mode);
            ::chmod("base.dbf", mode);
            bool writable = mode == 0644;
            bool written = memowrit(r, "ziel.txt", "neu");
            bool renamed = frename(r, "work.dbf", "base.dbf") == 0;
            ::chmod("ziel.txt", 0644);
            ::chmod("base.dbf", 0644);
            std::string expect = writable ? "neu" : "alt";
            if (written != writable || slurp("ziel.txt") != expect)
                out += "memowrit over " + std::to_string(mode) + "; ";
            if (renamed != writable || slurp("base.dbf") != expect)
                out += "frename over " + std::to_string(mode) + "; ";
            if (fs::exists("ziel.txt.tvtmp")) out += "temporary file left; ";
        }
        return out;
    });
    EXPECT_EQ(result, "");
}

// A table or memory file that is there but may not be read is reported with that reason (DOS
// code 5), also by later operations on the empty area, not as missing.
TEST_F(OddFiles, AFileTheUserMayNotReadIsReportedWithTheReason) {
    SKIP_UNLESS_ROOT();
    tabletest::makeKb(rt, 2);
    dbcloseall(rt);
    spit("udat.mem", "x");
    ::chmod("kb.dbf", 0);
    ::chmod("udat.mem", 0);
    std::string result = support::asOrdinaryUser([] {
        support::QuietRuntime r;
        tabletest::programSettings(r);
        std::vector<ErrorInfo> seen;
        r.err.errorblock([&](ErrorInfo& e) {
            seen.push_back(e);
            return Value(false);
        });
        dbusearea(r, false, "KB");
        fieldget(r, "NR");
        mrestore(r, "udat", true);
        std::string out;
        for (const ErrorInfo& e : seen)
            out += e.filename + " " + std::to_string(e.oscode) + " " + e.descriptio + "\n";
        return out;
    });
    std::string denied = cp850(u8"Tabelle kann nicht geöffnet werden: Zugriff verweigert");
    EXPECT_EQ(result, "kb.dbf 5 " + denied + "\nkb.dbf 5 " + denied +
                          "\nudat.mem 5 Speicherdatei kann nicht gelesen werden: "
                          "Zugriff verweigert\n");
}

}  // namespace

// Tests of writing files anew, for every writer that goes through a temporary file (memowrit,
// __copyfile, __msave, table copy, pack and create, index build, frename of a work copy):
// the temporary file is created new and never through a link planted at its name, and the
// written file's permission bits follow the umask, the replaced regular file (never beyond
// a new file's bits) or the owner-only rule.
#include <sys/stat.h>

#include <functional>

#include "platform/files.h"
#include "platform/memfile.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;
namespace fs = std::filesystem;

namespace {

// Sets the process's umask for one test and puts the old one back.
struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

mode_t modeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// One writer: the files it writes anew (each through "<file>.tvtmp") and how to run it.
struct Writer {
    const char* name;
    std::vector<std::string> targets;
    std::function<void(Runtime&)> run;
};

std::vector<Writer> writers() {
    return {
        {"memowrit", {"export.txt"}, [](Runtime& rt) { memowrit(rt, "EXPORT.TXT", "neu"); }},
        {"copyfile", {"kopie.mem"}, [](Runtime& rt) { copyfile(rt, "quelle.mem", "KOPIE.MEM"); }},
        {"msave",
         {"udat.mem"},
         [](Runtime& rt) {
             rt.vars.declarePublic("mfok").set(true);
             msave(rt, "udat", "mf*");
         }},
        {"dbcopy",
         {"copy.dbf", "copy.dbt"},
         [](Runtime& rt) {
             dbusearea(rt, false, "KB");
             dbcopy(rt, "COPY");
             dbcloseall(rt);
         }},
        {"dbpack",
         {"kb.dbf"},
         [](Runtime& rt) {
             dbusearea(rt, false, "KB");
             dbgoto(rt, 1);
             dbdelete(rt);
             dbpack(rt);
             dbcloseall(rt);
         }},
        {"dbcreateindex",
         {"kb_nr.idx"},
         [](Runtime& rt) {
             dbusearea(rt, false, "KB");
             dbcreateindex(rt, "KB_NR", "NR");
             dbcloseall(rt);
         }},
    };
}

class TempFiles : public support::InWorkDir {
  protected:
    support::QuietRuntime rt;
    void SetUp() override {
        tabletest::programSettings(rt);
        tabletest::makeKb(rt, 3);
        dbcloseall(rt);
        spit("quelle.mem", "Quelle");
        fs::create_directory("outside");
        spit("outside/victim", "victim");
    }
};

// A link at a temporary file's name, to a file outside, is removed, never written through;
// so is a stale temporary file left by an earlier run.
TEST_F(TempFiles, PlantedLinksAndStaleFilesAreNeverWrittenThrough) {
    for (bool link : {true, false}) {
        for (const Writer& w : writers()) {
            SCOPED_TRACE(std::string(w.name) + (link ? ": link" : ": stale file"));
            for (const std::string& t : w.targets) {
                if (link)
                    fs::create_symlink("outside/victim", t + ".tvtmp");
                else
                    spit(t + ".tvtmp", "stale");
            }
            w.run(rt);
            EXPECT_EQ(slurp("outside/victim"), "victim");
            for (const std::string& t : w.targets) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(t + ".tvtmp"))) << t;
                EXPECT_FALSE(fs::is_symlink(t)) << t;
                EXPECT_GT(fs::file_size(t), 0u) << t;
            }
        }
    }
    EXPECT_EQ(slurp("export.txt"), "neu");
    EXPECT_EQ(slurp("kopie.mem"), "Quelle");
}

// A new file: 0666 less the umask, for every writer.
TEST_F(TempFiles, NewFilesFollowTheUmask) {
    for (mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        Umask um(mask);
        for (const Writer& w : writers()) {
            if (std::string(w.name) == "dbpack") continue;  // packs an existing table
            for (const std::string& t : w.targets) fs::remove(t);
            w.run(rt);
            for (const std::string& t : w.targets)
                EXPECT_EQ(modeOf(t), 0666 & ~mask) << w.name << " " << t << " umask " << mask;
        }
        fs::remove("kb.dbf");
        fs::remove("kb.dbt");
        tabletest::makeKb(rt, 3);  // a table created anew
        dbcloseall(rt);
        EXPECT_EQ(modeOf("kb.dbf"), 0666 & ~mask);
        EXPECT_EQ(modeOf("kb.dbt"), 0666 & ~mask);
    }
}

// A replaced file keeps its permission bits within those the umask allows a new file (more
// are never given: see odd_files_test).
TEST_F(TempFiles, ReplacementsKeepTheModeOfTheReplacedFile) {
    Umask um(002);
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        for (const Writer& w : writers()) {
            w.run(rt);  // the targets exist now
            for (const std::string& t : w.targets) fs::permissions(t, fs::perms(mode));
            w.run(rt);
            for (const std::string& t : w.targets) EXPECT_EQ(modeOf(t), mode) << w.name << " " << t;
        }
        spit("work.dbf", "new");
        spit("base.dbf", "old");
        fs::permissions("base.dbf", fs::perms(mode));
        EXPECT_EQ(frename(rt, "WORK.DBF", "BASE.DBF"), 0);  // a work copy renamed over a table
        EXPECT_EQ(modeOf("base.dbf"), mode);
        EXPECT_EQ(slurp("base.dbf"), "new");
    }
}

// A replaced file keeps the bits of the regular file it replaces, never more than a new file
// gets (0666 less the umask), and none from a device the name led to.
TEST_F(TempFiles, AReplacementTakesNoBitsFromADeviceOrBeyondANewFile) {
    Umask um(022);
    struct Case {
        const char* what;
        std::function<void()> make;
        mode_t expect;
    } cases[] = {
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "ziel.txt"); }, 0644},
        {"executable", [] { spit("ziel.txt", "x"), fs::permissions("ziel.txt", fs::perms(0755)); },
         0644},
        {"set-user-id, open to all", [] { spit("ziel.txt", "x"), ::chmod("ziel.txt", 04777); },
         0644},
        {"private", [] { spit("ziel.txt", "x"), fs::permissions("ziel.txt", fs::perms(0600)); },
         0600},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_TRUE(memowrit(rt, "ziel.txt", "neu")) << c.what;
        EXPECT_EQ(modeOf("ziel.txt"), c.expect) << c.what;
        EXPECT_EQ(slurp("ziel.txt"), "neu") << c.what;
        fs::remove("ziel.txt");
    }
    spit("work.dbf", "new");  // a leftover work file with odd bits renamed into place
    fs::permissions("work.dbf", fs::perms(0755));
    EXPECT_EQ(frename(rt, "WORK.DBF", "BASE.DBF"), 0);
    EXPECT_EQ(modeOf("base.dbf"), 0644u);
}

// A memory file saved for its owner only is 0600, new or replacing a file readable by all,
// under any umask.
TEST_F(TempFiles, OwnerOnlyMemoryFileIsAlways0600) {
    rt.vars.declarePublic("m2pass1").set("$y$hash");
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        Umask um(mask);
        fs::remove("upass.mem");
        msave(rt, "upass", "m2*", true, Access::Owner);
        EXPECT_EQ(modeOf("upass.mem"), 0600u) << "new, umask " << mask;
        fs::permissions("upass.mem", fs::perms(0644));
        msave(rt, "upass", "m2*", true, Access::Owner);
        EXPECT_EQ(modeOf("upass.mem"), 0600u) << "replacing, umask " << mask;
    }
}

}  // namespace

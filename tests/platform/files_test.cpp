// Tests of the file operations: FILE, ADIR, ferase, frename, __copyfile, diskspace,
// memoread, memowrit, and the fault injection of the file interface.
#include "platform/files.h"

#include <filesystem>

#include "platform/keyboard.h"
#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;

namespace {

class Files : public support::InWorkDir {
  protected:
    support::QuietRuntime rt;
    void SetUp() override { tabletest::programSettings(rt); }
};

TEST_F(Files, FileMatchesWildcardsOnLowerCasedNames) {
    spit("terv.dbf", "x");
    spit("terv.dbt", "yy");
    spit("udat.mem", "zzz");
    struct Case {
        const char* pattern;
        bool exists;
    } cases[] = {{"TERV.DBF", true},  {"terv.*", true}, {"T?RV.DBT", true}, {"*.MEM", true},
                 {"TERV.TBK", false}, {"*.omb", false}, {"ter", false}};
    for (const auto& c : cases) EXPECT_EQ(file(rt, c.pattern), c.exists) << c.pattern;
}

TEST_F(Files, AdirGivesNamesAndSizes) {
    spit("b.txt", "12345");
    spit("a.txt", "1");
    spit("c.dat", "");
    EXPECT_EQ(adir(rt, "*.*"), 3);
    Value names = Value::array(2), sizes = Value::array(3);
    EXPECT_EQ(adir(rt, "*.TXT", names, sizes), 2);
    EXPECT_EQ(names.arr()[0], Value("a.txt"));
    EXPECT_EQ(names.arr()[1], Value("b.txt"));
    EXPECT_EQ(sizes.arr()[1], Value(5.0));
    EXPECT_EQ(sizes.arr()[2], Value());  // beyond the matches: untouched
    Value size = Value::array(1);
    EXPECT_EQ(adir(rt, "B.TXT", Value(""), size), 1);  // the size of one file, as dgroesse asks
    EXPECT_EQ(size.arr()[0], Value(5.0));
    EXPECT_EQ(adir(rt, "*.none"), 0);
}

TEST_F(Files, EraseAndRename) {
    spit("temp.dbf", "new");
    spit("kb.dbf", "old");
    EXPECT_EQ(frename(rt, "TEMP.DBF", "KB.DBF"), 0);  // replaces the existing file
    EXPECT_EQ(slurp("kb.dbf"), "new");
    EXPECT_FALSE(file(rt, "temp.dbf"));
    EXPECT_EQ(frename(rt, "gone.dbf", "x.dbf"), -1);
    EXPECT_EQ(ferase(rt, "KB.DBF"), 0);
    EXPECT_EQ(ferase(rt, "KB.DBF"), -1);
}

// Descriptors of this process whose file name ends with `suffix`.
int descriptorsTo(const std::string& suffix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        std::string target = std::filesystem::read_symlink(e.path(), ec).string();
        if (!ec && target.size() >= suffix.size() &&
            target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++n;
    }
    return n;
}

// Renaming over a large file keeps its content until the program next waits for a key (the
// kernel frees it then, not while the user waits for the rename); a small one goes at once.
TEST_F(Files, ALargeReplacedFileIsFreedAtTheNextKeyWait) {
    Runtime rt;  // with the headless terminal, which takes scripted keys
    tabletest::programSettings(rt);
    spit("small.dbf", "old");
    spit("neu.dbf", "new");
    EXPECT_EQ(frename(rt, "NEU.DBF", "SMALL.DBF"), 0);
    EXPECT_EQ(descriptorsTo("/small.dbf (deleted)"), 0);

    spit("kb.dbt", std::string(9 << 20, 'x'));
    spit("neu.dbt", "new");
    EXPECT_EQ(frename(rt, "NEU.DBT", "KB.DBT"), 0);
    EXPECT_EQ(slurp("kb.dbt"), "new");  // the name is replaced at once
    EXPECT_EQ(descriptorsTo("/kb.dbt (deleted)"), 1);

    rt.headless()->pushKeys({'a'});
    EXPECT_EQ(inkey(rt, 0), 'a');
    rt.files.waitReleased();  // freed by the wait for the key, with no further step
    EXPECT_EQ(descriptorsTo("/kb.dbt (deleted)"), 0);
}

TEST_F(Files, AFailedRenameHoldsNothing) {
    spit("kb.dbt", std::string(9 << 20, 'x'));
    EXPECT_THROW(rt.files.rename("gone.dbt", "kb.dbt", Access::Owner), Fault);
    EXPECT_EQ(slurp("kb.dbt").size(), size_t(9 << 20));
    EXPECT_EQ(descriptorsTo("/kb.dbt"), 0);
}

TEST_F(Files, CopyFileRefusesItselfAndCopiesBytes) {
    std::string bytes("a\0b\x1A\xff", 5);
    spit("terv.mem", bytes);
    copyfile(rt, "TERV.MEM", "terv.mem");
    EXPECT_EQ(slurp("terv.mem"), bytes);
    copyfile(rt, "terv.mem", "KB.MEM");
    EXPECT_EQ(slurp("kb.mem"), bytes);
    EXPECT_FALSE(file(rt, "kb.mem.tvtmp"));
    EXPECT_THROW(copyfile(rt, "missing.mem", "x.mem"), ErrorException);
}

TEST_F(Files, MemoReadAndWrite) {
    std::string text = "Zeile 1\r\nZeile \x84\x94\x81\r\n";
    EXPECT_TRUE(memowrit(rt, "EXPORT.TXT", text));
    EXPECT_EQ(slurp("export.txt"), text);
    EXPECT_EQ(memoread(rt, "export.txt"), text);
    EXPECT_EQ(memoread(rt, "none.txt"), "");
    EXPECT_FALSE(memowrit(rt, "nodir/x.txt", "x"));
    rt.files.failAfter(0);
    EXPECT_FALSE(memowrit(rt, "export.txt", "other"));
    rt.files.failAfter(-1);
    EXPECT_EQ(slurp("export.txt"), text);  // the failed write left the old file
}

TEST_F(Files, DiskSpaceIsInjectable) {
    EXPECT_GT(diskspace(rt), 0);
    rt.files.setFreeSpace(12345);
    EXPECT_EQ(diskspace(rt), 12345);
}

TEST_F(Files, FaultInjectionFailsFromTheNthMutation) {
    rt.files.failAfter(2);
    DiskFile f(rt.files, "x", DiskFile::Mode::Create);  // mutation 1
    f.writeAt("a", 1, 0);                               // mutation 2
    try {
        f.writeAt("b", 1, 1);
        FAIL();
    } catch (const Fault& e) {
        EXPECT_EQ(e.info.gencode, eg::Write);
        EXPECT_EQ(e.info.filename, "x");
        EXPECT_TRUE(e.info.canretry);
    }
    EXPECT_EQ(rt.files.mutations(), 2);
}

// The case of a name never selects a different file: a file whose name differs only in case
// is found, opened, replaced and listed as that file, and no second file is made beside it.
TEST_F(Files, NamesDifferingOnlyInCaseReachTheSameFile) {
    spit("Notiz.txt", "Text");
    spit("README", "r");
    EXPECT_TRUE(file(rt, "NOTIZ.TXT"));
    EXPECT_TRUE(file(rt, "*.TXT"));
    EXPECT_EQ(memoread(rt, "NOTIZ.TXT"), "Text");
    EXPECT_EQ(memoread(rt, "readme"), "r");
    EXPECT_TRUE(memowrit(rt, "notiz.txt", "neu"));
    EXPECT_EQ(slurp("Notiz.txt"), "neu");
    EXPECT_FALSE(std::filesystem::exists("notiz.txt"));
    Value names = Value::array(1);
    EXPECT_EQ(adir(rt, "*.txt", names), 1);
    EXPECT_EQ(names.arr()[0], Value("Notiz.txt"));
}

TEST_F(Files, ATableAndItsMemoFoundInAnyCase) {
    tabletest::makeKb(rt, 3);
    dbclosearea(rt);
    std::filesystem::rename("kb.dbf", "Kb.DBF");
    std::filesystem::rename("kb.dbt", "KB.dbt");
    dbusearea(rt, false, "KB");
    ASSERT_TRUE(used(rt));
    dbgoto(rt, 2);
    EXPECT_EQ(fieldget(rt, "TEXT"), Value(tabletest::expectedText(2)));
    dbclosearea(rt);
    dbcreate(rt, "KB", std::vector<dbf::FieldDef>{{"NR", 'N', 5, 0}});  // replaces Kb.DBF
    Value names = Value::array(2);
    EXPECT_EQ(adir(rt, "*.dbf", names), 1);
    EXPECT_EQ(names.arr()[0], Value("Kb.DBF"));
}

// Names with umlauts are written lower-cased in UTF-8 and come back to the program in CP850;
// a name the code page cannot show comes back as its bytes and still reaches its file; a
// name in CP850 bytes (from DOS) is found by its umlauts.
TEST_F(Files, NamesWithUmlautsOnDisk) {
    const std::string upperName = "\x8E\x99\x9A";  // ÄÖÜ in CP850
    EXPECT_TRUE(memowrit(rt, upperName + ".TXT", "u"));
    EXPECT_EQ(slurp(reinterpret_cast<const char*>(u8"äöü.txt")), "u");
    Value names = Value::array(3);
    EXPECT_EQ(adir(rt, "*.TXT", names), 1);
    EXPECT_EQ(names.arr()[0], Value("\x84\x94\x81.txt"));
    EXPECT_EQ(memoread(rt, upperName + ".txt"), "u");

    std::string euro = reinterpret_cast<const char*>(u8"€uro.txt");
    spit(euro, "e");
    spit("\x84rger.txt", "d");  // "ärger.txt" in CP850 bytes
    EXPECT_EQ(adir(rt, "*.txt", names), 3);
    EXPECT_EQ(names.arr()[0], Value("\x84rger.txt"));
    EXPECT_EQ(names.arr()[2], Value(euro));
    EXPECT_EQ(memoread(rt, euro), "e");
    EXPECT_EQ(memoread(rt, "\x8ERGER.TXT"), "d");
}

}  // namespace

// Tests of the disk-name rules.
#include "platform/filename.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/tabletest.h"

using namespace platform;

TEST(FileName, DiskNameCases) {
    Settings on;
    on.lowerfiles = on.pathlower = on.translext = true;
    Settings off;
    struct Case {
        const Settings* s;
        const char* name;
        const char* ext;
        const char* expect;
    } cases[] = {
        {&on, "DRUART.OMB", "dbf", "druart.omb"},
        {&on, "TERV", "dbf", "terv.dbf"},
        {&on, "P_NR", "idx", "p_nr.idx"},
        {&on, "P_NR.NTX", "idx", "p_nr.idx"},
        {&on, "x.ndx", "", "x.idx"},
        {&on, "Udat  ", "mem", "udat.mem"},
        {&on, "SUB.DIR/ABC", "dbf", "sub.dir/abc.dbf"},
        {&on, "\x8E\x99\x9A\x90", "dbf", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9.dbf"},  // ÄÖÜÉ
        {&off, "\x8E", "dbf", "\xC3\x84.dbf"},
        {&on, "*.DBF", "", "*.dbf"},
        {&off, "TERV", "DBF", "TERV.DBF"},
        {&off, "P_NR.NTX", "idx", "P_NR.NTX"},
    };
    for (const auto& c : cases) EXPECT_EQ(diskName(*c.s, c.name, c.ext), c.expect) << c.name;
}

TEST(FileName, ExtensionHelpers) {
    EXPECT_EQ(extensionOf("a.b/c"), "");
    EXPECT_EQ(extensionOf("x.omb"), "omb");
    EXPECT_EQ(withExtension("x.omb", "dbt"), "x.dbt");
    EXPECT_EQ(withExtension("dir.d/x", "dbt"), "dir.d/x.dbt");
}

TEST(FileName, MatchesWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* entry;
        bool match;
    } cases[] = {
        {"*.dbf", "Strom2.DBF", true},
        {"strom2.dbf", "STROM2.dbf", true},
        {"?.txt", "\xC3\x84.TXT", true},  // ? is one character, not one byte
        {"\xC3\xA4*", "\xC3\x84rger", true},
        {"\xC3\xA4*", "\x8Erger", true},  // a CP850 name on disk
        {"*.dbf", "terv.dbt", false},
        {"t?rv", "trv", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameMatches(c.pattern, c.entry), c.match) << c.pattern << " " << c.entry;
}

TEST(FileName, ProgramNameOfADiskName) {
    EXPECT_EQ(programName("terv.dbf"), "terv.dbf");
    EXPECT_EQ(programName("\xC3\xA4rger"), "\x84rger");
    EXPECT_EQ(programName("\x84rger"), "\x84rger");          // not UTF-8: kept
    EXPECT_EQ(programName("\xE2\x82\xAC"), "\xE2\x82\xAC");  // € is not in the code page
    EXPECT_EQ(programName("\xE2\x98\xBA"), "\xE2\x98\xBA");  // nor is a display glyph
}

// A directory part is someone's and taken as written when it exists; the pathlower rule and
// then a look-up without regard to case find it otherwise. The file part follows the rules.
class DirectoryPart : public support::InWorkDir {};

TEST_F(DirectoryPart, TakenAsWrittenElseFoundInAnyCase) {
    Settings on;
    on.lowerfiles = on.pathlower = on.translext = true;
    std::filesystem::create_directories("MixDir/Sub");
    std::filesystem::create_directories("both/x");
    std::filesystem::create_directories("Both/x");
    std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string name, expect;
    } cases[] = {
        {"MixDir/X.TXT", "MixDir/x.txt"},
        {here + "/MixDir/Sub/A.TXT", here + "/MixDir/Sub/a.txt"},
        {"MIXDIR/SUB/A", "MixDir/Sub/a.dbf"},
        {"mixdir/sub/a.txt", "MixDir/Sub/a.txt"},
        {"Both/x/A", "Both/x/a.dbf"},
        {"BOTH/X/A", "both/x/a.dbf"},
        {"NONE/A", "none/a.dbf"},
    };
    for (const Case& c : cases) EXPECT_EQ(diskName(on, c.name, "dbf"), c.expect) << c.name;
}

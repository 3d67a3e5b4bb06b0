// Tests of the base-name rule shared by every place a base name enters.
#include "frame/basename.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/files.h"

using frame::reservedBaseName;
using frame::validBaseName;

TEST(BaseName, Cases) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"TERV", true},    {"STROM2", true},  {"A_B-C", true},    {"\x8E\x99\x9A", true},
        {"", false},       {" TERV", false},  {"../NEWX", false}, {"/TMP/X", false},
        {"SUB\\X", false}, {"C:X", false},    {"X*", false},      {"X?", false},
        {"X.DBF", false},  {"A\tB", false},   {"A\x7F", false},   {"UDAT", false},
        {"UPASS", false},  {"TPROTO", false}, {"DRUART", false},  {"TREIBER", false},
        {"GAFMT", false},  {"SORIL", false},  {"TEMP", false},    {"$TEMP$", false},
    };
    for (const auto& c : cases) EXPECT_EQ(validBaseName(c.name), c.valid) << '"' << c.name << '"';
}

// A base name is at most kMaxBaseName bytes on disk (UTF-8): an umlaut takes two.
TEST(BaseName, LongestName) {
    std::string longest(frame::kMaxBaseName, 'A');
    EXPECT_TRUE(validBaseName(longest));
    EXPECT_FALSE(validBaseName(longest + "A"));
    EXPECT_FALSE(validBaseName(std::string(300, 'A')));
    std::string umlauts(frame::kMaxBaseName / 2, '\x8E');  // CP850 Ä
    EXPECT_TRUE(validBaseName(umlauts));
    EXPECT_FALSE(validBaseName(umlauts + "\x8E"));
}

// Why a name is refused, as start shows it for a name from udat.mem.
TEST(BaseName, Faults) {
    struct Case {
        std::string name;
        const char* why;
    } cases[] = {
        {"TERV", ""},
        {"", "kein Name"},
        {" TERV", "Leerzeichen am Anfang"},
        {"A\tB", "Steuerzeichen im Namen"},
        {"../x", "Pfad im Namen"},
        {"/abs", "Pfad im Namen"},
        {"C:X", "Pfad im Namen"},
        {"X*", "Platzhalter im Namen"},
        {"TERV.X", "Punkt im Namen"},
        {"UDAT", "Name einer Programmdatei"},
        {std::string(300, 'A'), "Name zu lang"},
    };
    for (const auto& c : cases) EXPECT_EQ(frame::baseNameFault(c.name), c.why) << c.name;
}

TEST(BaseName, ReservedInAnyCase) {
    for (const char* n : {"udat", "Upass", "temp  ", "$temp$"})
        EXPECT_TRUE(reservedBaseName(n)) << n;
    for (const char* n : {"TERV", "UDATX", "TEMP1"}) EXPECT_FALSE(reservedBaseName(n)) << n;
}

TEST(BaseName, PlainFileNameTakesReservedNamesButNoPath) {
    for (const char* n : {"GAFMT", "TEMP", "X1"}) EXPECT_TRUE(frame::plainFileName(n)) << n;
    for (const char* n : {"", " X", "../X", "SUB/GBFMT", "A.B", "C:X"})
        EXPECT_FALSE(frame::plainFileName(n)) << n;
}

// The README names the program's own files that no base may be named after: the same names
// as the list the program refuses.
TEST(BaseName, ReadmeNamesTheReservedNames) {
    std::string readme = support::slurp(std::string(TERVAN_TEST_SOURCE_DIR) + "/../README.md");
    const std::string lead = "of the program's own files (";
    size_t from = readme.find(lead);
    ASSERT_NE(from, std::string::npos);
    from += lead.size();
    std::string list = readme.substr(from, readme.find(')', from) - from);
    std::set<std::string> inReadme;
    std::istringstream words(list);
    for (std::string w; words >> w;) inReadme.insert(w.substr(0, w.find(',')));
    std::set<std::string> reserved;
    for (std::string_view n : frame::reservedBaseNames()) reserved.insert(std::string(n));
    EXPECT_EQ(inReadme, reserved);
}

// Tests of the base-name rule shared by every place a base name enters.
#include "frame/basename.h"

#include <gtest/gtest.h>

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

// Tests of the disk-name rules.
#include "platform/filename.h"

#include <gtest/gtest.h>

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

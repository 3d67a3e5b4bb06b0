// Tests of `dgroesse`.
#include "frame/textio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/frame/frame_fixture.h"
#include "tests/support/tabletest.h"

namespace {

// Each test runs in a work directory of its own, so the files below are relative to it.
class Dgroesse : public support::InWorkDir {};

TEST_F(Dgroesse, SizeOfAFileOrOfTheFirstMatchOrNil) {
    frame_test::Prog pr;
    // The temporary stream is closed at the end of each statement, so the files are complete
    // before dgroesse looks at them.
    std::ofstream("a.txt") << std::string(1234, 'x');
    std::ofstream("b.txt") << "xy";
    std::ofstream("empty.txt");
    struct Case {
        const char* name;
        double size;  // -1: nil
    } cases[] = {
        {"a.txt", 1234}, {"A.TXT", 1234}, {"empty.txt", 0}, {"b*.txt", 2}, {"none.txt", -1}};
    for (const auto& c : cases) {
        auto v = frame::dgroesse(pr.p, c.name);
        if (c.size < 0) {
            // A name that matches nothing gives nil, not 0, so it cannot be confused with an empty
            // file.
            EXPECT_TRUE(v.isNil()) << c.name;
        } else {
            ASSERT_TRUE(v.isNumber()) << c.name;
            EXPECT_EQ(v.number(), c.size) << c.name;
        }
    }
}

}  // namespace

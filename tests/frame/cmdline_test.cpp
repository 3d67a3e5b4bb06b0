// Tests of the command-line check: the colour switches in any case and combination are
// known, "--help" asks for the usage, anything else is refused with the argument named.
#include "frame/cmdline.h"

#include <gtest/gtest.h>

namespace {

using frame::CommandLine;

// Each case pairs an argument list with the verdict and the refusal text expected; `why` is empty
// unless the verdict is Refused.
TEST(CommandLineCheck, Cases) {
    struct Case {
        std::vector<std::string> args;
        CommandLine verdict;
        const char* why;
    } cases[] = {
        {{}, CommandLine::Run, ""},
        {{"/C"}, CommandLine::Run, ""},
        {{"/m"}, CommandLine::Run, ""},
        {{"/c", "/M"}, CommandLine::Run, ""},
        {{"/C/m"}, CommandLine::Run, ""},
        {{""}, CommandLine::Run, ""},
        {{"--help"}, CommandLine::Help, ""},
        {{"/C", "--help"}, CommandLine::Help, ""},
        {{"--version"}, CommandLine::Refused, "unbekanntes Argument \"--version\""},
        {{"/X"}, CommandLine::Refused, "unbekanntes Argument \"/X\""},
        {{"/"}, CommandLine::Refused, "unbekanntes Argument \"/\""},
        {{"/CM"}, CommandLine::Refused, "unbekanntes Argument \"/CM\""},
        {{"C"}, CommandLine::Refused, "unbekanntes Argument \"C\""},
        {{"-h"}, CommandLine::Refused, "unbekanntes Argument \"-h\""},
        {{"/C", "terv"}, CommandLine::Refused, "unbekanntes Argument \"terv\""},
        {{"/C", "/M", "/C"}, CommandLine::Refused, "zu viele Argumente"},
    };
    // Each argument is bracketed so a failure message shows the list exactly, an empty argument as
    // "[]".
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        // The table shows that "/C/m" passes while "/CM" does not, "--help" anywhere wins, and
        // three arguments are refused as too many.
        frame::ArgumentCheck got = frame::checkArguments(c.args);
        EXPECT_EQ(got.verdict, c.verdict) << shown;
        EXPECT_EQ(got.why, c.why) << shown;
    }
}

TEST(CommandLineCheck, UsageNamesBothSwitchesAndHelp) {
    std::string u = frame::usage();
    // rfind from position 0 can only match at the start, so this checks the usage begins with
    // "Aufruf: tervan".
    EXPECT_EQ(u.rfind("Aufruf: tervan", 0), 0u) << u;
    for (const char* word : {"/C", "/M", "--help"})
        EXPECT_NE(u.find(word), std::string::npos) << word;
    // The usage text must end with a newline.
    EXPECT_EQ(u.back(), '\n');
}

}  // namespace

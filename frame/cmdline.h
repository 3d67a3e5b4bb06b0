// cmdline — which command lines the program accepts, and its usage text.
//
// Owns: the check of the arguments before anything starts (the colour switches "/C" and
// "/M" in any case, alone or together in one argument such as "/c/m", at most two
// arguments; "--help"), and the usage text that main prints.
// Does not own: what the switches do (init chooses the colour scheme from them), printing
// and the exit codes (main).
// Calls below: nothing.
#pragma once

#include <string>
#include <vector>

namespace frame {

enum class CommandLine {
    Run,      // only known arguments: start the program
    Help,     // "--help": print the usage and end with exit code 0
    Refused,  // an argument the program does not know: the usage on standard error, exit 2
};

struct ArgumentCheck {
    CommandLine verdict = CommandLine::Run;
    std::string why;  // for Refused: what is wrong (UTF-8), naming the argument
};

// Checks the arguments after the program's name.
ArgumentCheck checkArguments(const std::vector<std::string>& args);

// The usage text (UTF-8), ending with a newline.
std::string usage();

}  // namespace frame

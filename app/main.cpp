// main — the executable `tervan`: sets up the curses terminal and the system clock, hands the
// first two command-line arguments to `start`, and turns the way the program ends into the
// exit code.
//
// Owns: the process's exit code and the terminal's lifetime (the runtime owns the terminal;
// destroying it restores the terminal before anything is printed).
// Does not own: anything the program does (frame::start).
#include <cstdio>
#include <memory>
#include <string>

#include "frame/tsh.h"
#include "platform/runtime.h"

namespace {

std::string arg(int argc, char** argv, int i) { return i < argc ? argv[i] : ""; }

// Runs the program; returns the exit code, or -1 with `message` filled on a run-time error
// that no handler took.
int run(int argc, char** argv, std::string& message) {
    platform::Runtime rt(std::make_unique<platform::SystemClock>(),
                         platform::makeCursesTerminal());
    frame::Program p(rt);
    try {
        frame::start(p, arg(argc, argv, 1), arg(argc, argv, 2));
    } catch (const platform::QuitException& q) {
        return q.code;
    } catch (const platform::ErrorException& e) {
        message = e.info().descriptio + " " + e.info().filename;
        return -1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string message;
    int code = run(argc, argv, message);  // the runtime, and with it the terminal, is gone here
    if (code >= 0) return code;
    std::fprintf(stderr, "tervan: %s\n", message.c_str());
    return 1;
}

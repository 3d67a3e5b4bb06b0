// main — the executable `tervan`: sets up the curses terminal and the system clock, hands the
// first two command-line arguments to `start`, and turns the way the program ends into the
// exit code.
//
// Owns: the process's exit code; the refusal of a command line the program does not know
// (the usage on standard error and exit code 2, before the terminal or any file is touched;
// "--help" prints it on standard output with exit code 0); the terminal's lifetime (the
// runtime owns the terminal; destroying it restores the terminal before anything is
// printed); what stays in the terminal after the end (the text of the program's last
// screen); and the one-line message on standard error, with exit code 1, of every other end:
// every exception is caught here.
// Does not own: anything the program does (frame::start) or the procedures it offers
// (main_items).
// Calls below: app main_items; frame cmdline, tsh; platform cp850, runtime.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/main_items.h"
#include "frame/cmdline.h"
#include "frame/tsh.h"
#include "platform/cp850.h"
#include "platform/runtime.h"

namespace {

std::string arg(int argc, char** argv, int i) { return i < argc ? argv[i] : ""; }

// One screen row in UTF-8 without trailing blanks; code 255 (a blank glyph) as a blank.
std::string rowText(const platform::Screen& s, int row) {
    std::string bytes;
    for (int c = 0; c < platform::Screen::Cols; ++c) {
        unsigned char ch = s.at(row, c).ch;
        bytes.push_back(ch == 255 ? ' ' : char(ch));
    }
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return platform::cp850ToUtf8(bytes);
}

// The rows of the last screen from row 0 to the last that is not blank. The curses terminal
// shows the program on a screen of its own, which the terminal takes away at the end;
// printing these rows afterwards keeps what the program left for the user to read at its end
// (the backup reminder of the exit dialog, the error handler's message) on the rows where the
// program drew it.
std::string lastScreen(const platform::Screen& s) {
    std::string text, blankRows;
    for (int r = 0; r < platform::Screen::Rows; ++r) {
        std::string row = rowText(s, r);
        blankRows += "\n";
        if (row.empty()) continue;
        text += blankRows.substr(1) + row + "\n";
        blankRows.clear();
    }
    return text;
}

// Runs the program; returns the exit code with `screen` holding the last screen's text (and
// `message` the error handler's message after its end), or -1 with `message` (UTF-8) filled
// when the program ends otherwise: a run-time error that no handler took, a terminal that
// cannot show the program, the end of input, or a fault of the program itself. Every way
// out leaves the runtime, and with it the terminal restored and every table closed, before
// main prints anything; no file is saved on the way, so a run ended here counts as an
// unclean end and the next start reorganises.
int run(int argc, char** argv, std::string& screen, std::string& message) {
    std::unique_ptr<platform::Runtime> rt;
    try {
        rt = std::make_unique<platform::Runtime>(std::make_unique<platform::SystemClock>(),
                                                 platform::makeCursesTerminal());
        frame::Program p(*rt);
        frame::start(p, arg(argc, argv, 1), arg(argc, argv, 2), app::mainItems());
    } catch (const platform::QuitException& q) {
        screen = lastScreen(rt->screen);
        message = platform::cp850ToUtf8(q.message);
        return q.code;
    } catch (const platform::ErrorException& e) {
        message = platform::cp850ToUtf8(e.info().descriptio + " " + e.info().filename);
    } catch (const platform::TerminalUnusable& e) {
        message = e.what();
    } catch (const platform::InputEnded&) {
        message = "Die Eingabe ist zu Ende (Dateiende oder Terminal getrennt); das Programm endet.";
    } catch (const std::exception& e) {
        message = std::string("Interner Fehler: ") + e.what();
    } catch (...) {
        message = "Interner Fehler: unbekannte Ausnahme.";
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    frame::ArgumentCheck args =
        frame::checkArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (args.verdict == frame::CommandLine::Help) {
        std::fputs(frame::usage().c_str(), stdout);
        return 0;
    }
    if (args.verdict == frame::CommandLine::Refused) {
        std::fprintf(stderr, "tervan: %s\n%s", args.why.c_str(), frame::usage().c_str());
        return 2;
    }
    std::string screen, message;
    // the runtime, and with it the terminal, is gone when run returns
    int code = run(argc, argv, screen, message);
    if (code >= 0) {
        std::fputs(screen.c_str(), stdout);
        if (!message.empty()) std::fprintf(stderr, "tervan: %s\n", message.c_str());
        return code;
    }
    std::fprintf(stderr, "tervan: %s\n", message.c_str());
    return 1;
}

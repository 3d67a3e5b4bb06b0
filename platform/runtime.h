// runtime — the one object that holds the state of the table-and-screen runtime.
//
// Owns: one instance of every unit's state. The program creates one Runtime and passes it by
// reference to every procedure; there are no hidden globals, so tests run many independent
// programs in one process. The clock and the terminal are injected.
// The operations themselves are free functions of each unit, named after the platform
// operation they implement (`dbskip(rt, 1)`, `setcolor(rt, "W+/B")`).
// Calls below: nothing.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/expr.h"
#include "platform/fieldaccess.h"
#include "platform/files.h"
#include "platform/get.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/terminal.h"
#include "platform/vars.h"
#include "platform/workarea.h"

namespace platform {

class Runtime {
  public:
    // A runtime for tests: fixed clock, headless terminal.
    Runtime();
    Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<Terminal> terminal);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Settings set;
    ErrorHook err;
    Vars vars;
    WorkAreas areas;
    ExprCache expr;
    FileSystem files;
    Screen screen;
    Keyboard kbd;
    ReadState reads;
    Printer printer;
    // The memory files (names on disk) that exist but that this run could not read: saving
    // never replaces them (memfile).
    std::set<std::string> unreadMemFiles;
    // Where expressions find fields: the work areas (tests may point it at a fake).
    FieldAccess* fields = nullptr;

    Clock& clock() { return *clock_; }
    Terminal& terminal() { return *terminal_; }
    // The test clock and terminal, or nullptr when the runtime runs on real ones.
    FixedClock* fixedClock() { return dynamic_cast<FixedClock*>(clock_.get()); }
    HeadlessTerminal* headless() { return dynamic_cast<HeadlessTerminal*>(terminal_.get()); }

  private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Terminal> terminal_;
};

// __quit: closes every table (writing what is pending) and ends the program with the exit
// code set by `errorlevel`, by throwing QuitException, which unwinds to the program's main.
[[noreturn]] void quit(Runtime& rt);

}  // namespace platform

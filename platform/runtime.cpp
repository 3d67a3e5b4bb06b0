// runtime — construction of the runtime with its injected clock and terminal, and the
// orderly end of the program (`__quit`).
#include "platform/runtime.h"

namespace platform {

Runtime::Runtime()
    : Runtime(std::make_unique<FixedClock>(), std::make_unique<HeadlessTerminal>()) {}

Runtime::Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<Terminal> terminal)
    : clock_(std::move(clock)), terminal_(std::move(terminal)) {
    fields = &areas;
    // a failure here is reported by the next flush of the printer itself
    err.beforeReport([this] { printer.writePending(); });
}

Runtime::~Runtime() = default;

// __quit
void quit(Runtime& rt) {
    dbcloseall(rt);
    throw QuitException{rt.err.errorlevel()};
}

}  // namespace platform

// program — the watching terminal and the program under test (see program.h).
#include "tests/support/program.h"

#include <algorithm>

#include "platform/cp850.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "platform/workarea.h"

namespace support {

// The onFlush hook runs before the screen goes on to the headless terminal, so it sees each screen
// as it is handed over.
void WatchTerminal::flush(platform::Screen& s) {
    if (onFlush) onFlush();
    HeadlessTerminal::flush(s);
}

int WatchTerminal::readKey(int timeoutMs) {
    // Checks and shots happen only once attach has set rt_, and before the key is taken, so a shot
    // shows the screen the program waits on.
    if (rt_) {
        check();
        take();
    }
    if (onWait) onWait();
    int k = HeadlessTerminal::readKey(timeoutMs);
    // Reads that return kNoKey do not count, so consumed_ (and a shot's keysRead) counts only keys
    // the script supplied.
    if (k != platform::kNoKey) ++consumed_;
    return k;
}

const platform::Screen& WatchTerminal::before(int i) const {
    // Searching from the newest shot picks the last read that awaited key i; reads that got no key
    // in between also have keysRead == i.
    auto at =
        std::find_if(shots.rbegin(), shots.rend(), [i](const Shot& s) { return s.keysRead == i; });
    if (at == shots.rend()) throw std::out_of_range("no key read awaited key " + std::to_string(i));
    return at->screen;
}

// The tables are flushed at every key read, so their invariants hold whenever the program
// waits; a broken one fails the test that got there.
void WatchTerminal::check() const {
    // The shot of this read is not taken yet, so shots.size() + 1 numbers the current read from 1.
    std::string fault = rt_->areas.checkInvariants();
    if (!fault.empty()) ADD_FAILURE() << "at key read " << shots.size() + 1 << ": " << fault;
    const platform::Settings& s = rt_->set;
    if (startSettings && (s.openErrorReport || !s.lowerfiles || !s.pathlower || !s.translext))
        ADD_FAILURE() << "at key read " << shots.size() + 1 << ": the file settings changed";
}

void WatchTerminal::take() {
    const platform::Screen& s = rt_->screen;
    // Fields in declaration order: a copy of the screen, rows filled below, colour, cursor, record
    // number, keys consumed.
    Shot shot{s, {}, platform::setcolor(*rt_), s.row(), s.col(), platform::recno(*rt_), consumed_};
    for (int r = 0; r < platform::Screen::Rows; ++r)
        shot.rows.push_back(tervan_test::rowText(s, r));
    shots.push_back(std::move(shot));
}

std::unique_ptr<platform::Runtime> makeRuntime(std::unique_ptr<WatchTerminal> terminal) {
    // The reference is taken before the terminal moves into the runtime, and attach then points it
    // at that owner.
    WatchTerminal& term = *terminal;
    auto rt = std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                                  std::move(terminal));
    term.attach(*rt);
    return rt;
}

std::unique_ptr<platform::Runtime> makeRuntime(bool colourDisplay) {
    return makeRuntime(std::make_unique<WatchTerminal>(colourDisplay));
}

TestProgram::TestProgram(bool colourDisplay, const std::string& param1, const std::string& param2)
    : TestProgram(std::make_unique<WatchTerminal>(colourDisplay), param1, param2) {}

TestProgram::TestProgram(std::unique_ptr<WatchTerminal> terminal)
    : rt(makeRuntime(std::move(terminal))), p(*rt) {}

TestProgram::TestProgram(std::unique_ptr<WatchTerminal> terminal, const std::string& param1,
                         const std::string& param2)
    : TestProgram(std::move(terminal)) {
    frame::prepare(p, param1, param2);
    // Set only after prepare, so key reads during prepare skip the settings check.
    term().startSettings = true;
}

void TestProgram::choose(int n) {
    // For example, n = 3 types Down, Down, Enter, and n = 1 only Enter.
    for (int i = 1; i < n; ++i) term().pushKeys({platform::key::Down});
    term().pushKeys({platform::key::Enter});
}

bool TestProgram::shown(const std::string& utf8) const {
    return std::any_of(term().shots.begin(), term().shots.end(),
                       [&](const Shot& s) { return s.rows[23].find(utf8) != std::string::npos; });
}

bool TestProgram::seen(const std::string& utf8) const {
    for (const Shot& s : term().shots)
        for (const auto& row : s.rows)
            if (row.find(utf8) != std::string::npos) return true;
    return false;
}

std::string utf8(const std::string& cp850) { return platform::cp850ToUtf8(cp850); }
std::string cp(std::u8string_view utf8) { return platform::cp850(utf8); }

}  // namespace support

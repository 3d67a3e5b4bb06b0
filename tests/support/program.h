// program — the program under test: a runtime on the test clock whose terminal watches every
// key read, and the program after the first step of its start-up (frame::prepare), with the
// readers and key scripts every scenario test uses. Each fixture derives from TestProgram and
// adds only its own tables.
//
// At every key read the terminal checks the work areas' invariants and, once start has made
// them, the file settings (a broken one fails the test) and keeps a shot of the screen, so every
// scenario checks the tables' state while the program waits, and a test can ask afterwards what was
// shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/tsh.h"
#include "platform/runtime.h"
#include "tests/support/screen_text.h"

namespace support {

// What the program showed at one key read.
struct Shot {
    platform::Screen screen;        // every cell, for colours and exact comparisons
    std::vector<std::string> rows;  // the 25 rows as UTF-8
    std::string color;              // the colour setting
    int row, col;                   // the cursor
    long rec;                       // the record number of the selected area
    int keysRead;                   // keys of the script read before this read
};

// A headless terminal that, at every key read of the runtime it is attached to, checks the
// work areas' invariants, keeps a shot, and runs `onWait` (so a test can look at the screen,
// or the program, while a procedure waits); `onFlush` runs each time the screen is handed over.
class WatchTerminal : public platform::HeadlessTerminal {
  public:
    using platform::HeadlessTerminal::HeadlessTerminal;
    std::function<void()> onWait, onFlush;
    std::vector<Shot> shots;  // one per key read, in order

    // Watches `rt`, the runtime that owns this terminal.
    void attach(platform::Runtime& rt) { rt_ = &rt; }
    void flush(platform::Screen& s) override;
    int readKey(int timeoutMs) override;
    // The screen when the script's key number i (from 0) was awaited.
    const platform::Screen& before(int i) const;
    // The number of keys of the script read so far.
    int consumed() const { return consumed_; }
    // Whether every key read also checks the file settings that start makes for the whole
    // run (open errors off, lower-case names and paths, index extensions mapped): set once
    // the program has made them, since no procedure re-applies them.
    bool startSettings = false;

  private:
    void check() const;
    void take();

    platform::Runtime* rt_ = nullptr;
    int consumed_ = 0;
};

// A runtime on the test clock with `terminal`, which it watches.
std::unique_ptr<platform::Runtime> makeRuntime(std::unique_ptr<WatchTerminal> terminal);
// A runtime on the test clock with a watching terminal (colour or monochrome display).
std::unique_ptr<platform::Runtime> makeRuntime(bool colourDisplay = true);

inline WatchTerminal& watchTerminal(platform::Runtime& rt) {
    return static_cast<WatchTerminal&>(*rt.headless());
}

// One program on a fresh runtime: after the first step of `start` (without arguments unless
// told otherwise, on a colour display unless told otherwise).
class TestProgram {
  public:
    explicit TestProgram(bool colourDisplay = true, const std::string& param1 = "",
                         const std::string& param2 = "");

    WatchTerminal& term() const { return watchTerminal(*rt); }
    const platform::Screen& screen() const { return rt->screen; }
    // A row (or part of it) as UTF-8; a cell's colour as letters ("W+/B").
    std::string row(int r, int col = 0, int len = platform::Screen::Cols) const {
        return tervan_test::rowText(rt->screen, r, col, len);
    }
    static std::string row(const platform::Screen& s, int r, int col = 0,
                           int len = platform::Screen::Cols) {
        return tervan_test::rowText(s, r, col, len);
    }
    std::string color(int r, int c) const { return tervan_test::cellColor(rt->screen, r, c); }
    static std::string color(const platform::Screen& s, int r, int c) {
        return tervan_test::cellColor(s, r, c);
    }
    void keys(std::initializer_list<int> k) { term().pushKeys(k); }
    void text(const std::string& cp850) { term().pushText(cp850); }
    // Types the keys that pick item n (from 1) of a menu: n - 1 times Down, then Enter.
    void choose(int n);
    // Whether some key read happened with `utf8` on row 23 / anywhere on the screen.
    bool shown(const std::string& utf8) const;
    bool seen(const std::string& utf8) const;

    std::unique_ptr<platform::Runtime> rt;
    frame::Program p;

  protected:
    // A program on a runtime with `terminal`, before any step of `start` (for tests that run
    // `start` themselves, or prepare the program their own way).
    explicit TestProgram(std::unique_ptr<WatchTerminal> terminal);
    // The same after the first step of `start`.
    TestProgram(std::unique_ptr<WatchTerminal> terminal, const std::string& param1,
                const std::string& param2);
};

// A fixture in the directory `Dir` that holds its program rather than being one: TearDown()
// ends the program, and SetUp() after a TearDown() starts a new one in a fresh directory, so
// a test can start afresh by calling both.
template <class Dir>
class HeldProgram : public Dir {
  protected:
    void SetUp() override {
        if (started_) this->fresh();
        started_ = true;
        program_ = std::make_unique<TestProgram>();
        rt = program_->rt.get();
        p = &program_->p;
    }
    void TearDown() override { program_.reset(); }

    WatchTerminal& term() { return program_->term(); }
    std::string row(int r, int col = 0, int len = platform::Screen::Cols) const {
        return program_->row(r, col, len);
    }
    std::string color(int r, int c) const { return program_->color(r, c); }

    platform::Runtime* rt = nullptr;
    frame::Program* p = nullptr;

  private:
    std::unique_ptr<TestProgram> program_;
    bool started_ = false;
};

// UTF-8 of a CP850 text and the other way round, for readable expectations.
std::string utf8(const std::string& cp850);
std::string cp(std::u8string_view utf8);
// n blanks.
inline std::string blanks(int n) { return std::string(n, ' '); }

}  // namespace support

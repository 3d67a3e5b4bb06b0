// memo_fixture — a headless program for the memo window and import/export tests: a runtime
// whose terminal keeps a copy of the screen each time a key is awaited, a Program after
// the first step of `start`, all in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "platform/cp850.h"
#include "platform/runtime.h"
#include "platform/tabletest.h"
#include "platform/workarea.h"
#include "tests/platform/screen_text.h"
#include "tests/support/setup.h"

namespace memo_test {

// A headless terminal that keeps the screen as it stood when each scripted key was awaited.
class ShotTerminal : public platform::HeadlessTerminal {
  public:
    void flush(platform::Screen& s) override {
        shots_[consumed_] = s;
        HeadlessTerminal::flush(s);
    }
    int readKey(int timeoutMs) override {
        int k = HeadlessTerminal::readKey(timeoutMs);
        if (k != platform::kNoKey) ++consumed_;
        return k;
    }
    // The screen when the script's key number i (from 0) was awaited.
    const platform::Screen& before(int i) const { return shots_.at(i); }
    int consumed() const { return consumed_; }

  private:
    std::map<int, platform::Screen> shots_;
    int consumed_ = 0;
};

class MemoProg : public support::InWorkDir {
  protected:
    void SetUp() override {
        InWorkDir::SetUp();
        auto t = std::make_unique<ShotTerminal>();
        term = t.get();
        rt = std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                                 std::move(t));
        prog = std::make_unique<frame::Program>(*rt);
        frame::prepare(*prog, "", "");
    }

    frame::Program& p() { return *prog; }
    frame::Publics& v() { return prog->v; }
    void keys(std::initializer_list<int> k) { term->pushKeys(k); }
    void text(const std::string& cp850) { term->pushText(cp850); }

    // Screen rows and colours as readable text (UTF-8; code 255 reads as U+00A0).
    std::string row(int r, int col = 0, int len = 80) const {
        return tervan_test::rowText(rt->screen, r, col, len);
    }
    static std::string row(const platform::Screen& s, int r, int col = 0, int len = 80) {
        return tervan_test::rowText(s, r, col, len);
    }
    std::string color(int r, int c) const { return tervan_test::cellColor(rt->screen, r, c); }
    static std::string color(const platform::Screen& s, int r, int c) {
        return tervan_test::cellColor(s, r, c);
    }

    // A small knowledge base "KB" open in the current area: per record (AUSVJA, EBENE).
    void makeKb(const std::vector<std::pair<int, int>>& records) {
        using namespace platform;
        dbcreate(*rt, "KB",
                 std::vector<dbf::FieldDef>{
                     {"AUSVJA", 'N', 12, 0}, {"EBENE", 'N', 12, 0}, {"FRAGE", 'M', 10, 0}});
        dbusearea(*rt, false, "KB");
        for (auto [ausvja, ebene] : records) {
            dbappend(*rt);
            fieldput(*rt, "AUSVJA", Value(ausvja));
            fieldput(*rt, "EBENE", Value(ebene));
        }
        dbgotop(*rt);
    }

    ShotTerminal* term = nullptr;
    std::unique_ptr<platform::Runtime> rt;
    std::unique_ptr<frame::Program> prog;
};

// UTF-8 of a CP850 text and the other way round, for readable expectations.
inline std::string utf8(const std::string& cp850) { return platform::cp850ToUtf8(cp850); }
inline std::string cp(std::u8string_view s) { return platform::cp850(s); }
// The shadow glyph (code 255) as rowText shows it.
inline const std::string kShade = "\u00A0";

}  // namespace memo_test

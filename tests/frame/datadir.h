// datadir — scenario tests in a temporary copy of the delivered data set (build/data): the
// fixture, a program running `start` until it ends or the key script runs out, and reading
// and changing memory files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_items.h"
#include "frame/program.h"
#include "frame/tsh.h"
#include "platform/memfile.h"
#include "platform/runtime.h"
#include "tests/support/program.h"
#include "tests/support/setup.h"

namespace datadir {

namespace fs = std::filesystem;

// The variables of a memory file (the test fails on a damaged one).
inline std::vector<platform::MemVar> readMem(const std::string& file) {
    std::vector<platform::MemVar> vars;
    std::string why;
    EXPECT_TRUE(platform::decodeMemFile(support::slurp(file), vars, why)) << file << ": " << why;
    return vars;
}

inline platform::Value memValue(const std::string& file, const std::string& name) {
    for (auto& v : readMem(file))
        if (v.name == name) return v.value;
    return {};
}

// Sets (or adds) one variable of a memory file.
inline void setMem(const std::string& file, const std::string& name, platform::Value value) {
    auto vars = readMem(file);
    bool found = false;
    for (auto& v : vars)
        if (v.name == name) v.value = value, found = true;
    if (!found) vars.push_back({name, value});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << platform::encodeMemFile(vars, 0);
}

// How a run of `start` ended.
enum class End { Quit, ScriptEmpty };
struct Outcome {
    End end;
    int code = -1;
};

// A program on a fresh headless runtime, before its start; one per simulated process start.
struct Process : support::TestProgram {
    Process() : TestProgram(std::make_unique<support::WatchTerminal>()) {}
    // Runs start with the keys given until it quits or waits for a key that is not there.
    Outcome start(std::initializer_list<int> keys = {}) {
        term().pushKeys(keys);
        term().startSettings = true;  // start makes them before its first key read
        try {
            frame::start(p, "", "", app::mainItems());
        } catch (const platform::QuitException& q) {
            return {End::Quit, q.code};
        } catch (const platform::ScriptExhausted&) {
        }
        return {End::ScriptEmpty};
    }
};

// Each test runs in its own copy of the delivered data as the current directory.
class InDataCopy : public support::InDataCopy {
  protected:
    bool mfokOnDisk() {
        auto v = memValue("udat.mem", "MFOK");
        return v.isLogical() && v.logical();
    }
};

}  // namespace datadir

// setup — the parts every program test is built from: a working directory (empty, or a copy
// of the delivered data set), a terminal that lets a test watch each key read, a runtime on
// the test clock with that terminal, and the structures of the delivered tables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf.h"
#include "platform/runtime.h"

namespace support {

namespace fs = std::filesystem;

// Copies the delivered data set (generated into the build's data directory) into `dir`,
// leaving out hidden files.
inline void copyDeliveredData(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(TERVAN_DATA_DIR))
        if (e.path().filename().string()[0] != '.') fs::copy(e.path(), dir / e.path().filename());
}

// Each test runs in a fresh temporary directory as the current directory, as the program
// runs in its own; the directory is removed afterwards.
class InWorkDir : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        char tmpl[] = "/tmp/tervan-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path old_, dir_;
};

// The same, with a copy of the delivered data set in the directory.
class InDataCopy : public InWorkDir {
  protected:
    void SetUp() override {
        InWorkDir::SetUp();
        copyDeliveredData(dir_);
    }
};

// A headless terminal that runs `onWait` each time the program waits for a key, so a test
// can look at the screen (or the program) while a procedure waits.
struct WatchTerminal : platform::HeadlessTerminal {
    using platform::HeadlessTerminal::HeadlessTerminal;
    std::function<void()> onWait;
    int readKey(int timeoutMs) override {
        if (onWait) onWait();
        return platform::HeadlessTerminal::readKey(timeoutMs);
    }
};

// A runtime on the test clock with a watching terminal (colour or monochrome display).
inline std::unique_ptr<platform::Runtime> makeRuntime(bool colourDisplay = true) {
    return std::make_unique<platform::Runtime>(std::make_unique<platform::FixedClock>(),
                                               std::make_unique<WatchTerminal>(colourDisplay));
}

inline WatchTerminal& watchTerminal(platform::Runtime& rt) {
    return static_cast<WatchTerminal&>(*rt.headless());
}

// The fields of the delivered table `name` as its readable source in data/ defines them
// ("field NAME TYPE LEN [DEC]" lines), so that tests build their tables as delivered.
inline std::vector<platform::dbf::FieldDef> deliveredFields(const std::string& name) {
    std::string path = std::string(TERVAN_TEST_SOURCE_DIR) + "/../data/" + name + ".table";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " cannot be read";
    std::vector<platform::dbf::FieldDef> fields;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        platform::dbf::FieldDef f;
        if (!(words >> word) || word != "field") continue;
        words >> f.name >> f.type >> f.len;
        if (!(words >> f.dec)) f.dec = 0;
        fields.push_back(f);
    }
    EXPECT_FALSE(fields.empty()) << path << " defines no field";
    return fields;
}

}  // namespace support

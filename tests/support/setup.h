// setup — the working directory of a test (empty, or a copy of the delivered data set) and
// the structures of the delivered tables. The program under test is in program.h.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/tabledef.h"
#include "platform/dbf.h"
#include "tests/support/files.h"

namespace support {

namespace fs = std::filesystem;

// Copies the delivered data set (generated into the build's data directory) into `dir`,
// leaving out hidden files.
inline void copyDeliveredData(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(TERVAN_DATA_DIR))
        if (e.path().filename().string()[0] != '.') fs::copy(e.path(), dir / e.path().filename());
}

// Each test runs in a fresh temporary directory as the current directory, as the program
// runs in its own; the directory is removed afterwards. The directory is entered on
// construction, so that a program a fixture builds after it (support::TestProgram) starts
// there and closes its tables there before the directory goes.
class InWorkDir : public ::testing::Test {
  protected:
    InWorkDir() : old_(fs::current_path()) {
        char tmpl[] = "/tmp/tervan-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::current_path(dir_);
    }
    ~InWorkDir() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // Empties the directory, as a new test finds it.
    void fresh() {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    }
    fs::path old_, dir_;
};

// The same, with a copy of the delivered data set in the directory.
class InDataCopy : public InWorkDir {
  protected:
    InDataCopy() { copyDeliveredData(dir_); }
    // Replaces the directory's contents by the delivered data set.
    void fresh() {
        InWorkDir::fresh();
        copyDeliveredData(dir_);
    }
};

// The fields of the delivered table `name` as its readable source in data/ defines them
// ("field NAME TYPE LEN [DEC]" lines), so that tests build their tables as delivered.
inline std::vector<platform::dbf::FieldDef> deliveredFields(const std::string& name) {
    std::string path = std::string(TERVAN_TEST_SOURCE_DIR) + "/../data/" + name + ".table";
    EXPECT_TRUE(fs::exists(path)) << path << " cannot be read";
    auto fields = frame::definedFields(slurp(path));
    EXPECT_FALSE(fields.empty()) << path << " defines no field";
    return fields;
}

}  // namespace support

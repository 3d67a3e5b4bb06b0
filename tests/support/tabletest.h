// tabletest — helpers shared by the table tests: the program's table settings, a run with the
// disk failing, and a small table with memo texts to work on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime.h"
#include "platform/workarea.h"
#include "tests/support/files.h"
#include "tests/support/quiet_runtime.h"
#include "tests/support/setup.h"

namespace tabletest {

// A runtime with the program's table settings.
inline void programSettings(platform::Runtime& rt) {
    rt.set.deletedHidden = true;
    rt.set.openErrorReport = false;
    rt.set.lowerfiles = rt.set.pathlower = rt.set.translext = true;
}

// A fresh directory and a runtime with the program's settings whose errors are recorded in
// `errors` and answered with "skip" (the operation's default result).
class RecordingErrors : public support::InWorkDir {
  protected:
    support::QuietRuntime rt;
    std::vector<platform::ErrorInfo> errors;
    void SetUp() override {
        InWorkDir::SetUp();
        programSettings(rt);
        rt.err.errorblock([this](platform::ErrorInfo& e) {
            errors.push_back(e);
            return platform::Value(false);
        });
    }
};

// Runs `op` on a fresh runtime with the program's settings and "kb" open, the disk failing
// after `okMutations` mutations, then closes every table with the disk working again (a
// table that failed reports again on close; that report is not op's). Returns the error op
// ended in, if any.
inline std::optional<platform::ErrorInfo> withDiskFailingAfter(
    long okMutations, const std::function<void(platform::Runtime&)>& op) {
    std::optional<platform::ErrorInfo> failure;
    support::QuietRuntime rt;
    programSettings(rt);
    platform::dbusearea(rt, false, "kb");
    rt.files.failAfter(okMutations);
    try {
        op(rt);
    } catch (const platform::ErrorException& e) {
        failure = e.info();
    }
    rt.files.failAfter(-1);
    try {
        platform::dbcloseall(rt);
    } catch (const platform::ErrorException&) {
    }
    return failure;
}

// Creates "kb.dbf" with fields NR N5, NAME C10, OK L, TAG D, TEXT M and `n` records:
// NR = i, NAME = "name<i>", TEXT = "text <i>" repeated (i % 3) * 100 times ("" when 0).
inline void makeKb(platform::Runtime& rt, int n) {
    using namespace platform;
    dbcreate(rt, "KB",
             std::vector<dbf::FieldDef>{{"NR", 'N', 5, 0},
                                        {"NAME", 'C', 10, 0},
                                        {"OK", 'L', 1, 0},
                                        {"TAG", 'D', 8, 0},
                                        {"TEXT", 'M', 10, 0}});
    dbusearea(rt, false, "KB");
    for (int i = 1; i <= n; ++i) {
        dbappend(rt);
        fieldput(rt, "NR", Value(i));
        fieldput(rt, "NAME", Value("name" + std::to_string(i)));
        fieldput(rt, "OK", Value(i % 2 == 0));
        std::string text;
        for (int k = 0; k < (i % 3) * 100; ++k) text += "text " + std::to_string(i) + " ";
        fieldput(rt, "TEXT", Value(text));
    }
    dbcommit(rt);
}

inline std::string expectedText(int i) {
    std::string text;
    for (int k = 0; k < (i % 3) * 100; ++k) text += "text " + std::to_string(i) + " ";
    return text;
}

}  // namespace tabletest

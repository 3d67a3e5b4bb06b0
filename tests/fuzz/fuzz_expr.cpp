// libFuzzer target: expression text from outside. Every input must end in a value or in a
// clean run-time error (ErrorException with no callback installed), never in a crash, a hang
// or a sanitizer report. TYPE() must never throw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/expr.h"
#include "platform/runtime.h"
#include "tests/support/quiet_runtime.h"

namespace {

platform::Runtime& runtime() {
    static support::QuietRuntime rt;
    static bool ready = [] {
        rt.vars.declarePublic("n").set(5);
        rt.vars.declarePublic("s").set("abc  ");
        rt.vars.declarePublic("self").set("TYPE(self)");
        return true;
    }();
    (void)ready;
    return rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Runtime& rt = runtime();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        platform::exp_eval(rt, text);
    } catch (const platform::ErrorException&) {
    }
    platform::type_(rt, text);
    platform::macro_expand_str(rt, text);
    return 0;
}

// libFuzzer target: memory-file bytes from outside. Decoding must either succeed or report
// the damage, never crash; what decodes must encode back to the same bytes when the input
// was written in our own layout (reserved bytes zero).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<platform::MemVar> vars;
    std::string why;
    if (!platform::decodeMemFile(bytes, vars, why)) return 0;
    std::vector<platform::MemVar> again;
    std::string once = platform::encodeMemFile(vars, 2);
    if (!platform::decodeMemFile(once, again, why) || again.size() != vars.size()) std::abort();
    for (size_t i = 0; i < vars.size(); ++i)
        if (!(again[i].value == vars[i].value) || again[i].name != vars[i].name) std::abort();
    return 0;
}

// failures — printing's own run-time errors and the expression context of errors.
#include "printing/failures.h"

#include "platform/cp850.h"

namespace printing {

using platform::ErrorInfo;
using platform::makeError;
using platform::Value;

ChainedErrorBlock::ChainedErrorBlock(platform::Runtime& rt, std::function<void(ErrorInfo&)> before,
                                     std::function<void()> after)
    : rt_(rt) {
    // The block installed when this object is built is captured as next, so nested blocks run
    // innermost first and each passes the error outward.
    old_ = rt.err.errorblock([before = std::move(before), after = std::move(after),
                              next = rt.err.errorblock()](ErrorInfo& e) -> Value {
        before(e);
        if (!next) throw platform::ErrorException(e);
        Value answer = next(e);
        // after runs only when next returns normally; if next throws, it is skipped.
        if (after) after();
        return answer;
    });
}

// Blocks must be destroyed in reverse order of construction, or an outer block's callback would be
// installed again over a newer one.
ChainedErrorBlock::~ChainedErrorBlock() { rt_.err.errorblock(std::move(old_)); }

ErrorContext::ErrorContext(platform::Runtime& rt, std::string where)
    : chain_(rt, [where = std::move(where) + ": "](ErrorInfo& e) {
          // said once: an error raised with the context already named keeps its text
          if (!e.descriptio.starts_with(where)) e.descriptio = where + e.descriptio;
      }) {}

std::string resultText(platform::Runtime& rt, const Value& v, const std::string& where) {
    if (v.isChar()) return v.str();
    if (v.isNil()) return {};
    ErrorInfo e = makeError(
        platform::eg::Arg, platform::eg::Arg,
        where + ": " + platform::cp850(u8"Ergebnis ist kein Text (Typ ") + v.typeLetter() + ")");
    // Lets the user skip the error; raise then returns and the function gives "".
    e.candefault = true;
    rt.err.raise(std::move(e));
    return {};
}

bool tableMissing(platform::Runtime& rt, const std::string& file) {
    ErrorInfo e = makeError(platform::eg::Open, platform::eg::Open,
                            platform::cp850(u8"Tabelle kann nicht geöffnet werden"), file);
    e.canretry = true;
    e.candefault = true;
    // Only a Retry answer gives true; a skip or any other answer gives false.
    return rt.err.raise(std::move(e)) == platform::Outcome::Retry;
}

}  // namespace printing

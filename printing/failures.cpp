// failures — printing's own run-time errors and the expression context of errors.
#include "printing/failures.h"

#include "platform/cp850.h"

namespace printing {

using platform::ErrorInfo;
using platform::makeError;
using platform::Value;

ErrorContext::ErrorContext(platform::Runtime& rt, std::string where) : rt_(rt) {
    old_ = rt.err.errorblock(
        [where = std::move(where) + ": ", next = rt.err.errorblock()](ErrorInfo& e) -> Value {
            // said once: an error raised with the context already named keeps its text
            if (!e.descriptio.starts_with(where)) e.descriptio = where + e.descriptio;
            if (!next) throw platform::ErrorException(e);
            return next(e);
        });
}

ErrorContext::~ErrorContext() { rt_.err.errorblock(std::move(old_)); }

std::string textOf(platform::Runtime& rt, const Value& v, const std::string& where) {
    if (v.isChar()) return v.str();
    if (v.isNil()) return {};
    ErrorInfo e = makeError(
        platform::eg::Arg, platform::eg::Arg,
        where + ": " + platform::cp850(u8"Ergebnis ist kein Text (Typ ") + v.typeLetter() + ")");
    e.candefault = true;
    rt.err.raise(std::move(e));
    return {};
}

bool tableMissing(platform::Runtime& rt, const std::string& file) {
    ErrorInfo e = makeError(platform::eg::Open, platform::eg::Open,
                            platform::cp850(u8"Tabelle kann nicht geöffnet werden"), file);
    e.canretry = true;
    e.candefault = true;
    return rt.err.raise(std::move(e)) == platform::Outcome::Retry;
}

}  // namespace printing

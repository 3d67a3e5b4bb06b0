// error — raising run-time errors through the installed callback.
#include "platform/error.h"

namespace platform {

// The description, then ": " and the filename, or the operation when there is no filename; for
// example "cannot open" with filename "a.dbf" gives "cannot open: a.dbf".
static std::string describe(const ErrorInfo& e) {
    std::string s = e.descriptio;
    if (!e.filename.empty())
        s += ": " + e.filename;
    else if (!e.operation.empty())
        s += ": " + e.operation;
    return s;
}

ErrorException::ErrorException(ErrorInfo e)
    : std::runtime_error(describe(e)), info_(std::move(e)) {}

ErrorHook::Block ErrorHook::errorblock(Block b) {
    Block old = std::move(block_);
    block_ = std::move(b);
    return old;
}

// A true answer without canretry does not fall back to Default: it throws, as does any other
// answer without candefault.
Outcome ErrorHook::raise(ErrorInfo e) {
    e.tries += 1;
    if (before_) before_();
    if (!block_) throw ErrorException(std::move(e));
    Block b = block_;  // the callback may install another one while it runs
    Value answer = b(e);
    if (answer.isLogical() && answer.logical()) {
        if (e.canretry) return Outcome::Retry;
    } else if (e.candefault) {
        ++skipped_;
        return Outcome::Default;
    }
    throw ErrorException(std::move(e));
}

// canretry and candefault stay false here, so raise throws on every answer unless the caller sets
// them.
ErrorInfo makeError(int gencode, int subcode, std::string description, std::string filename,
                    std::string operation, int oscode) {
    ErrorInfo e;
    e.gencode = gencode;
    e.subcode = Value(subcode);
    e.descriptio = std::move(description);
    e.filename = std::move(filename);
    e.operation = std::move(operation);
    e.oscode = oscode;
    return e;
}

}  // namespace platform

// error — run-time errors of the runtime and the installed error callback.
//
// Owns: the error object handed to the callback, the callback slot (`errorblock`), the
// network-error flag (`NETERR`), the exit code (`errorlevel`) and the orderly end
// (`__quit`), which is an exception that unwinds to the program's main.
// Does not own: showing an error (the program's own handler does that).
//
// How a failing operation reports: it builds an ErrorInfo and calls ErrorHook::raise.
// The installed callback answers with a value: logical true asks to repeat the operation
// (honoured only when canretry), anything else asks to skip it with its default result
// (honoured only when candefault). A callback may also end the program by throwing
// QuitException. With no callback installed, or when the answer cannot be honoured,
// raise throws ErrorException, so deep code never continues on a failed operation.
// Calls below: nothing.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/value.h"

namespace platform {

// General error codes (`gencode`).
namespace eg {
constexpr int Arg = 1;          // wrong argument (type mismatch)
constexpr int Bound = 2;        // index out of range
constexpr int ZeroDiv = 5;      // division by zero
constexpr int Syntax = 7;       // expression syntax error
constexpr int NoFunc = 12;      // unknown function
constexpr int NoVar = 14;       // unknown name
constexpr int NoAlias = 15;     // unknown alias
constexpr int Create = 20;      // file cannot be created
constexpr int Open = 21;        // file cannot be opened
constexpr int Write = 24;       // write failed
constexpr int Print = 25;       // printer output failed
constexpr int Corruption = 32;  // damaged table, memo, index or memory file
constexpr int DataType = 33;    // wrong value type for a field
constexpr int NoTable = 35;     // operation on an empty work area
constexpr int NoOrder = 36;     // seek without an index
constexpr int Io = 101;         // input/output error (missing memory file, printer)
}  // namespace eg

// Severity of the runtime's own errors: far below 901, so they read "Warnung ".
constexpr int kSeverityError = 2;

// The error object (`oError`). Member names follow the callback's view of it, compared on
// their first ten characters, hence `descriptio`. subsystem and subcode are dynamic values
// because a callback must cope with an object whose members are not filled in.
struct ErrorInfo {
    int gencode = 0;
    int oscode = 0;  // operating-system error code, 0 = none
    bool candefault = false;
    bool canretry = false;
    int severity = kSeverityError;
    Value subsystem = Value("TERVAN");
    Value subcode = Value(0);
    std::string descriptio;
    std::string filename;
    std::string operation;
    int tries = 0;  // how often the operation has been tried
};

// Thrown when an error cannot be handled by the callback (or none is installed).
class ErrorException : public std::runtime_error {
  public:
    explicit ErrorException(ErrorInfo e);
    const ErrorInfo& info() const { return info_; }

  private:
    ErrorInfo info_;
};

// Thrown by `__quit`: unwinds to main, which closes everything and exits with `code`.
// `message` (CP850), when not empty, is the program's last word, which main repeats on
// standard error once the terminal is restored (the error handler's message).
struct QuitException {
    int code;
    std::string message = {};
};

// What the failing operation does after the callback answered.
enum class Outcome { Retry, Default };

class ErrorHook {
  public:
    using Block = std::function<Value(ErrorInfo&)>;

    // `errorblock`: installs a callback (an empty one removes it) and returns the old one.
    Block errorblock(Block b);
    const Block& errorblock() const { return block_; }

    // Raises an error: calls the callback and tells the operation what to do.
    // Throws ErrorException when nothing can be done, QuitException when the callback ends.
    Outcome raise(ErrorInfo e);

    // Runs `f` first whenever an error is raised, before the callback sees it: the runtime
    // writes what waits for the printer there, so nothing printed is lost when the callback
    // ends the program. `f` must not raise.
    void beforeReport(std::function<void()> f) { before_ = std::move(f); }

    // `NETERR`
    bool neterr() const { return neterr_; }
    void neterr(bool on) { neterr_ = on; }

    // How many errors the callback has answered by skipping the operation (Outcome::Default)
    // since the runtime started. A procedure that must not go on after a failed step compares
    // it before and after the step: the operation returned, but did not do its work.
    long skipped() const { return skipped_; }

    // `errorlevel`: the exit code of a later `__quit`.
    int errorlevel() const { return exitCode_; }
    void errorlevel(int code) { exitCode_ = code; }

  private:
    Block block_;
    std::function<void()> before_;
    bool neterr_ = false;
    int exitCode_ = 0;
    long skipped_ = 0;
};

// Builds an error object in one line; `raise` sites stay short.
ErrorInfo makeError(int gencode, int subcode, std::string description, std::string filename = {},
                    std::string operation = {}, int oscode = 0);

}  // namespace platform

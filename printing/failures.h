// failures — how the report printing reports bad data from its tables.
//
// Owns: the one place where printing raises its own run-time errors (a value of the wrong
// type, a table that cannot be opened), ErrorContext, which names the table and field an
// expression came from in every error raised while it is evaluated, and ChainedErrorBlock,
// the one way printing puts a callback of its own in front of the installed one.
// Does not own: showing errors or deciding what happens next (the installed error callback,
// frame/errors), the errors of the evaluator itself (platform/expr).
// Calls below: platform error, cp850.
#pragma once

#include <functional>
#include <string>

#include "platform/error.h"
#include "platform/runtime.h"

namespace printing {

// While it lives, every error raised goes first through `before` (which may change it), then
// to the callback installed before it; `after` runs when that callback returns its answer.
// With no callback installed before, the error is thrown as ErrorException. The destructor
// installs the earlier callback again.
class ChainedErrorBlock {
  public:
    ChainedErrorBlock(platform::Runtime& rt, std::function<void(platform::ErrorInfo&)> before,
                      std::function<void()> after = {});
    ~ChainedErrorBlock();
    ChainedErrorBlock(const ChainedErrorBlock&) = delete;
    ChainedErrorBlock& operator=(const ChainedErrorBlock&) = delete;

  private:
    platform::Runtime& rt_;
    platform::ErrorHook::Block old_;
};

// While it lives, every error raised gets "<where>: " before its description, so the
// message names the table and field whose expression failed.
class ErrorContext {
  public:
    ErrorContext(platform::Runtime& rt, std::string where);

  private:
    ChainedErrorBlock chain_;
};

// The text of `v`: a character value as it is, nil (an expression error skipped by the
// user) as "". Any other type raises eg::Arg naming `where`; skipping it gives "".
std::string resultText(platform::Runtime& rt, const platform::Value& v, const std::string& where);

// Raises eg::Open for a table of the report that cannot be opened; true when the user asks
// to try again.
bool tableMissing(platform::Runtime& rt, const std::string& file);

}  // namespace printing

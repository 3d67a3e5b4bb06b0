// expr_func — the built-in functions of the expression language.
//
// Owns: the one table {name, min args, max args, function} and the argument checks of a
// call. Every function is pure: none reaches files, the environment, commands or the shell,
// because expressions come from data tables. TYPE() evaluates its text through expr_eval.
// Does not own: the text and number algorithms (funcs, dates), parsing (expr_parse).
// Calls below: platform funcs, dates, cp850, error, expr, expr_lex, runtime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/value.h"

namespace platform {
class Runtime;
}

namespace platform::expr {

struct FuncDef;

// One call of a built-in: its evaluated arguments and the typed access to them. A missing
// or wrongly typed argument throws ExprError (eg::Arg) naming the function.
class Call {
  public:
    Call(Runtime& rt, const FuncDef& def, std::vector<Value>& args, size_t pos)
        : rt(rt), def_(def), args_(args), pos_(pos) {}
    Runtime& rt;

    size_t count() const { return args_.size(); }
    const Value& arg(size_t i) const { return args_[i]; }
    bool given(size_t i) const { return i < args_.size() && !args_[i].isNil(); }
    const std::string& text(size_t i) const;
    double num(size_t i) const;
    long whole(size_t i) const;  // a number cut to a whole number in -2^31 .. 2^31
    Date date(size_t i) const;
    bool logical(size_t i) const;
    // Checks a text result against kMaxText and returns it as a value.
    Value textResult(std::string s) const;
    // A length argument that would make a text longer than kMaxText raises here.
    long length(size_t i) const;
    // Throws ExprError (eg::Arg unless told) naming the function.
    [[noreturn]] void fail(const std::string& what, int gencode = eg::Arg) const;

  private:
    const FuncDef& def_;
    std::vector<Value>& args_;
    size_t pos_;
};

using Builtin = Value (*)(const Call&);

struct FuncDef {
    const char* name;
    int min, max;  // number of arguments
    Builtin fn;    // nullptr for IIF, which the parser turns into its own node
};

// The built-in named `name` (any case), or nullptr.
const FuncDef* findFunction(std::string_view name);

}  // namespace platform::expr

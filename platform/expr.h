// expr — the expression language of the data tables: macro evaluation and compiled
// expressions.
//
// Owns: the public entry points (`exp_eval`, TYPE, `macro_expand_str`, compiled
// expressions and predicates), the compile-once cache of parsed texts (ExprCache) and the
// variables that expressions may not read (ExprCache::hide).
// Names in an expression are looked up as a field of the current work area first (through
// Runtime::fields, when set), then as a variable; `alias->field` reads another area.
// Expressions come from data tables, which anyone who can write a table controls, so a
// variable the program hides (one holding a secret) is unknown to every expression: an
// unknown name to evaluation, "U" to TYPE(), left as written by macro expansion.
// Does not own: tokens (expr_lex), grammar (expr_parse), evaluation rules (expr_eval), the
// built-in functions (expr_func), variables (vars), tables (workarea via FieldAccess).
//
// Errors: a syntax error, an unknown name or function, a wrong argument or a division by
// zero is raised through the error hook (Runtime::err) with gencode eg::Syntax, eg::NoVar,
// eg::NoAlias, eg::NoFunc, eg::Arg or eg::ZeroDiv, a description with the column and what
// was expected, and the expression text as the operation. The error allows default: the
// evaluation then gives nil (a condition gives false).
// Calls below: platform cp850, dates, error, expr_func, expr_parse, fieldaccess, funcs, runtime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/value.h"

namespace platform {

class Runtime;
namespace expr {
struct Node;
}

// An expression parsed once, evaluated as often as needed (per record of a filter, a
// browse column, a printer control field). An empty CompiledExpr evaluates to nil.
class CompiledExpr {
  public:
    CompiledExpr() = default;
    const std::string& text() const { return text_; }
    bool valid() const { return tree_ != nullptr; }

  private:
    friend CompiledExpr exprCompile(Runtime& rt, std::string_view text);
    friend Value exprEval(Runtime& rt, const CompiledExpr& e);
    friend bool exprTest(Runtime& rt, const CompiledExpr& e);
    std::shared_ptr<const expr::Node> tree_;
    std::string text_;
};

// The parsed trees of the texts evaluated so far, keyed by the text. Bounded: when full it
// starts again empty (trees in use stay alive through their shared pointers).
class ExprCache {
  public:
    ExprCache();
    ~ExprCache();
    ExprCache(const ExprCache&) = delete;
    ExprCache& operator=(const ExprCache&) = delete;

    // The tree of `text`, parsed at its first use; throws expr::ExprError on a syntax error.
    std::shared_ptr<const expr::Node> tree(std::string_view text);
    size_t size() const { return trees_.size(); }

    static constexpr size_t kCapacity = 1024;
    int typeDepth = 0;  // TYPE() calls in progress (a text may name a variable holding TYPE())

    // Makes the variable `name` unknown to every expression from now on (see the file
    // header). The program itself still reads and writes it through its handle.
    void hide(std::string_view name);
    // Whether the variable of `key` (see varKey) is hidden from expressions.
    bool hidden(const std::string& key) const { return hidden_.count(key) != 0; }

  private:
    std::unordered_map<std::string, std::shared_ptr<const expr::Node>> trees_;
    std::unordered_set<std::string> hidden_;
};

// --- macro evaluation --------------------------------------------------------------------
// exp_eval: the value of the expression in `text`.
Value exp_eval(Runtime& rt, std::string_view text);
// True when `text` is a syntactically valid expression with known functions; raises nothing.
bool exprValid(Runtime& rt, std::string_view text);
// TYPE: the type letter of the expression in `text`, without raising any error: "U" when it
// cannot be parsed or evaluated or is nil, "M" for a memo field, else as VALTYPE.
std::string type_(Runtime& rt, std::string_view text);
// macro_expand_str: replaces each "&name" and "&name." (the dot ends the name and goes
// away) by the text of the variable `name`. A name that is not a variable holding a text
// stays as written.
std::string macro_expand_str(Runtime& rt, std::string_view text);

// --- compiled expressions ----------------------------------------------------------------
// Compiles `text`; a syntax error is raised (on default: an empty expression).
CompiledExpr exprCompile(Runtime& rt, std::string_view text);
// Evaluates; an error is raised (on default: nil).
Value exprEval(Runtime& rt, const CompiledExpr& e);
// Evaluates as a condition: a value that is not logical raises eg::Arg (on default: false).
bool exprTest(Runtime& rt, const CompiledExpr& e);
// A predicate over the current record for filters, locate and conditional replace:
// compiled now, evaluated by exprTest on every call.
std::function<bool()> exprPredicate(Runtime& rt, std::string_view text);

}  // namespace platform

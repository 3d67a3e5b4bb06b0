// expr_parse — the grammar of the expression language and its node tree.
//
// Owns: parsing a token stream into a tree of Nodes (recursive descent, binary operators by
// precedence climbing over one priority table), resolving function names against the
// built-in table, and the limits that keep hostile text harmless (nesting depth).
// Does not own: tokens (expr_lex), evaluation (expr_eval), the functions themselves
// (expr_func). Calls below: platform expr_lex, expr_func, error, vars.
//
// Grammar (each parse function repeats its rule):
//   expr       ::= subexpr(0)
//   subexpr    ::= (unop subexpr(unary priority) | simpleexp) { binop subexpr(right priority) }
//   simpleexp  ::= NUMBER | STRING | .T. | .F. | primaryexp
//   primaryexp ::= NAME '(' [ expr { ',' expr } ] ')' | NAME '->' NAME | NAME | '(' expr ')'
// Priorities, low to high: .OR.; .AND.; .NOT.; comparisons and $; + -; * / %; unary - +; **.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr_lex.h"
#include "platform/value.h"

namespace platform::expr {

struct FuncDef;

// ORDER BinOp: follows Tok from Plus to Or (binopOf in expr_parse.cpp), and kPriority.
enum class BinOp { Add, Sub, Mul, Div, Mod, Pow, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, In, And, Or };
enum class UnOp { Neg, Plus, Not };

enum class Kind {
    Const,   // value: the literal
    Name,    // name: as written; key: variable key (varKey). A field first, then a variable
    Field,   // alias, name: alias->field through the work areas
    Call,    // func: the built-in; kids: the arguments, evaluated before the call
    Iif,     // kids: condition, then, else; only the chosen branch is evaluated
    Unary,   // unop; kids[0]
    Binary,  // binop; kids[0], kids[1]; .AND. and .OR. evaluate kids[1] only when needed
};

struct Node {
    Kind kind = Kind::Const;
    size_t pos = 1;  // 1-based column, for error messages
    Value value;
    std::string name, key, alias;
    const FuncDef* func = nullptr;
    BinOp binop = BinOp::Add;
    UnOp unop = UnOp::Neg;
    int depth = 1;  // height of the subtree (bounded by kMaxDepth)
    std::vector<Node> kids;
};

// The deepest tree the parser builds; deeper text is a syntax error, so that neither
// parsing nor evaluation can exhaust the stack.
constexpr int kMaxDepth = 256;

// Parses a whole expression; throws ExprError (eg::Syntax with the position and what was
// expected, eg::NoFunc for an unknown function, eg::Arg for a wrong number of arguments).
Node parse(std::string_view text);

}  // namespace platform::expr

// expr_eval — evaluation of the node tree, the compile-once cache and the public entry
// points of the expression language.
//
// Operators: + - * / % ** on numbers; + joins texts, - joins them moving the trailing blanks
// of the left text to the end; date + number, number + date, date - number, date - date;
// comparisons on two values of one type (texts in byte order; `=` on texts is non-exact
// unless the setting `exact` is on; `==` is exact; nil equals only nil); `$` is "is
// contained in"; .AND. .OR. evaluate their right side only when needed.
#include <cmath>

#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/expr.h"
#include "platform/expr_func.h"
#include "platform/expr_parse.h"
#include "platform/fieldaccess.h"
#include "platform/funcs.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The variable of `key` when an expression may read it; nullptr when there is none or it is
// hidden from expressions (ExprCache::hide).
const Value* readableVar(const Runtime& rt, const std::string& key) {
    return rt.expr.hidden(key) ? nullptr : rt.vars.findKey(key);
}

}  // namespace

namespace expr {

namespace {

[[noreturn]] void fail(int gencode, size_t pos, std::string what) {
    throw ExprError{gencode, pos, std::move(what)};
}

const char* kOpNames[] = {"+",  "-", "*",  "/", "%",  "**", "=",     "==",
                          "!=", "<", "<=", ">", ">=", "$",  ".AND.", ".OR."};  // ORDER BinOp
static_assert(sizeof kOpNames / sizeof kOpNames[0] == size_t(BinOp::Or) + 1);

[[noreturn]] void mismatch(const Node& n, const Value& a, const Value& b) {
    fail(eg::Arg, n.pos,
         std::string("Operator ") + kOpNames[int(n.binop)] + " auf " + a.typeLetter() + " und " +
             b.typeLetter() + " nicht anwendbar");
}

Value number(double d, size_t pos) {
    if (!std::isfinite(d)) fail(eg::Arg, pos, cp850(u8"Zahlenüberlauf"));
    return Value(d);
}

Value text(std::string s, size_t pos) {
    if (s.size() > kMaxText) fail(eg::Arg, pos, cp850(u8"Text länger als 65535 Bytes"));
    return Value(std::move(s));
}

// Text - text: the trailing blanks of the left text move behind the right one.
std::string minusJoin(const std::string& a, const std::string& b) {
    std::string core = trim(a);
    return core + b + std::string(a.size() - core.size(), ' ');
}

Value arithmetic(const Node& n, const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        double x = a.number(), y = b.number();
        switch (n.binop) {
            case BinOp::Add:
                return number(x + y, n.pos);
            case BinOp::Sub:
                return number(x - y, n.pos);
            case BinOp::Mul:
                return number(x * y, n.pos);
            case BinOp::Div:
                if (y == 0) fail(eg::ZeroDiv, n.pos, "Division durch Null");
                return number(x / y, n.pos);
            case BinOp::Mod:
                if (y == 0) fail(eg::ZeroDiv, n.pos, "Division durch Null");
                return number(std::fmod(x, y), n.pos);
            default:
                return number(std::pow(x, y), n.pos);
        }
    }
    bool add = n.binop == BinOp::Add, sub = n.binop == BinOp::Sub;
    if (a.isChar() && b.isChar() && (add || sub))
        return text(add ? a.str() + b.str() : minusJoin(a.str(), b.str()), n.pos);
    if (a.isDate() && b.isNumber() && (add || sub))
        return Value(dateAdd(a.date(), add ? b.number() : -b.number()));
    if (a.isNumber() && b.isDate() && add) return Value(dateAdd(b.date(), a.number()));
    if (a.isDate() && b.isDate() && sub) return Value(dateDiff(a.date(), b.date()));
    mismatch(n, a, b);
}

// `=` on texts: the left text only has to begin with the right one (an empty right text
// matches); with `exact` on, both are compared without their trailing blanks.
bool textEquals(const Settings& s, const std::string& a, const std::string& b) {
    if (s.exact) return trim(a) == trim(b);
    return a.compare(0, b.size(), b) == 0;
}

// -1, 0, 1 for two values of one ordered type.
int order(const Value& a, const Value& b) {
    switch (a.type()) {
        case Type::Number:
            return a.number() < b.number() ? -1 : a.number() > b.number();
        case Type::Character: {
            int c = a.str().compare(b.str());
            return c < 0 ? -1 : c > 0;
        }
        case Type::Date:
            return a.date().day < b.date().day ? -1 : a.date().day > b.date().day;
        default:
            return int(a.logical()) - int(b.logical());
    }
}

Value comparison(const Settings& s, const Node& n, const Value& a, const Value& b) {
    BinOp op = n.binop;
    bool equality = op == BinOp::Eq || op == BinOp::ExactEq || op == BinOp::Ne;
    if ((a.isNil() || b.isNil()) && equality)
        return Value((a.isNil() == b.isNil()) != (op == BinOp::Ne));
    if (a.type() != b.type() || a.isNil() || a.isArray()) mismatch(n, a, b);
    if (op == BinOp::In) {
        if (!a.isChar()) mismatch(n, a, b);
        return Value(b.str().find(a.str()) != std::string::npos);
    }
    if (a.isChar() && op == BinOp::Eq) return Value(textEquals(s, a.str(), b.str()));
    if (a.isChar() && op == BinOp::Ne) return Value(!textEquals(s, a.str(), b.str()));
    int c = order(a, b);
    switch (op) {
        case BinOp::Eq:
        case BinOp::ExactEq:
            return Value(c == 0);
        case BinOp::Ne:
            return Value(c != 0);
        case BinOp::Lt:
            return Value(c < 0);
        case BinOp::Le:
            return Value(c <= 0);
        case BinOp::Gt:
            return Value(c > 0);
        default:
            return Value(c >= 0);
    }
}

}  // namespace

class Evaluator {
  public:
    explicit Evaluator(Runtime& rt) : rt_(rt) {}

    Value eval(const Node& n) {
        switch (n.kind) {
            case Kind::Const:
                return n.value;
            case Kind::Name:
            case Kind::Field: {
                char fieldType = 0;
                return lookup(n, fieldType);
            }
            case Kind::Call:
                return call(n);
            case Kind::Iif:
                return eval(n.kids[condition(n.kids[0], "IIF") ? 1 : 2]);
            case Kind::Unary:
                return unary(n);
            case Kind::Binary:
                return binary(n);
        }
        return Value();
    }

    // A name or alias->field; `fieldType` gets the field's type letter (0 for a variable).
    Value lookup(const Node& n, char& fieldType) {
        Value v;
        if (n.kind == Kind::Field) {
            if (!rt_.fields || !rt_.fields->hasAlias(n.alias))
                fail(eg::NoAlias, n.pos, "Alias " + n.alias + " ist nicht in Gebrauch");
            if (!rt_.fields->getField(n.alias, n.name, v, fieldType))
                fail(eg::NoVar, n.pos, "Feld " + n.alias + "->" + n.name + " existiert nicht");
            return v;
        }
        if (rt_.fields && rt_.fields->getField({}, n.name, v, fieldType)) return v;
        if (const Value* p = readableVar(rt_, n.key)) return *p;
        fail(eg::NoVar, n.pos, n.name + " ist weder Feld noch Variable");
    }

    // A value that must be logical (conditions of IIF, .AND., .OR., .NOT.).
    bool condition(const Node& n, const char* what) {
        Value v = eval(n);
        if (!v.isLogical())
            fail(eg::Arg, n.pos,
                 std::string(what) + " braucht einen logischen Wert, nicht " + v.typeLetter());
        return v.logical();
    }

  private:
    Value call(const Node& n) {
        std::vector<Value> args;
        args.reserve(n.kids.size());
        for (const Node& k : n.kids) args.push_back(eval(k));
        return n.func->fn(Call(rt_, *n.func, args, n.pos));
    }

    Value unary(const Node& n) {
        if (n.unop == UnOp::Not) return Value(!condition(n.kids[0], ".NOT."));
        Value v = eval(n.kids[0]);
        if (!v.isNumber()) fail(eg::Arg, n.pos, std::string("Vorzeichen vor ") + v.typeLetter());
        return n.unop == UnOp::Neg ? Value(-v.number()) : v;
    }

    Value binary(const Node& n) {
        if (n.binop == BinOp::And)
            return Value(condition(n.kids[0], ".AND.") && condition(n.kids[1], ".AND."));
        if (n.binop == BinOp::Or)
            return Value(condition(n.kids[0], ".OR.") || condition(n.kids[1], ".OR."));
        Value a = eval(n.kids[0]);
        Value b = eval(n.kids[1]);
        if (n.binop <= BinOp::Pow) return arithmetic(n, a, b);
        return comparison(rt_.set, n, a, b);
    }

    Runtime& rt_;
};

}  // namespace expr

// --- cache ---------------------------------------------------------------------------------

ExprCache::ExprCache() = default;
ExprCache::~ExprCache() = default;

void ExprCache::hide(std::string_view name) { hidden_.insert(varKey(name)); }

std::shared_ptr<const expr::Node> ExprCache::tree(std::string_view text) {
    std::string key(text);
    auto it = trees_.find(key);
    if (it != trees_.end()) return it->second;
    auto node = std::make_shared<const expr::Node>(expr::parse(text));
    if (trees_.size() >= kCapacity) trees_.clear();
    trees_.emplace(std::move(key), node);
    return node;
}

// --- raising -------------------------------------------------------------------------------

namespace {

const char* errorTitle(int gencode) {
    switch (gencode) {
        case eg::Syntax:
            return "Syntaxfehler";
        case eg::NoVar:
            return "Unbekannter Name";
        case eg::NoAlias:
            return "Unbekannter Alias";
        case eg::NoFunc:
            return "Unbekannte Funktion";
        case eg::ZeroDiv:
            return "Division durch Null";
        default:
            return "Argumentfehler";
    }
}

// Runs `body`; an expression error is raised through the error hook, and when the callback
// answers default, `dflt` is the result. (The error allows no retry: the text is the same.)
template <class R, class F>
R guarded(Runtime& rt, std::string_view text, R dflt, F body) {
    try {
        return body();
    } catch (const expr::ExprError& e) {
        std::string d = std::string(errorTitle(e.gencode)) + " in Spalte " + std::to_string(e.pos) +
                        ": " + e.what;
        ErrorInfo info = makeError(e.gencode, e.gencode, d, {}, std::string(text));
        info.candefault = true;
        rt.err.raise(std::move(info));
        return dflt;
    }
}

}  // namespace

// --- entry points --------------------------------------------------------------------------

Value exp_eval(Runtime& rt, std::string_view text) {
    return guarded(rt, text, Value(), [&] {
        auto tree = rt.expr.tree(text);
        return expr::Evaluator(rt).eval(*tree);
    });
}

bool exprValid(Runtime& rt, std::string_view text) {
    try {
        rt.expr.tree(text);
        return true;
    } catch (const expr::ExprError&) {
        return false;
    }
}

// A TYPE() inside a text evaluated by TYPE() may name a variable whose text calls TYPE()
// again; beyond this depth the answer is "U" rather than an endless recursion.
constexpr int kMaxTypeDepth = 16;

std::string type_(Runtime& rt, std::string_view text) {
    struct Depth {
        int& d;
        explicit Depth(int& d) : d(++d) {}
        ~Depth() { --d; }
    } depth(rt.expr.typeDepth);
    if (rt.expr.typeDepth > kMaxTypeDepth) return "U";
    try {
        auto tree = rt.expr.tree(text);
        expr::Evaluator ev(rt);
        char fieldType = 0;
        bool isName = tree->kind == expr::Kind::Name || tree->kind == expr::Kind::Field;
        Value v = isName ? ev.lookup(*tree, fieldType) : ev.eval(*tree);
        return fieldType == 'M' ? "M" : valtype(v);
    } catch (const expr::ExprError&) {
        return "U";
    }
}

CompiledExpr exprCompile(Runtime& rt, std::string_view text) {
    CompiledExpr e;
    e.text_ = std::string(text);
    std::shared_ptr<const expr::Node> none;
    e.tree_ = guarded(rt, text, none, [&] { return rt.expr.tree(text); });
    return e;
}

Value exprEval(Runtime& rt, const CompiledExpr& e) {
    if (!e.tree_) return Value();
    return guarded(rt, e.text_, Value(), [&] { return expr::Evaluator(rt).eval(*e.tree_); });
}

bool exprTest(Runtime& rt, const CompiledExpr& e) {
    if (!e.tree_) return false;
    return guarded(rt, e.text_, false,
                   [&] { return expr::Evaluator(rt).condition(*e.tree_, "Bedingung"); });
}

std::function<bool()> exprPredicate(Runtime& rt, std::string_view text) {
    return [&rt, e = exprCompile(rt, text)] { return exprTest(rt, e); };
}

// --- macro expansion -----------------------------------------------------------------------

namespace {
bool nameStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool nameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }
}  // namespace

std::string macro_expand_str(Runtime& rt, std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&' || i + 1 >= text.size() || !nameStart(text[i + 1])) {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && nameChar(text[end])) ++end;
        std::string key = varKey(text.substr(i + 1, end - i - 1));
        const Value* v = readableVar(rt, key);
        if (!v || !v->isChar()) {
            out.append(text.substr(i, end - i));
        } else {
            out += v->str();
            if (end < text.size() && text[end] == '.') ++end;
        }
        i = end;
    }
    return out;
}

}  // namespace platform

// expr_parse — recursive descent with precedence climbing; errors thrown with context.
#include "platform/expr_parse.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/expr_func.h"
#include "platform/vars.h"

namespace platform::expr {

namespace {

// Turns an expression text into a Node tree by recursive descent, with binary operators grouped by
// precedence climbing over kPriority. Parser pulls tokens from its Lexer one at a time into tok_.
// Each parse function starts with tok_ on its first token and returns with tok_ on the first token
// it did not use. Every error throws ExprError with a column. finish gives each node its height
// and refuses trees deeper than kMaxDepth, while nesting_ bounds the recursion through
// unaryOrSimple.
struct Priority {
    // left is compared with the caller's limit to decide whether to take the operator; right is
    // the limit passed when parsing its right operand.
    int left, right;
};

// ORDER BinOp. Left-associative operators have equal sides; ** binds to the right.
const Priority kPriority[] = {
    {5, 5}, {5, 5},                                  // + -
    {6, 6}, {6, 6}, {6, 6},                          // * / %
    {9, 8},                                          // ** (right associative)
    {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // = == != < <= >
    {3, 3}, {3, 3},                                  // >= $
    {2, 2}, {1, 1},                                  // .AND. .OR.
};
// Both asserts break the build when the table or the Tok span from Plus to Or no longer matches
// BinOp, since binopOf maps a token by subtracting ordinals.
static_assert(sizeof kPriority / sizeof kPriority[0] == size_t(BinOp::Or) + 1);
static_assert(int(Tok::Or) - int(Tok::Plus) == int(BinOp::Or), "ORDER Tok / BinOp");

// For -2**2 the operand is parsed with limit 7, and ** (left 9) is taken inside it, giving
// -(2**2). For -2*3, * (left 6) is not taken, giving (-2)*3.
constexpr int kUnaryPriority = 7;  // - + bind tighter than * but looser than **
// For .NOT. a = b .AND. c the operand is parsed with limit 2: = (left 3) is taken, .AND. (left 2)
// is not, giving (.NOT.(a=b)) .AND. c.
constexpr int kNotPriority = 2;    // .NOT. takes a comparison, but not an .AND.

bool isBinop(Tok t) { return t >= Tok::Plus && t <= Tok::Or; }
BinOp binopOf(Tok t) { return BinOp(int(t) - int(Tok::Plus)); }

class Parser {
  public:
    // Primes tok_ with the first token; a lexer error on it is thrown from here.
    explicit Parser(std::string_view text) : lex_(text) { advance(); }

    // expr ::= subexpr(0)   (the whole text must be used)
    Node whole() {
        Node n = subexpr(0);
        // For "1 2" the subexpr stops after 1 and the Number token left over fails here.
        if (tok_.kind != Tok::End) fail(tok_.pos, "Operator oder Ende des Ausdrucks erwartet");
        return n;
    }

  private:
    void advance() { tok_ = lex_.next(); }

    [[noreturn]] void fail(size_t pos, std::string what) {
        throw ExprError{eg::Syntax, pos, std::move(what)};
    }

    // Closes a bracket: the token must be `what`, else the error names the opener.
    void checkMatch(Tok what, Tok opener, size_t openPos) {
        if (tok_.kind == what) return advance();
        fail(tok_.pos, tokenName(what) + " erwartet (zu " + tokenName(opener) + " an Stelle " +
                           std::to_string(openPos) + ")");
    }

    // Gives a node its height and refuses trees deeper than kMaxDepth.
    Node finish(Node n) {
        // A leaf keeps depth 1; a binary node over two leaves gets 2.
        for (const Node& k : n.kids) n.depth = std::max(n.depth, k.depth + 1);
        if (n.depth > kMaxDepth) fail(n.pos, "Ausdruck zu tief verschachtelt");
        return n;
    }

    // subexpr ::= (unop subexpr(unary priority) | simpleexp) { binop subexpr(right) }
    // Binary operators whose left priority is above `limit` are taken here.
    Node subexpr(int limit) {
        Node left = unaryOrSimple();
        // For 1-2-3 the right operand is parsed with limit 5, so the second - (left 5) is not
        // taken there and comes back to this loop: (1-2)-3. For 2**3**2 the limit is 8 and **
        // (left 9) is taken inside: 2**(3**2).
        while (isBinop(tok_.kind) && kPriority[int(binopOf(tok_.kind))].left > limit) {
            Node n;
            n.kind = Kind::Binary;
            n.binop = binopOf(tok_.kind);
            n.pos = tok_.pos;
            advance();
            Node right = subexpr(kPriority[int(n.binop)].right);
            n.kids.push_back(std::move(left));
            n.kids.push_back(std::move(right));
            left = finish(std::move(n));
        }
        return left;
    }

    Node unaryOrSimple() {
        // Bounds recursion even where no node is built, such as "((((1))))". A throw leaves the
        // count raised, which is harmless because each parse uses a new Parser.
        if (++nesting_ > kMaxDepth) fail(tok_.pos, "Ausdruck zu tief verschachtelt");
        Node n;
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus || tok_.kind == Tok::Not) {
            n.kind = Kind::Unary;
            n.unop = tok_.kind == Tok::Minus  ? UnOp::Neg
                     : tok_.kind == Tok::Plus ? UnOp::Plus
                                              : UnOp::Not;
            n.pos = tok_.pos;
            advance();
            n.kids.push_back(subexpr(n.unop == UnOp::Not ? kNotPriority : kUnaryPriority));
            n = finish(std::move(n));
        } else {
            n = simpleexp();
        }
        --nesting_;
        return n;
    }

    // simpleexp ::= NUMBER | STRING | .T. | .F. | primaryexp
    Node simpleexp() {
        Node n;
        n.pos = tok_.pos;
        switch (tok_.kind) {
            case Tok::Number:
                n.value = Value(tok_.number);
                break;
            case Tok::String:
                n.value = Value(tok_.text);
                break;
            case Tok::True:
                n.value = Value(true);
                break;
            case Tok::False:
                n.value = Value(false);
                break;
            default:
                // primaryexp consumes its own tokens, so it returns before the advance below.
                return primaryexp();
        }
        advance();
        return n;
    }

    // primaryexp ::= NAME '(' [args] ')' | NAME '->' NAME | NAME | '(' expr ')'
    Node primaryexp() {
        if (tok_.kind == Tok::LParen) {
            size_t open = tok_.pos;
            advance();
            // Parentheses return the inner node itself and add no node or depth.
            Node n = subexpr(0);
            checkMatch(Tok::RParen, Tok::LParen, open);
            return n;
        }
        if (tok_.kind != Tok::Name) fail(tok_.pos, "Wert erwartet statt " + tokenName(tok_.kind));
        Token name = tok_;
        advance();
        if (tok_.kind == Tok::LParen) return call(name);
        if (tok_.kind == Tok::Arrow) return aliasField(name);
        Node n;
        n.kind = Kind::Name;
        n.pos = name.pos;
        n.name = name.text;
        n.key = varKey(name.text);
        return n;
    }

    // NAME '->' NAME
    Node aliasField(const Token& alias) {
        advance();
        if (tok_.kind != Tok::Name) fail(tok_.pos, "Feldname nach '->' erwartet");
        Node n;
        n.kind = Kind::Field;
        n.pos = alias.pos;
        n.alias = alias.text;
        n.name = tok_.text;
        advance();
        return n;
    }

    // NAME '(' [ expr { ',' expr } ] ')'
    Node call(const Token& name) {
        const FuncDef* f = findFunction(name.text);
        // Names are resolved at parse time, so an unknown function fails even in a branch that
        // would never be evaluated.
        if (!f) throw ExprError{eg::NoFunc, name.pos, "unbekannte Funktion " + name.text};
        size_t open = tok_.pos;
        advance();
        Node n;
        // A FuncDef without fn becomes an Iif node, whose branches the evaluator chooses between.
        n.kind = f->fn ? Kind::Call : Kind::Iif;
        n.pos = name.pos;
        n.name = f->name;
        n.func = f;
        // "f()" leaves kids empty, so argc is 0 for the range check below.
        if (tok_.kind != Tok::RParen) {
            n.kids.push_back(subexpr(0));
            while (tok_.kind == Tok::Comma) {
                advance();
                n.kids.push_back(subexpr(0));
            }
        }
        checkMatch(Tok::RParen, Tok::LParen, open);
        int argc = int(n.kids.size());
        // Checked after the closing bracket, so bracket errors come first. With min 1 and max 2
        // and three arguments the message reads "braucht 1 bis 2 Argumente, nicht 3".
        if (argc < f->min || argc > f->max)
            throw ExprError{eg::Arg, name.pos,
                            std::string(f->name) + " braucht " + std::to_string(f->min) +
                                (f->max > f->min ? " bis " + std::to_string(f->max) : "") +
                                " Argumente, nicht " + std::to_string(argc)};
        return finish(std::move(n));
    }

    Lexer lex_;
    Token tok_;
    int nesting_ = 0;
};

}  // namespace

Node parse(std::string_view text) { return Parser(text).whole(); }

}  // namespace platform::expr

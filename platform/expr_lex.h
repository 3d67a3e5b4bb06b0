// expr_lex — the tokens of the expression language.
//
// Owns: splitting an expression text into tokens (numbers, texts in "..." or '...', names,
// dotted words such as .AND. and .T., operators) and the expression error type that the
// lexer, parser and evaluator throw.
// Does not own: grammar (expr_parse), meaning (expr_eval). Calls below: platform cp850, error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::expr {

// Thrown inside the expression unit; the public entry points turn it into a run-time error
// raised through the error hook. `pos` is the 1-based column in the expression text.
struct ExprError {
    int gencode;  // eg::Syntax, eg::NoVar, eg::NoFunc, eg::Arg, eg::ZeroDiv
    size_t pos;
    std::string what;
};

// ORDER Tok: the operator tokens from Plus to Not follow expr_parse's BinOp order where
// they are binary operators (see binopOf in expr_parse.cpp).
enum class Tok {
    End,     // end of the text
    Number,  // number: value in Token::number
    String,  // text literal: bytes in Token::text (without the quotes)
    Name,    // name: as written in Token::text
    True,    // .T. .Y.
    False,   // .F. .N.
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Power,  // + - * / % ** ^
    Eq,
    EqEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Dollar,  // = == != <> # < <= > >= $
    And,
    Or,
    Not,  // .AND. .OR. .NOT. !
    LParen,
    RParen,
    Comma,
    Arrow,  // ( ) , ->
};

struct Token {
    Tok kind = Tok::End;
    size_t pos = 1;     // 1-based column of the first character
    std::string text;   // String and Name tokens
    double number = 0;  // Number tokens
};

// How a token is shown in an error message ("')'", "name", "end of expression").
std::string tokenName(Tok t);

class Lexer {
  public:
    explicit Lexer(std::string_view src) : src_(src) {}
    // Reads the next token; throws ExprError (eg::Syntax) on a character that starts no
    // token or on a text without its closing quote.
    Token next();

  private:
    Token number(size_t start);
    Token quoted(size_t start);
    Token word(size_t start);
    bool symbol(size_t start, Token& out);

    std::string_view src_;
    size_t i_ = 0;
};

}  // namespace platform::expr

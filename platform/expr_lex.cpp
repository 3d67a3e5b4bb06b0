// expr_lex — tokens from expression text, with one table of dotted words and operators.
#include "platform/expr_lex.h"

#include <cctype>
#include <cstdlib>

#include "platform/cp850.h"
#include "platform/error.h"

namespace platform::expr {

namespace {

struct Spelling {
    const char* text;
    Tok tok;
};

// Dotted words and operators. A longer spelling stands before any shorter one that begins
// it ("**" before "*", "<=" and "<>" before "<"); dotted words are matched ignoring case.
const Spelling kSpellings[] = {
    {".AND.", Tok::And}, {".OR.", Tok::Or},  {".NOT.", Tok::Not}, {".T.", Tok::True},
    {".F.", Tok::False}, {".Y.", Tok::True}, {".N.", Tok::False}, {"**", Tok::Power},
    {"==", Tok::EqEq},   {"!=", Tok::Ne},    {"<>", Tok::Ne},     {"<=", Tok::Le},
    {">=", Tok::Ge},     {"->", Tok::Arrow}, {"+", Tok::Plus},    {"-", Tok::Minus},
    {"*", Tok::Star},    {"/", Tok::Slash},  {"%", Tok::Percent}, {"^", Tok::Power},
    {"=", Tok::Eq},      {"#", Tok::Ne},     {"<", Tok::Lt},      {">", Tok::Gt},
    {"$", Tok::Dollar},  {"!", Tok::Not},    {"(", Tok::LParen},  {")", Tok::RParen},
    {",", Tok::Comma},
};

// Blanks between tokens; a text taken from a memo field may hold line ends.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNameStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool isNameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }
bool isDigit(char c) { return std::isdigit((unsigned char)c); }

[[noreturn]] void syntax(size_t pos, std::string what) {
    throw ExprError{eg::Syntax, pos, std::move(what)};
}

}  // namespace

std::string tokenName(Tok t) {
    switch (t) {
        case Tok::End:
            return "Ende des Ausdrucks";
        case Tok::Number:
            return "Zahl";
        case Tok::String:
            return "Text";
        case Tok::Name:
            return "Name";
        default:
            break;
    }
    for (const auto& s : kSpellings)
        if (s.tok == t) return std::string("'") + s.text + "'";
    return "Symbol";
}

Token Lexer::next() {
    while (i_ < src_.size() && isBlank(src_[i_])) ++i_;
    size_t start = i_;
    if (i_ >= src_.size()) return Token{Tok::End, start + 1, {}, 0};
    char c = src_[i_];
    if (isDigit(c) || (c == '.' && i_ + 1 < src_.size() && isDigit(src_[i_ + 1])))
        return number(start);
    if (c == '"' || c == '\'') return quoted(start);
    if (isNameStart(c)) return word(start);
    Token t;
    if (symbol(start, t)) return t;
    syntax(start + 1, std::string("unerwartetes Zeichen '") + c + "'");
}

// number: digits [ '.' digits ] or '.' digits; a dot not followed by a digit ends it.
Token Lexer::number(size_t start) {
    while (i_ < src_.size() && isDigit(src_[i_])) ++i_;
    if (i_ + 1 < src_.size() && src_[i_] == '.' && isDigit(src_[i_ + 1])) {
        ++i_;
        while (i_ < src_.size() && isDigit(src_[i_])) ++i_;
    }
    std::string digits(src_.substr(start, i_ - start));
    return Token{Tok::Number, start + 1, {}, std::strtod(digits.c_str(), nullptr)};
}

// text: the bytes between a quote and the next quote of the same kind, taken as they are.
Token Lexer::quoted(size_t start) {
    char quote = src_[i_++];
    size_t end = src_.find(quote, i_);
    if (end == std::string_view::npos)
        syntax(start + 1, cp850(u8"Text ohne schließendes Anführungszeichen"));
    Token t{Tok::String, start + 1, std::string(src_.substr(i_, end - i_)), 0};
    i_ = end + 1;
    return t;
}

Token Lexer::word(size_t start) {
    while (i_ < src_.size() && isNameChar(src_[i_])) ++i_;
    return Token{Tok::Name, start + 1, std::string(src_.substr(start, i_ - start)), 0};
}

// Matches the spelling table at `start`; dotted words ignore case.
bool Lexer::symbol(size_t start, Token& out) {
    for (const auto& s : kSpellings) {
        std::string_view sp(s.text);
        if (src_.size() - start < sp.size()) continue;
        bool same = true;
        for (size_t k = 0; k < sp.size() && same; ++k)
            same = std::toupper((unsigned char)src_[start + k]) == sp[k];
        if (!same) continue;
        i_ = start + sp.size();
        out = Token{s.tok, start + 1, {}, 0};
        return true;
    }
    return false;
}

}  // namespace platform::expr

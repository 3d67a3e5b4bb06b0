// expr_func — the table of built-in functions and the argument checks of a call.
//
// Each row: {name, fewest arguments, most arguments, function}. The functions only adapt
// values to the algorithms of funcs and dates; none reaches files, the environment,
// commands or the shell. Texts they build are limited to kMaxText bytes.
#include "platform/expr_func.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/expr.h"
#include "platform/expr_lex.h"
#include "platform/funcs.h"
#include "platform/runtime.h"

namespace platform::expr {

// --- argument access -----------------------------------------------------------------------

void Call::fail(const std::string& what, int gencode) const {
    throw ExprError{gencode, pos_, std::string(def_.name) + ": " + what};
}

static const char* typeWord(char letter) {
    switch (letter) {
        case 'C':
            return "ein Text";
        case 'N':
            return "eine Zahl";
        case 'D':
            return "ein Datum";
        case 'L':
            return "ein logischer Wert";
        default:
            return "ein Wert";
    }
}

static void expectType(const Call& c, size_t i, char letter) {
    if (i >= c.count() || c.arg(i).typeLetter() != letter)
        c.fail("Argument " + std::to_string(i + 1) + " muss " + typeWord(letter) + " sein");
}

const std::string& Call::text(size_t i) const {
    expectType(*this, i, 'C');
    return args_[i].str();
}

double Call::num(size_t i) const {
    expectType(*this, i, 'N');
    return args_[i].number();
}

Date Call::date(size_t i) const {
    expectType(*this, i, 'D');
    return args_[i].date();
}

bool Call::logical(size_t i) const {
    expectType(*this, i, 'L');
    return args_[i].logical();
}

long Call::whole(size_t i) const {
    double d = num(i);
    if (std::isnan(d)) return 0;
    return long(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

long Call::length(size_t i) const {
    long n = whole(i);
    if (n > long(kMaxText)) fail(cp850(u8"Länge ") + std::to_string(n) + cp850(u8" über 65535"));
    return n;
}

Value Call::textResult(std::string s) const {
    if (s.size() > kMaxText) fail(cp850(u8"Ergebnis länger als 65535 Bytes"));
    return Value(std::move(s));
}

// --- the functions -------------------------------------------------------------------------

namespace {

// A fill character for PAD*: the first byte of the third argument, else a blank.
char fillOf(const Call& c) { return c.given(2) && !c.text(2).empty() ? c.text(2)[0] : ' '; }

std::string padSource(const Call& c) {
    if (c.arg(0).isNil() || c.arg(0).isArray())
        c.fail("Argument 1 muss Text, Zahl oder Datum sein");
    return asText(c.rt.set, c.arg(0));
}

Value fStr(const Call& c) {
    double n = c.num(0);
    if (!c.given(1)) return Value(str(c.rt.set, n));
    long w = c.length(1);
    return Value(str(n, int(w), c.given(2) ? int(std::clamp(c.whole(2), 0L, 15L)) : 0));
}

Value fSubstr(const Call& c) {
    if (!c.given(2)) return Value(substr(c.text(0), c.whole(1)));
    return Value(substr(c.text(0), c.whole(1), c.whole(2)));
}

Value fLen(const Call& c) {
    if (c.arg(0).isArray()) return Value(double(c.arg(0).arr().size()));
    return Value(double(c.text(0).size()));
}

Value fRound(const Call& c) {
    return Value(round(c.num(0), int(std::clamp(c.whole(1), -15L, 15L))));
}

Value fMod(const Call& c) {
    if (c.num(1) == 0) c.fail("Division durch Null", eg::ZeroDiv);
    return Value(mod(c.num(0), c.num(1)));
}

// MAX / MIN of two numbers or two dates.
Value extreme(const Call& c, bool max) {
    if (c.arg(0).isDate()) {
        Date a = c.date(0), b = c.date(1);
        return Value((a.day < b.day) == max ? b : a);
    }
    double a = c.num(0), b = c.num(1);
    return Value((a < b) == max ? b : a);
}

Value fReplicate(const Call& c) {
    const std::string& s = c.text(0);
    long n = c.whole(1);
    if (n > 0 && s.size() * size_t(std::min(n, 65536L)) > kMaxText)
        c.fail(cp850(u8"Ergebnis länger als 65535 Bytes"));
    return Value(replicate(s, n));
}

Value fTransform(const Call& c) {
    if (c.arg(0).isNil() || c.arg(0).isArray())
        c.fail("Argument 1 muss Text, Zahl, Datum oder logischer Wert sein");
    return c.textResult(transform(c.rt.set, c.arg(0), c.text(1)));
}

const FuncDef kFunctions[] = {
    // ABS(n): n without its sign
    {"ABS", 1, 1, [](const Call& c) { return Value(std::fabs(c.num(0))); }},
    // ALLTRIM(c): c without blanks at either end
    {"ALLTRIM", 1, 1, [](const Call& c) { return Value(alltrim(c.text(0))); }},
    // ASC(c): code of the first byte, 0 for ""
    {"ASC", 1, 1, [](const Call& c) { return Value(asc(c.text(0))); }},
    // AT(needle, c): first position of needle in c, 0 when none
    {"AT", 2, 2, [](const Call& c) { return Value(double(at(c.text(0), c.text(1)))); }},
    // CHR(n): the byte with code n; "" outside 0..255
    {"CHR", 1, 1, [](const Call& c) { return Value(chr(std::trunc(c.num(0)))); }},
    // CTOD(c): text to date under the date format and epoch
    {"CTOD", 1, 1, [](const Call& c) { return Value(ctod(c.rt.set, c.text(0))); }},
    // DATE(): today, from the injected clock
    {"DATE", 0, 0, [](const Call& c) { return Value(date(c.rt)); }},
    // DAY(d): day of the month, 0 for the empty date
    {"DAY", 1, 1, [](const Call& c) { return Value(day(c.date(0))); }},
    // DTOC(d): date in the date format
    {"DTOC", 1, 1, [](const Call& c) { return Value(dtoc(c.rt.set, c.date(0))); }},
    // DTOS(d): "yyyymmdd"
    {"DTOS", 1, 1, [](const Call& c) { return Value(dtos(c.date(0))); }},
    // EMPTY(x): blank text, 0, false, empty date, nil
    {"EMPTY", 1, 1, [](const Call& c) { return Value(empty(c.arg(0))); }},
    // IIF(cond, a, b): evaluates a or b only; the parser gives it its own node
    {"IIF", 3, 3, nullptr},
    // IF(cond, a, b): the same as IIF
    {"IF", 3, 3, nullptr},
    // INT(n): n cut towards zero
    {"INT", 1, 1, [](const Call& c) { return Value(std::trunc(c.num(0))); }},
    // LEFT(c, n): first n bytes
    {"LEFT", 2, 2, [](const Call& c) { return Value(left(c.text(0), c.whole(1))); }},
    // LEN(c or array): bytes of a text, elements of an array
    {"LEN", 1, 1, fLen},
    // LOWER(c): lower case, umlauts included
    {"LOWER", 1, 1, [](const Call& c) { return Value(lower(c.text(0))); }},
    // LTRIM(c): c without leading blanks
    {"LTRIM", 1, 1, [](const Call& c) { return Value(ltrim(c.text(0))); }},
    // MAX(a, b): the larger of two numbers or the later of two dates
    {"MAX", 2, 2, [](const Call& c) { return extreme(c, true); }},
    // MIN(a, b): the smaller of two numbers or the earlier of two dates
    {"MIN", 2, 2, [](const Call& c) { return extreme(c, false); }},
    // MOD(a, b): remainder with the sign of b
    {"MOD", 2, 2, fMod},
    // MONTH(d): 1..12, 0 for the empty date
    {"MONTH", 1, 1, [](const Call& c) { return Value(month(c.date(0))); }},
    // PADC(x, n [, fill]): x centred in n bytes
    {"PADC", 2, 3, [](const Call& c) { return Value(padc(padSource(c), c.length(1), fillOf(c))); }},
    // PADL(x, n [, fill]): x right-aligned in n bytes
    {"PADL", 2, 3, [](const Call& c) { return Value(padl(padSource(c), c.length(1), fillOf(c))); }},
    // PADR(x, n [, fill]): x left-aligned in n bytes
    {"PADR", 2, 3, [](const Call& c) { return Value(padr(padSource(c), c.length(1), fillOf(c))); }},
    // RAT(needle, c): last position of needle in c, 0 when none
    {"RAT", 2, 2, [](const Call& c) { return Value(double(rat(c.text(0), c.text(1)))); }},
    // REPLICATE(c, n): c n times
    {"REPLICATE", 2, 2, fReplicate},
    // RIGHT(c, n): last n bytes
    {"RIGHT", 2, 2, [](const Call& c) { return Value(right(c.text(0), c.whole(1))); }},
    // ROUND(n, d): n rounded half away from zero to d decimals
    {"ROUND", 2, 2, fRound},
    // RTRIM(c): c without trailing blanks
    {"RTRIM", 1, 1, [](const Call& c) { return Value(trim(c.text(0))); }},
    // SECONDS(): seconds since midnight, from the injected clock
    {"SECONDS", 0, 0, [](const Call& c) { return Value(seconds(c.rt)); }},
    // SPACE(n): n blanks
    {"SPACE", 1, 1, [](const Call& c) { return Value(space(c.length(0))); }},
    // STR(n [, width [, decimals]]): number to right-aligned text
    {"STR", 1, 3, fStr},
    // SUBSTR(c, start [, len]): part of a text
    {"SUBSTR", 2, 3, fSubstr},
    // TIME(): "hh:mm:ss" from the injected clock
    {"TIME", 0, 0, [](const Call& c) { return Value(time(c.rt)); }},
    // TRANSFORM(x, picture): x formatted by a simple picture
    {"TRANSFORM", 2, 2, fTransform},
    // TRIM(c): c without trailing blanks
    {"TRIM", 1, 1, [](const Call& c) { return Value(trim(c.text(0))); }},
    // TYPE(c): type letter of the value of the expression in c, never an error
    {"TYPE", 1, 1, [](const Call& c) { return Value(type_(c.rt, c.text(0))); }},
    // UPPER(c): upper case, umlauts included
    {"UPPER", 1, 1, [](const Call& c) { return Value(upper(c.text(0))); }},
    // VAL(c): the number at the start of c
    {"VAL", 1, 1, [](const Call& c) { return Value(val(c.text(0))); }},
    // VALTYPE(x): type letter of x
    {"VALTYPE", 1, 1, [](const Call& c) { return Value(valtype(c.arg(0))); }},
    // YEAR(d): the year, 0 for the empty date
    {"YEAR", 1, 1, [](const Call& c) { return Value(year(c.date(0))); }},
};

}  // namespace

const FuncDef* findFunction(std::string_view name) {
    for (const FuncDef& f : kFunctions) {
        std::string_view n(f.name);
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::toupper((unsigned char)name[i]) == n[i];
        if (same) return &f;
    }
    return nullptr;
}

}  // namespace platform::expr

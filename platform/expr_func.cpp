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
        case 'C': return "a text";
        case 'N': return "a number";
        case 'D': return "a date";
        case 'L': return "a logical";
        default: return "a value";
    }
}

static void expectType(const Call& c, size_t i, char letter) {
    if (i >= c.count() || c.arg(i).typeLetter() != letter)
        c.fail("argument " + std::to_string(i + 1) + " must be " + typeWord(letter));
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
    if (n > long(kMaxText)) fail("length " + std::to_string(n) + " above 65535");
    return n;
}

Value Call::textResult(std::string s) const {
    if (s.size() > kMaxText) fail("result longer than 65535 bytes");
    return Value(std::move(s));
}

// --- the functions -------------------------------------------------------------------------

namespace {

// A fill character for PAD*: the first byte of the third argument, else a blank.
char fillOf(const Call& c) { return c.given(2) && !c.text(2).empty() ? c.text(2)[0] : ' '; }

std::string padSource(const Call& c) {
    if (c.arg(0).isNil() || c.arg(0).isArray()) c.fail("argument 1 must be a text, number or date");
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

Value fRound(const Call& c) { return Value(round(c.num(0), int(std::clamp(c.whole(1), -15L, 15L)))); }

Value fMod(const Call& c) {
    if (c.num(1) == 0) c.fail("division by zero", eg::ZeroDiv);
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
    if (n > 0 && s.size() * size_t(std::min(n, 65536L)) > kMaxText) c.fail("result longer than 65535 bytes");
    return Value(replicate(s, n));
}

Value fTransform(const Call& c) {
    if (c.arg(0).isNil() || c.arg(0).isArray()) c.fail("argument 1 must be a text, number, date or logical");
    return c.textResult(transform(c.rt.set, c.arg(0), c.text(1)));
}

const FuncDef kFunctions[] = {
    {"ABS", 1, 1, [](const Call& c) { return Value(std::fabs(c.num(0))); }},       // |n|
    {"ALLTRIM", 1, 1, [](const Call& c) { return Value(alltrim(c.text(0))); }},     // no blanks at either end
    {"ASC", 1, 1, [](const Call& c) { return Value(asc(c.text(0))); }},             // code of the first byte
    {"AT", 2, 2, [](const Call& c) { return Value(double(at(c.text(0), c.text(1)))); }},    // first position of 1 in 2
    {"CHR", 1, 1, [](const Call& c) { return Value(chr(std::trunc(c.num(0)))); }},  // byte of a code; "" above 255
    {"CTOD", 1, 1, [](const Call& c) { return Value(ctod(c.rt.set, c.text(0))); }}, // text to date
    {"DATE", 0, 0, [](const Call& c) { return Value(date(c.rt)); }},                // today (injected clock)
    {"DAY", 1, 1, [](const Call& c) { return Value(day(c.date(0))); }},             // day of the month
    {"DTOC", 1, 1, [](const Call& c) { return Value(dtoc(c.rt.set, c.date(0))); }}, // date in the date format
    {"DTOS", 1, 1, [](const Call& c) { return Value(dtos(c.date(0))); }},           // "yyyymmdd"
    {"EMPTY", 1, 1, [](const Call& c) { return Value(empty(c.arg(0))); }},          // blank, 0, false, empty date
    {"IIF", 3, 3, nullptr},                                                         // lazy: its own node
    {"IF", 3, 3, nullptr},                                                          // same as IIF
    {"INT", 1, 1, [](const Call& c) { return Value(std::trunc(c.num(0))); }},       // cut towards zero
    {"LEFT", 2, 2, [](const Call& c) { return Value(left(c.text(0), c.whole(1))); }},    // first n bytes
    {"LEN", 1, 1, fLen},                                                            // bytes of a text, items of an array
    {"LOWER", 1, 1, [](const Call& c) { return Value(lower(c.text(0))); }},         // lower case, umlauts too
    {"LTRIM", 1, 1, [](const Call& c) { return Value(ltrim(c.text(0))); }},         // no leading blanks
    {"MAX", 2, 2, [](const Call& c) { return extreme(c, true); }},                  // larger number or later date
    {"MIN", 2, 2, [](const Call& c) { return extreme(c, false); }},                 // smaller number or earlier date
    {"MOD", 2, 2, fMod},                                                            // remainder, sign of the divisor
    {"MONTH", 1, 1, [](const Call& c) { return Value(month(c.date(0))); }},         // month 1..12
    {"PADC", 2, 3, [](const Call& c) { return Value(padc(padSource(c), c.length(1), fillOf(c))); }},  // centred
    {"PADL", 2, 3, [](const Call& c) { return Value(padl(padSource(c), c.length(1), fillOf(c))); }},  // right-aligned
    {"PADR", 2, 3, [](const Call& c) { return Value(padr(padSource(c), c.length(1), fillOf(c))); }},  // left-aligned
    {"RAT", 2, 2, [](const Call& c) { return Value(double(rat(c.text(0), c.text(1)))); }},  // last position of 1 in 2
    {"REPLICATE", 2, 2, fReplicate},                                                // text n times
    {"RIGHT", 2, 2, [](const Call& c) { return Value(right(c.text(0), c.whole(1))); }},  // last n bytes
    {"ROUND", 2, 2, fRound},                                                        // half away from zero
    {"RTRIM", 1, 1, [](const Call& c) { return Value(trim(c.text(0))); }},          // no trailing blanks
    {"SECONDS", 0, 0, [](const Call& c) { return Value(seconds(c.rt)); }},          // since midnight
    {"SPACE", 1, 1, [](const Call& c) { return Value(space(c.length(0))); }},       // n blanks
    {"STR", 1, 3, fStr},                                                            // number to text
    {"SUBSTR", 2, 3, fSubstr},                                                      // part of a text
    {"TIME", 0, 0, [](const Call& c) { return Value(time(c.rt)); }},                // "hh:mm:ss"
    {"TRANSFORM", 2, 2, fTransform},                                                // value through a picture
    {"TRIM", 1, 1, [](const Call& c) { return Value(trim(c.text(0))); }},           // no trailing blanks
    {"TYPE", 1, 1, [](const Call& c) { return Value(type_(c.rt, c.text(0))); }},    // type letter of a text's value
    {"UPPER", 1, 1, [](const Call& c) { return Value(upper(c.text(0))); }},         // upper case, umlauts too
    {"VAL", 1, 1, [](const Call& c) { return Value(val(c.text(0))); }},             // number at the start of a text
    {"VALTYPE", 1, 1, [](const Call& c) { return Value(valtype(c.arg(0))); }},      // type letter of a value
    {"YEAR", 1, 1, [](const Call& c) { return Value(year(c.date(0))); }},           // year, 0 for the empty date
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

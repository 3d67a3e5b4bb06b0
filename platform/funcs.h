// funcs — the pure text and number functions of the runtime, callable from C++.
//
// Owns: STR, VAL, SUBSTR, LEFT, RIGHT, UPPER, LOWER, TRIM/RTRIM, LTRIM, ALLTRIM, SPACE,
// REPLICATE, CHR, ASC, AT, RAT, PADR/PADL/PADC, ROUND, MOD, EMPTY and TRANSFORM on plain
// C++ types. The expression language calls these same functions through its function table
// (expr_func.cpp), so program code and stored expressions give the same results.
// Does not own: dates (dates), type checks of expression arguments and the length limit of
// computed texts (expr_func). Calls below: platform dates (DTOC inside TRANSFORM and PAD*).
//
// Texts are bytes in code page 850; positions are 1-based as in the expression language.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"
#include "platform/value.h"

namespace platform {

// The longest text an expression may compute (the classic 64 KB limit).
constexpr size_t kMaxText = 65535;

// --- numbers to text and back ------------------------------------------------------------
// STR(n, width, decimals): right-aligned, rounded half away from zero; a number that does
// not fit (or is not finite) gives `width` asterisks.
std::string str(double n, int width, int decimals = 0);
// STR(n): width 10 for a whole number; a number with a fraction gets the decimals of the
// settings (setting 3) and a width of 10 plus the point and those decimals.
std::string str(const Settings& s, double n);
// VAL: the number at the start of the text (blanks, sign, digits, one point); 0 when none.
double val(std::string_view text);
// ROUND: half away from zero to `decimals` places (negative: tens, hundreds, ...).
double round(double n, int decimals);
// MOD: the remainder with the sign of the divisor (MOD(-1, 3) = 1); b is not 0.
double mod(double a, double b);

// --- parts of texts ----------------------------------------------------------------------
// SUBSTR: from `start` (1-based; 0 counts as 1, a negative start counts from the end) to
// the end of the text, or `len` bytes of it (none when `len` <= 0).
std::string substr(std::string_view s, long start);
std::string substr(std::string_view s, long start, long len);
std::string left(std::string_view s, long n);   // LEFT: the first n bytes
std::string right(std::string_view s, long n);  // RIGHT: the last n bytes
// AT / RAT: the 1-based position of the first / last occurrence of `needle`, 0 when none
// or when `needle` is empty.
long at(std::string_view needle, std::string_view hay);
long rat(std::string_view needle, std::string_view hay);

// --- case and blanks ---------------------------------------------------------------------
// UPPER / LOWER: ASCII letters and the code-page umlauts (ä 0x84 / Ä 0x8E, ö 0x94 / Ö 0x99,
// ü 0x81 / Ü 0x9A); every other byte stays.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
std::string trim(std::string_view s);     // TRIM and RTRIM: without trailing blanks
std::string ltrim(std::string_view s);    // LTRIM: without leading blanks
std::string alltrim(std::string_view s);  // ALLTRIM: without blanks at either end

// --- building texts ----------------------------------------------------------------------
std::string space(long n);                          // SPACE: n blanks (none when n <= 0)
std::string replicate(std::string_view s, long n);  // REPLICATE: s n times (none when n <= 0)
std::string chr(double code);                       // CHR: one byte; "" outside 0..255
int asc(std::string_view s);                        // ASC: code of the first byte, 0 for ""
// PADR / PADL / PADC: cut or padded with `fill` to `n` bytes (left-aligned, right-aligned,
// centred).
std::string padr(std::string_view s, long n, char fill = ' ');
std::string padl(std::string_view s, long n, char fill = ' ');
std::string padc(std::string_view s, long n, char fill = ' ');

// --- values ------------------------------------------------------------------------------
// EMPTY: nil, false, 0, the empty date, a text of blanks/tabs/line ends, an empty array.
bool empty(const Value& v);
// The text form of a value for PAD* and TRANSFORM: numbers as STR without leading blanks,
// dates as DTOC, logicals "T"/"F", texts unchanged, nil and arrays "".
std::string asText(const Settings& s, const Value& v);
// TRANSFORM with a simple picture: an optional function part ("@!" upper case, "@Z" blank
// for zero) and a template ("9" and "#" digits, "." the decimal point, "!" an upper-cased
// character, "X"/"A"/"N" a character taken as it is, anything else copied).
std::string transform(const Settings& s, const Value& v, std::string_view picture);

}  // namespace platform

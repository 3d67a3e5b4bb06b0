// funcs — text and number functions on plain C++ types.
#include "platform/funcs.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/dates.h"

namespace platform {

// --- numbers -------------------------------------------------------------------------------

// Half away from zero. The product is nudged by a few units in the last place, so that a
// decimal written as 2.675 (held as 2.67499999...) rounds the way it reads.
double round(double n, int decimals) {
    // Infinite or NaN values, and more than 15 decimals either way, come back unchanged; a
    // negative count rounds to tens, hundreds and so on.
    if (!std::isfinite(n) || decimals > 15 || decimals < -15) return n;
    double p = std::pow(10.0, decimals);
    // Worked case: round(2.675, 2) multiplies to about 267.49999999999997; the factor 1 + 4ε lifts
    // it just past 267.5, std::round gives 268, and dividing yields 2.68. The nudge scales the
    // magnitude, so negative values round the same way away from zero.
    double r = std::round(n * p * (1 + 4 * DBL_EPSILON)) / p;
    // E.g. round(-0.004, 2) gives -0.0, which compares equal to 0 and is returned as plain 0.0.
    return r == 0 ? 0.0 : r;  // no "-0"
}

std::string str(double n, int width, int decimals) {
    // A width below 1 gives an empty text, never asterisks.
    if (width < 1) return "";
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    double r = round(n, decimals);
    // Values that are not finite, or at least 1e20 in magnitude after rounding, fill the whole
    // width with '*'.
    if (!std::isfinite(r) || std::fabs(r) >= 1e20) return std::string(size_t(width), '*');
    char buf[64];  // below 1e20 with at most 15 decimals: 38 characters at most
    int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    // E.g. str(12345, 3, 0) formats five characters into a width of 3 and so gives "***"; a
    // fitting result is right-aligned, as str(3.14159, 6, 2) gives "  3.14".
    if (len > width) return std::string(size_t(width), '*');
    return std::string(size_t(width - len), ' ') + buf;
}

std::string str(const Settings& s, double n) {
    // Whole numbers take width 10 with no decimals. Others take 11 + d, which keeps 10 places for
    // the integer part beside the point: with s.decimals 2, 1.5 becomes str(1.5, 13, 2).
    if (std::isfinite(n) && n == std::trunc(n)) return str(n, 10, 0);
    int d = s.decimals > 0 ? s.decimals : 0;
    return str(n, d > 0 ? 11 + d : 10, d);
}

double val(std::string_view t) {
    // Only spaces are skipped; a leading tab stops the scan, and the result is then 0.
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::string num;
    // One sign at most; after it only digits and a single point are collected.
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        // A second point falls through to the range test, which breaks, so "12.3.4" reads as 12.3;
        // an exponent such as "1e3" stops at the 'e' and gives 1.
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            break;
        num += c;
    }
    // Text with no digits collects "", "-" or ".", which strtod turns into 0.
    return std::strtod(num.c_str(), nullptr);
}

double mod(double a, double b) {
    double r = std::fmod(a, b);
    // The remainder takes the sign of the divisor: mod(-7, 3) is fmod's -1 plus 3, which is 2, and
    // mod(7, -3) is -2.
    return r != 0 && (r < 0) != (b < 0) ? r + b : r;
}

// --- parts of texts ------------------------------------------------------------------------

std::string substr(std::string_view s, long start) { return substr(s, start, long(s.size()) + 1); }

// Start is 1-based; a negative start counts from the end, so substr("hello", -2, 9) starts at 4
// and gives "lo". A start of 0 acts as 1, and the length is clipped to what remains.
std::string substr(std::string_view s, long start, long len) {
    long size = long(s.size());
    if (start < 0) start = size + start + 1;
    if (start < 1) start = 1;
    if (start > size || len <= 0) return "";
    return std::string(s.substr(size_t(start - 1), size_t(std::min(len, size - start + 1))));
}

std::string left(std::string_view s, long n) {
    // An n beyond the text returns the whole text, because string_view::substr clamps the count.
    return n <= 0 ? "" : std::string(s.substr(0, size_t(n)));
}

std::string right(std::string_view s, long n) {
    if (n <= 0) return "";
    return size_t(n) >= s.size() ? std::string(s) : std::string(s.substr(s.size() - size_t(n)));
}

// at and rat return the 1-based position of the first or last match, and 0 for no match or an
// empty needle.
long at(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    size_t p = hay.find(needle);
    return p == std::string_view::npos ? 0 : long(p) + 1;
}

long rat(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    size_t p = hay.rfind(needle);
    return p == std::string_view::npos ? 0 : long(p) + 1;
}

// --- case and blanks -----------------------------------------------------------------------

namespace {
// ORDER: the lower-case umlauts and their capitals, pair by pair (ä Ä, ö Ö, ü Ü).
const unsigned char kLowerUml[] = {0x84, 0x94, 0x81};
const unsigned char kUpperUml[] = {0x8E, 0x99, 0x9A};
// mapCase pairs the two tables by the same index, so a byte added to one side only stops the
// build.
static_assert(sizeof kLowerUml == sizeof kUpperUml);

// ASCII letters shift by arithmetic; any other byte is looked up among the umlaut pairs, and a
// byte found in neither is returned unchanged.
char mapCase(unsigned char c, bool toUpper) {
    if (toUpper && c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    if (!toUpper && c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    const unsigned char* from = toUpper ? kLowerUml : kUpperUml;
    const unsigned char* to = toUpper ? kUpperUml : kLowerUml;
    for (size_t k = 0; k < sizeof kLowerUml; ++k)
        if (c == from[k]) return char(to[k]);
    return char(c);
}

std::string mapText(std::string_view s, bool toUpper) {
    std::string out(s);
    for (char& c : out) c = mapCase((unsigned char)c, toUpper);
    return out;
}
}  // namespace

std::string upper(std::string_view s) { return mapText(s, true); }
std::string lower(std::string_view s) { return mapText(s, false); }

std::string trim(std::string_view s) {
    // Only trailing spaces are cut, not tabs; a text of spaces alone becomes "".
    size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? "" : std::string(s.substr(0, end + 1));
}

std::string ltrim(std::string_view s) {
    size_t start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? "" : std::string(s.substr(start));
}

std::string alltrim(std::string_view s) { return ltrim(trim(s)); }

// --- building texts ------------------------------------------------------------------------

std::string space(long n) { return n <= 0 ? "" : std::string(size_t(n), ' '); }

std::string replicate(std::string_view s, long n) {
    std::string out;
    if (n <= 0 || s.empty()) return out;
    out.reserve(s.size() * size_t(n));
    for (long k = 0; k < n; ++k) out += s;
    return out;
}

std::string chr(double code) {
    // The negated test also rejects NaN; a fraction is cut off by the cast, so 65.7 gives the byte
    // 65.
    if (!(code >= 0 && code < 256)) return "";
    return std::string(1, char((unsigned char)code));
}

int asc(std::string_view s) { return s.empty() ? 0 : (unsigned char)s[0]; }

std::string padr(std::string_view s, long n, char fill) {
    if (n <= 0) return "";
    // padr, padl and padc first keep the leftmost n characters, then fill; padc gives the odd
    // extra fill to the right, so padc("ab", 5, '*') is "*ab**".
    std::string out(s.substr(0, size_t(n)));
    out.append(size_t(n) - out.size(), fill);
    return out;
}

std::string padl(std::string_view s, long n, char fill) {
    if (n <= 0) return "";
    std::string out(s.substr(0, size_t(n)));
    return std::string(size_t(n) - out.size(), fill) + out;
}

std::string padc(std::string_view s, long n, char fill) {
    if (n <= 0) return "";
    std::string out(s.substr(0, size_t(n)));
    size_t gap = size_t(n) - out.size();
    return std::string(gap / 2, fill) + out + std::string(gap - gap / 2, fill);
}

// --- values --------------------------------------------------------------------------------

bool empty(const Value& v) {
    switch (v.type()) {
        case Type::Nil:
            return true;
        case Type::Logical:
            return !v.logical();
        case Type::Number:
            return v.number() == 0;
        case Type::Character:
            // A character value counts as empty when it holds only blanks, tabs, CR or LF, the
            // empty string included.
            return v.str().find_first_not_of(" \t\r\n") == std::string::npos;
        case Type::Date:
            return v.date().day == 0;
        case Type::Array:
            return v.arr().empty();
    }
    return true;
}

std::string asText(const Settings& s, const Value& v) {
    switch (v.type()) {
        case Type::Number:
            // Numbers use the same widths as str(s, n) with the leading blanks removed: 5 becomes
            // "5".
            return ltrim(str(s, v.number()));
        case Type::Character:
            return v.str();
        case Type::Date:
            return dtoc(s, v.date());
        case Type::Logical:
            return v.logical() ? "T" : "F";
        default:
            return "";
    }
}

namespace {

struct Picture {
    bool upper = false;      // "@!"
    bool zeroBlank = false;  // "@Z"
    // A view into the picture passed to parsePicture; it is valid only while that text lives.
    std::string_view tmpl;
};

// "@fn template": the function letters run up to the first blank.
Picture parsePicture(std::string_view pic) {
    Picture p;
    if (pic.empty() || pic[0] != '@') {
        p.tmpl = pic;
        return p;
    }
    // "@!Z 999" yields the letters "!Z" and the template "999"; with no blank, as in "@!", the
    // template is empty.
    size_t blank = pic.find(' ');
    std::string_view fn = pic.substr(1, blank == std::string_view::npos ? pic.npos : blank - 1);
    p.upper = fn.find('!') != fn.npos;
    p.zeroBlank = fn.find_first_of("Zz") != fn.npos;
    p.tmpl = blank == std::string_view::npos ? std::string_view() : pic.substr(blank + 1);
    return p;
}

bool isDigitSlot(char c) { return c == '9' || c == '#'; }

// A number laid into a template: digit slots and the point take the formatted number from
// the right; other template characters stay in place.
std::string transformNumber(double n, std::string_view tmpl) {
    // Worked case: "9,999.99" has 6 slots, 2 of them after the point, so 1234.5 is formatted as
    // str(1234.5, 7, 2) = "1234.50" and laid in from the right, skipping the comma: "1,234.50".
    size_t slots = 0, decimals = 0, point = tmpl.find('.');
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (!isDigitSlot(tmpl[i])) continue;
        ++slots;
        if (point != tmpl.npos && i > point) ++decimals;
    }
    std::string num = str(n, int(slots + (point != tmpl.npos)), int(decimals));
    std::string out(tmpl);
    size_t k = num.size();
    for (size_t i = out.size(); i-- > 0 && k > 0;)
        if (isDigitSlot(out[i]) || i == point) out[i] = num[--k];
    return out;
}

std::string transformText(std::string_view s, std::string_view tmpl) {
    if (tmpl.empty()) return std::string(s);
    std::string out;
    size_t k = 0;
    for (char t : tmpl) {
        // Each slot takes the next character of the text, or a blank once the text has run out;
        // text beyond the last slot is dropped, so "ab" under "!X-X" gives "Ab- ".
        bool slot = t == '!' || t == '9' || t == '#' || t == 'X' || t == 'A' || t == 'N';
        if (!slot) {
            out += t;
            continue;
        }
        char c = k < s.size() ? s[k] : ' ';
        ++k;
        out += t == '!' ? upper(std::string_view(&c, 1))[0] : c;
    }
    return out;
}

}  // namespace

std::string transform(const Settings& s, const Value& v, std::string_view picture) {
    Picture p = parsePicture(picture);
    std::string out;
    if (v.isNumber()) {
        // @Z blanks a zero but keeps its width; non-character values other than numbers ignore the
        // template, and @! upper-cases the whole result.
        out = p.tmpl.empty() ? str(s, v.number()) : transformNumber(v.number(), p.tmpl);
        if (p.zeroBlank && v.number() == 0) out = space(long(out.size()));
    } else {
        out = transformText(asText(s, v), v.isChar() ? p.tmpl : std::string_view());
    }
    return p.upper ? upper(out) : out;
}

}  // namespace platform

// get_edit — pictures, field texts and the editing operations of one entry field.
//
// Dates are day numbers in the Julian day count (day 0 = the empty date); the field shows
// them in the date format of the settings, a two-digit year read in the epoch window
// [epoch, epoch + 99].
#include "platform/get_edit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::getedit {

namespace {

constexpr int kNumberWidth = 10;  // a number without picture: 10 places before the point

bool editable(char m) { return m == 'X' || m == '!' || m == '9' || m == 'D'; }
bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// --- day numbers ---------------------------------------------------------------------

long dayNumber(int y, int m, int d) {
    int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void civil(long jdn, int& y, int& m, int& d) {
    long a = jdn + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    long e = (4 * c + 3) / 1461, f = c - 1461 * e / 4, g = (5 * f + 2) / 153;
    d = int(f - (153 * g + 2) / 5 + 1);
    m = int(g + 3 - 12 * (g / 10));
    y = int(100 * b + e - 4800 + g / 10);
}

bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// --- pictures --------------------------------------------------------------------------

// Finds the run of `letter` (either case) in a date format; returns its start or -1.
int findRun(const std::string& fmt, char letter, int& len) {
    size_t at = fmt.find_first_of(std::string{letter, char(letter - 32)});
    len = 0;
    if (at == std::string::npos) return -1;
    while (at + len < fmt.size() && (fmt[at + len] | 0x20) == letter) ++len;
    return int(at);
}

std::optional<Picture> datePicture(const Settings& set) {
    std::string fmt = set.dateFormat;
    int dl, ml, yl;
    int ya = findRun(fmt, 'y', yl);
    if (ya >= 0 && set.century && yl == 2) fmt.insert(size_t(ya), "yy");
    Picture p;
    p.kind = Kind::Date;
    p.dayAt = findRun(fmt, 'd', dl);
    p.monthAt = findRun(fmt, 'm', ml);
    p.yearAt = findRun(fmt, 'y', p.yearLen);
    if (p.dayAt < 0 || p.monthAt < 0 || p.yearAt < 0 || dl != 2 || ml != 2) return std::nullopt;
    for (char c : fmt) {
        char lower = char(c | 0x20);
        p.mask += lower == 'd' || lower == 'm' || lower == 'y' ? 'D' : c;
    }
    return p;
}

Picture numberPicture(int width, int decimals) {
    Picture p;
    p.kind = Kind::Number;
    p.decimals = decimals;
    p.mask.assign(size_t(width), '9');
    return p;
}

bool allNines(std::string_view s) { return s.find_first_not_of('9') == std::string_view::npos; }

// --- texts of values -------------------------------------------------------------------

std::string formatNumber(const Picture& p, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", p.width(), p.decimals, v);
    std::string s = buf;
    return int(s.size()) > p.width() ? std::string(size_t(p.width()), '*') : s;
}

void putNumber(std::string& s, int at, int len, int n) {
    for (int i = len - 1; i >= 0; --i, n /= 10) s[size_t(at + i)] = char('0' + n % 10);
}

std::string formatDate(const Picture& p, long day) {
    std::string s;
    for (char m : p.mask) s += m == 'D' ? ' ' : m;
    if (day == 0) return s;
    int y, mo, d;
    civil(day, y, mo, d);
    putNumber(s, p.dayAt, 2, d);
    putNumber(s, p.monthAt, 2, mo);
    putNumber(s, p.yearAt, p.yearLen, p.yearLen == 2 ? y % 100 : y);
    return s;
}

// Reads `len` digits at `at`; -1 when a position is blank or no digit.
int readNumber(const std::string& s, int at, int len) {
    int n = 0;
    for (int i = 0; i < len; ++i) {
        auto c = std::uint8_t(s[size_t(at + i)]);
        if (!isDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The day number of a date text (0 when all blank); nullopt when no such date exists.
std::optional<long> parseDate(const Picture& p, const std::string& text, const Settings& set) {
    bool blank = true;
    for (int i = 0; i < p.width(); ++i)
        if (p.mask[size_t(i)] == 'D' && text[size_t(i)] != ' ') blank = false;
    if (blank) return 0L;
    int d = readNumber(text, p.dayAt, 2), m = readNumber(text, p.monthAt, 2);
    int y = readNumber(text, p.yearAt, p.yearLen);
    if (d < 0 || m < 0 || y < 0) return std::nullopt;
    if (p.yearLen == 2) {
        y += set.epoch / 100 * 100;
        if (y < set.epoch) y += 100;
    }
    if (!validDate(y, m, d)) return std::nullopt;
    return dayNumber(y, m, d);
}

double parseNumber(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

std::uint8_t upper850(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return std::uint8_t(c - 32);
    switch (c) {
        case 0x84: return 0x8E;  // ä -> Ä
        case 0x94: return 0x99;  // ö -> Ö
        case 0x81: return 0x9A;  // ü -> Ü
        default: return c;
    }
}

std::optional<Picture> compilePicture(std::string_view picture, const Value& v,
                                      const Settings& set) {
    if (v.isChar() && picture == "!") return Picture{Kind::Text, "!"};
    if (v.isNumber() && !picture.empty() && allNines(picture))
        return numberPicture(int(picture.size()), 0);
    if (!picture.empty()) return std::nullopt;
    if (v.isChar()) return Picture{Kind::Text, std::string(v.str().size(), 'X')};
    if (v.isNumber())
        return numberPicture(kNumberWidth + (set.decimals > 0 ? set.decimals + 1 : 0),
                             set.decimals);
    if (v.isDate()) return datePicture(set);
    return std::nullopt;
}

std::string format(const Picture& p, const Value& v) {
    switch (p.kind) {
        case Kind::Number: return formatNumber(p, v.isNumber() ? v.number() : 0);
        case Kind::Date: return formatDate(p, v.isDate() ? v.date().day : 0);
        case Kind::Text: break;
    }
    std::string s = v.isChar() ? v.str() : std::string();
    s.resize(size_t(p.width()), ' ');
    return s;
}

std::optional<Value> parse(const Picture& p, const std::string& text, const Settings& set) {
    switch (p.kind) {
        case Kind::Number: return std::optional<Value>(std::in_place, parseNumber(text));
        case Kind::Date: {
            std::optional<long> day = parseDate(p, text, set);
            if (!day) return std::nullopt;
            return std::optional<Value>(std::in_place, Date{*day});
        }
        case Kind::Text: break;
    }
    return std::optional<Value>(std::in_place, text);
}

// --- editing -----------------------------------------------------------------------------

namespace {

// The next editable position at or after i (width when none).
int nextEditable(const Picture& p, int i) {
    while (i < p.width() && !editable(p.mask[size_t(i)])) ++i;
    return i;
}

// The last editable position before i (-1 when none).
int prevEditable(const Picture& p, int i) {
    for (--i; i >= 0 && !editable(p.mask[size_t(i)]); --i) {
    }
    return i;
}

// Whether the mask at position i takes byte c; c may be changed (upper case).
bool accepts(const Picture& p, int i, std::uint8_t& c) {
    switch (p.mask[size_t(i)]) {
        case '!': c = upper850(c); return true;
        case '9': return isDigit(c) || c == '-' || c == ' ' || (c == '.' && p.decimals > 0);
        case 'D': return isDigit(c) || c == ' ';
        default: return true;
    }
}

// Moves the editable bytes from position i one place left (towards i) or right, keeping the
// literals in place; the freed position gets a blank.
void shift(const Picture& p, std::string& t, int i, bool toRight) {
    std::string run;
    for (int k = i; k < p.width(); ++k)
        if (editable(p.mask[size_t(k)])) run += t[size_t(k)];
    if (run.empty()) return;
    if (toRight) run = ' ' + run.substr(0, run.size() - 1);
    else run = run.substr(1) + ' ';
    size_t r = 0;
    for (int k = i; k < p.width(); ++k)
        if (editable(p.mask[size_t(k)])) t[size_t(k)] = run[r++];
}

}  // namespace

void Buffer::reset(const Picture& p, std::string t) {
    text = std::move(t);
    pos = nextEditable(p, 0);
    fresh = true;
}

bool Buffer::type(const Picture& p, std::uint8_t c, bool insert) {
    if (full(p) || !accepts(p, pos, c)) return false;
    if (fresh && p.kind == Kind::Number && pos == nextEditable(p, 0))
        text.assign(size_t(p.width()), ' ');
    if (insert) shift(p, text, pos, true);
    text[size_t(pos)] = char(c);
    fresh = false;
    pos = nextEditable(p, pos + 1);
    return true;
}

void Buffer::left(const Picture& p) {
    int i = prevEditable(p, std::min(pos, p.width()));
    if (i >= 0) pos = i;
}

void Buffer::right(const Picture& p) {
    int i = nextEditable(p, pos + 1);
    if (i < p.width()) pos = i;
}

void Buffer::home(const Picture& p) {
    int i = nextEditable(p, 0);
    if (i < p.width()) pos = i;
}

void Buffer::end(const Picture& p) {
    int i = prevEditable(p, p.width());
    if (i >= 0) pos = i;
}

void Buffer::backspace(const Picture& p) {
    int i = prevEditable(p, std::min(pos, p.width()));
    if (i < 0) return;
    pos = i;
    shift(p, text, pos, false);
    fresh = false;
}

void Buffer::del(const Picture& p) {
    if (full(p)) return;
    shift(p, text, pos, false);
    fresh = false;
}

}  // namespace platform::getedit

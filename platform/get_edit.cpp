// get_edit — pictures, field texts and the editing operations of one entry field.
//
// A date field shows its date as DTOC does and reads it back as CTOD does (the date format,
// the century display and the epoch of the settings); a number field shows its number as
// STR does and reads it back as VAL does.
#include "platform/get_edit.h"

#include <algorithm>

#include "platform/dates.h"
#include "platform/funcs.h"

namespace platform::getedit {

namespace {

constexpr int kNumberWidth = 10;  // a number without picture: 10 places before the point

bool editable(char m) { return m == 'X' || m == '!' || m == '9' || m == 'D' || m == 'L'; }
bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// --- pictures --------------------------------------------------------------------------

// A date field: the positions of digits in the date's text, in the settings' date format.
Picture datePicture(const Settings& set) {
    Picture p;
    p.kind = Kind::Date;
    for (char c : dtoc(set, dateFromYmd(2000, 1, 1))) p.mask += isDigit(std::uint8_t(c)) ? 'D' : c;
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

// A number's picture: a run of "9", optionally with one "." followed by more "9" (the places
// after the point). Nothing when the picture is none of these.
std::optional<Picture> numberPictureOf(std::string_view picture) {
    size_t point = picture.find('.');
    std::string_view whole = picture.substr(0, point);
    std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : picture.substr(point + 1);
    if (whole.empty() || !allNines(whole) || !allNines(decimals)) return std::nullopt;
    if (point != std::string_view::npos && decimals.empty()) return std::nullopt;
    return numberPicture(int(picture.size()), int(decimals.size()));
}

// --- texts of values -------------------------------------------------------------------

// The day number of a date text; nullopt when digits were typed that make no date.
std::optional<Date> parseDate(const std::string& text, const Settings& set) {
    Date d = ctod(set, text);
    bool typed =
        std::any_of(text.begin(), text.end(), [](char c) { return isDigit(std::uint8_t(c)); });
    if (d.day == 0 && typed) return std::nullopt;
    return d;
}

}  // namespace

std::uint8_t upperByte(std::uint8_t c) { return std::uint8_t(upper(std::string(1, char(c)))[0]); }

std::optional<Picture> compilePicture(std::string_view picture, const Value& v,
                                      const Settings& set) {
    if (v.isChar() && picture == "!") return Picture{Kind::Text, "!"};
    if (v.isNumber() && !picture.empty()) return numberPictureOf(picture);
    if (!picture.empty()) return std::nullopt;
    if (v.isChar()) return Picture{Kind::Text, std::string(v.str().size(), 'X')};
    if (v.isNumber())
        return numberPicture(kNumberWidth + (set.decimals > 0 ? set.decimals + 1 : 0),
                             set.decimals);
    if (v.isDate()) return datePicture(set);
    if (v.isLogical()) return Picture{Kind::Logical, "L"};
    return std::nullopt;
}

std::string format(const Picture& p, const Value& v, const Settings& set) {
    switch (p.kind) {
        case Kind::Number:
            return str(v.isNumber() ? v.number() : 0, p.width(), p.decimals);
        case Kind::Date:
            return dtoc(set, v.isDate() ? v.date() : Date{});
        case Kind::Logical:
            return v.isLogical() && v.logical() ? "T" : "F";
        case Kind::Text:
            break;
    }
    std::string s = v.isChar() ? v.str() : std::string();
    s.resize(size_t(p.width()), ' ');
    return s;
}

std::optional<Value> parse(const Picture& p, const std::string& text, const Settings& set) {
    switch (p.kind) {
        case Kind::Number:
            return std::optional<Value>(std::in_place, val(text));
        case Kind::Date: {
            std::optional<Date> d = parseDate(text, set);
            if (!d) return std::nullopt;
            return std::optional<Value>(std::in_place, *d);
        }
        case Kind::Logical:
            if (text.empty() || text[0] == ' ') return std::nullopt;
            return std::optional<Value>(
                std::in_place, std::string_view("TJY").find(text[0]) != std::string_view::npos);
        case Kind::Text:
            break;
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
        case '!':
            c = upperByte(c);
            return true;
        case '9':
            return isDigit(c) || c == '-' || c == ' ' || (c == '.' && p.decimals > 0);
        case 'D':
            return isDigit(c) || c == ' ';
        case 'L':
            c = upperByte(c);
            return std::string_view("TFJNY").find(char(c)) != std::string_view::npos;
        default:
            return true;
    }
}

// Moves the editable bytes from position i one place left (towards i) or right, keeping the
// literals in place; the freed position gets a blank.
void shift(const Picture& p, std::string& t, int i, bool toRight) {
    std::string run;
    for (int k = i; k < p.width(); ++k)
        if (editable(p.mask[size_t(k)])) run += t[size_t(k)];
    if (run.empty()) return;
    if (toRight)
        run = ' ' + run.substr(0, run.size() - 1);
    else
        run = run.substr(1) + ' ';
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

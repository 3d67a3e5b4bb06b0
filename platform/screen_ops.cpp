// screen_ops — positioned and console output, frames, regions, cursor and colours.
#include "platform/screen_ops.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/printer.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Date of a Julian day number in the format of setting 4 ("dd.mm.yy", "dd.mm.yyyy");
// the empty date gives the format with blanks for the digits.
std::string formatDate(long jdn, const std::string& format) {
    // Converts a Julian day number to a Gregorian day, month and year with integer arithmetic. For
    // example, 2451545 gives a = 2483589, b = 67, c = 36465, d = 99, e = 306 and m = 10, so day 1,
    // month 1, year 2000.
    long a = jdn + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461, e = c - 1461 * d / 4, m = (5 * e + 2) / 153;
    long day = e - (153 * m + 2) / 5 + 1, month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    std::string out = format;
    auto place = [&](std::string_view token, long value) {
        size_t at = out.find(token);
        if (at == std::string::npos) return;
        // Adding 10000 to the value modulo 10000 and dropping the first digit pads it to four
        // digits: month 3 becomes "0003", and a two-letter token keeps the last two, "03". Year
        // 2000 under "yy" becomes "00".
        std::string digits = std::to_string(std::labs(value) % 10000 + 10000).substr(1);
        // Day 0 is the empty date. Each token is then replaced by the same number of blanks, so
        // the result keeps the length of the format.
        out.replace(at, token.size(),
                    jdn == 0 ? std::string(token.size(), ' ') : digits.substr(4 - token.size()));
    };
    // "yyyy" is tried first, because searching for "yy" in a four-digit format would replace only
    // its first half. Each token is replaced only at its first occurrence.
    place(out.find("yyyy") != std::string::npos ? "yyyy" : "yy", year);
    place("mm", month);
    place("dd", day);
    return out;
}

std::string formatNumber(double n, int decimals) {
    char buf[64];
    // Whole values print with no decimals. Magnitudes of 1e15 or more count as not whole, so they
    // keep the decimals. With 2 decimals, 3.0 gives "         3" and 2.5 gives "      2.50". The
    // width of 10 is a minimum, so longer numbers are not cut.
    bool whole = n == std::floor(n) && std::fabs(n) < 1e15;
    std::snprintf(buf, sizeof buf, "%10.*f", whole ? 0 : decimals, n);
    return buf;
}

std::string formatValue(Runtime& rt, const Value& v) {
    switch (v.type()) {
        case Type::Character:
            return v.str();
        case Type::Number:
            return formatNumber(v.number(), rt.set.decimals);
        case Type::Logical:
            return v.logical() ? "T" : "F";
        case Type::Date:
            return formatDate(v.date().day, rt.set.dateFormat);
        default:
            return {};
    }
}

// Writes bytes at the cursor in one attribute; the cursor moves behind them.
void screenWrite(Runtime& rt, std::string_view bytes, Attr a) {
    Screen& s = rt.screen;
    s.put(s.row(), s.col(), bytes, a);
    s.setpos(s.row(), s.col() + int(bytes.size()));
}

void writeOut(Runtime& rt, std::string_view bytes, Attr a) {
    // The device setting decides the target. On the printer the attribute is unused.
    if (rt.set.deviceToPrinter)
        printerOut(rt, bytes);
    else
        screenWrite(rt, bytes, a);
}

// The next screen line for console output; below the last row the screen scrolls up.
void screenNewline(Runtime& rt) {
    Screen& s = rt.screen;
    int next = s.row() + 1;
    // Past the last row the whole screen moves up one line, and the cursor stays on row 24 at
    // column 0.
    if (next > Screen::Rows - 1) {
        s.scroll(0, 0, Screen::Rows - 1, Screen::Cols - 1, 1, s.colors().standard);
        next = Screen::Rows - 1;
    }
    s.setpos(next, 0);
}

}  // namespace

void devpos(Runtime& rt, int r, int c) {
    if (rt.set.deviceToPrinter)
        printerPos(rt, r, c);
    else
        rt.screen.setpos(r, c);
}

void devout(Runtime& rt, const Value& v) {
    writeOut(rt, formatValue(rt, v), rt.screen.colors().standard);
}

void devout(Runtime& rt, const Value& v, std::string_view color) {
    writeOut(rt, formatValue(rt, v), parseColorString(color).standard);
}

void setpos(Runtime& rt, int r, int c) { rt.screen.setpos(r, c); }

int row(Runtime& rt) { return rt.screen.row(); }

int col(Runtime& rt) { return rt.screen.col(); }

int maxrow(Runtime&) { return Screen::Rows - 1; }

int maxcol(Runtime&) { return Screen::Cols - 1; }

void scroll(Runtime& rt, int top, int left, int bottom, int right, int n) {
    rt.screen.scroll(top, left, bottom, right, n, rt.screen.colors().standard);
}

void dispbox(Runtime& rt, int top, int left, int bottom, int right, std::string_view frame,
             std::string_view color) {
    Screen& s = rt.screen;
    // An explicit colour string is parsed only for its standard part. It does not change the
    // current colour string.
    Attr a = color.empty() ? s.colors().standard : parseColorString(color).standard;
    // Only eight characters drive the border, and a shorter frame leaves the missing sides blank.
    // A ninth character is read straight from `frame` and fills the interior before the border is
    // drawn.
    std::string f(frame.substr(0, 9));
    f.resize(8, ' ');
    auto ch = [&](int i) { return static_cast<std::uint8_t>(f[size_t(i)]); };
    if (frame.size() > 8)
        s.fill(top + 1, left + 1, bottom - 1, right - 1, std::uint8_t(frame[8]), a);
    s.fill(top, left + 1, top, right - 1, ch(1), a);
    s.fill(bottom, left + 1, bottom, right - 1, ch(5), a);
    // The vertical sides span only the rows between the corners. When top and bottom are adjacent,
    // the clipped fill draws nothing.
    s.fill(top + 1, left, bottom - 1, left, ch(7), a);
    s.fill(top + 1, right, bottom - 1, right, ch(3), a);
    s.fill(top, left, top, left, ch(0), a);
    s.fill(top, right, top, right, ch(2), a);
    s.fill(bottom, right, bottom, right, ch(4), a);
    s.fill(bottom, left, bottom, left, ch(6), a);
    s.setpos(top + 1, left + 1);
}

void dispbox(Runtime& rt, int top, int left, int bottom, int right, int kind,
             std::string_view color) {
    // Any kind other than 2, including 0, draws the single frame.
    dispbox(rt, top, left, bottom, right, kind == 2 ? kFrameDouble : kFrameSingle, color);
}

std::string savescreen(Runtime& rt, int top, int left, int bottom, int right) {
    return rt.screen.save(top, left, bottom, right);
}

void restscreen(Runtime& rt, int top, int left, int bottom, int right, std::string_view saved) {
    rt.screen.restore(top, left, bottom, right, saved);
}

int setcursor(Runtime& rt) { return rt.screen.cursor(); }

int setcursor(Runtime& rt, int shape) { return rt.screen.setcursor(shape); }

std::string setcolor(Runtime& rt) { return rt.screen.colorString(); }

std::string setcolor(Runtime& rt, std::string_view colorText) {
    return rt.screen.setcolor(colorText);
}

// The number's value is ignored. An empty string resets the parsed colours to the ColorSet
// defaults and returns the previous string.
std::string setcolor(Runtime& rt, int) { return rt.screen.setcolor(""); }

bool iscolor(Runtime& rt) { return rt.terminal().isColor(); }

void qout6(Runtime& rt, std::string_view text) {
    // Console and printer are independent, so both, one or neither may receive the line.
    if (rt.set.console) screenNewline(rt), screenWrite(rt, text, rt.screen.colors().standard);
    if (rt.set.printer) printerNewline(rt), printerOut(rt, text);
}

void qqout6(Runtime& rt, std::string_view text) {
    if (rt.set.console) screenWrite(rt, text, rt.screen.colors().standard);
    if (rt.set.printer) printerOut(rt, text);
}

// The prompt follows the console and printer settings like any qout6 line.
int wait_(Runtime& rt) {
    qout6(rt, "Weiter mit beliebiger Taste...");
    return waitKey(rt);
}

}  // namespace platform

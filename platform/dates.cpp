// dates — Julian day numbers, DTOC/CTOD under the settings, and the clock functions.
#include "platform/dates.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/runtime.h"

namespace platform {

// Fliegel and Van Flandern's integer formulas for the Gregorian calendar.
static long julian(long y, long m, long d) {
    // Jan and Feb give a = -1 (for example (1 - 14) / 12 truncates to -1), so they count as months
    // 13 and 14 of the year before and the leap day falls at that year's end; every other month
    // gives 0.
    long a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 -
           (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
}

// Day numbers outside these bounds count as no date, so day 0 makes ymdOf return the zero Ymd.
static const long kFirstDay = julian(1, 1, 1);
static const long kLastDay = julian(9999, 12, 31);

static bool inRange(long day) { return day >= kFirstDay && day <= kLastDay; }

static int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

Date dateFromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return Date{};
    if (day < 1 || day > daysInMonth(year, month)) return Date{};
    return Date{julian(year, month, day)};
}

Ymd ymdOf(Date d) {
    if (!inRange(d.day)) return {};
    // Inverse of julian by the same integer formulas; for example day 2451545 gives 2000-01-01.
    long l = d.day + 68569;
    long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    long j = 80 * l / 2447;
    int day = int(l - 2447 * j / 80);
    l = j / 11;
    return {int(100 * (n - 49) + i + l), int(j + 2 - 12 * l), day};
}

// For epoch 1950: yy 49 gives 1949, which is below the epoch, so 2049; yy 50 stays 1950.
int expandYear(int yy, int epoch) {
    int y = epoch / 100 * 100 + yy;
    return y < epoch ? y + 100 : y;
}

Date dateAdd(Date d, double days) {
    // Bounding |days| by kLastDay keeps the long conversion from overflowing. floor moves -0.5
    // back one whole day.
    if (d.day == 0 || !std::isfinite(days) || std::fabs(days) > double(kLastDay)) return Date{};
    long day = d.day + long(std::floor(days));
    return inRange(day) ? Date{day} : Date{};
}

// Writes `value` as `width` digits with leading zeros, or blanks for the empty date.
static void putDigits(std::string& out, int value, int width, bool blank) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += blank ? std::string(size_t(width), ' ') : std::string(buf);
}

// The format is walked letter by letter: a run of d, m or y is one part of the date, any
// other character is copied. The year's run stands for 4 digits with the century on, else 2.
std::string dtoc(const Settings& s, Date d) {
    Ymd ymd = ymdOf(d);
    // Both an empty date and an out-of-range date print as blanks of the same width.
    bool blank = ymd.year == 0;
    const std::string& f = s.dateFormat;
    std::string out;
    for (size_t i = 0; i < f.size();) {
        char c = char(std::tolower((unsigned char)f[i]));
        size_t run = 1;
        while (i + run < f.size() && std::tolower((unsigned char)f[i + run]) == c) ++run;
        if (c == 'd')
            putDigits(out, ymd.day, 2, blank);
        else if (c == 'm')
            putDigits(out, ymd.month, 2, blank);
        else if (c == 'y' && s.century)
            putDigits(out, ymd.year, 4, blank);
        else if (c == 'y')
            putDigits(out, ymd.year % 100, 2, blank);
        else
            out.append(run, f[i]);
        i += run;
    }
    return out;
}

// The order of day, month and year in the format, as the letters 'd', 'm', 'y'.
static std::string partOrder(const std::string& format) {
    std::string order;
    for (char ch : format) {
        char c = char(std::tolower((unsigned char)ch));
        // Only the first occurrence of each letter counts. A format without all three letters
        // falls back to "dmy".
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos) order += c;
    }
    return order.size() == 3 ? order : "dmy";
}

Date ctod(const Settings& s, std::string_view text) {
    std::string order = partOrder(s.dateFormat);
    int d = 0, m = 0, y = 0;
    size_t yearDigits = 0, i = 0;
    for (char part : order) {
        while (i < text.size() && !std::isdigit((unsigned char)text[i])) ++i;
        size_t start = i;
        int n = 0;
        // A part takes at most 5 digits. Any further digits are read as the next part.
        while (i < text.size() && std::isdigit((unsigned char)text[i]) && i - start < 5)
            n = n * 10 + (text[i++] - '0');
        // A missing part, as in "12.05", gives the empty date.
        if (i == start) return Date{};
        (part == 'd' ? d : part == 'm' ? m : y) = n;
        if (part == 'y') yearDigits = i - start;
    }
    // A four-digit "0099" is kept as year 99. Only one or two digits go through the epoch.
    if (yearDigits <= 2) y = expandYear(y, s.epoch);
    // dateFromYmd rejects impossible days, so "31.02.99" gives the empty date.
    return dateFromYmd(y, m, d);
}

std::string dtos(Date d) {
    Ymd ymd = ymdOf(d);
    if (ymd.year == 0) return std::string(8, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
    return buf;
}

std::string dtoc(Runtime& rt, Date d) { return dtoc(rt.set, d); }
Date ctod(Runtime& rt, std::string_view text) { return ctod(rt.set, text); }

int day(Date d) { return ymdOf(d).day; }
int month(Date d) { return ymdOf(d).month; }
int year(Date d) { return ymdOf(d).year; }

Date date(Runtime& rt) {
    CivilTime t = rt.clock().now();
    return dateFromYmd(t.year, t.month, t.day);
}

std::string time(Runtime& rt) {
    // Fractions of a second are dropped; the modulo steps split the seconds into hours, minutes
    // and seconds.
    int s = int(rt.clock().now().secondsOfDay);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

// Keeps the fraction: seconds since midnight, starting again at 0 each day.
double seconds(Runtime& rt) { return rt.clock().now().secondsOfDay; }

}  // namespace platform

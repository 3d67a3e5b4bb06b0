// dates — day numbers, the date display format and the reading of typed dates.
//
// Owns: the conversion between calendar dates and day numbers, DTOC/CTOD/DTOS under the
// settings (date format, century display, epoch), DAY/MONTH/YEAR, date arithmetic, and
// DATE/TIME/SECONDS read from the injected clock.
// Does not own: the Date value itself (value), settings storage (settings), the clock
// (clock). Calls below: platform runtime.
//
// Day numbers are Julian day numbers (1 January 2000 = 2451545), so a memory file stores a
// date as the same number. Day 0 is the empty date. Valid calendar dates run from the year 1
// to 9999 of the Gregorian calendar; anything outside that is the empty date.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"
#include "platform/value.h"

namespace platform {

class Runtime;

struct Ymd {
    int year = 0, month = 0, day = 0;  // all 0 for the empty date
};

// --- day numbers -----------------------------------------------------------------------
// The day number of a calendar date, or the empty date when the date does not exist.
Date dateFromYmd(int year, int month, int day);
// The calendar date of a day number; {0, 0, 0} for the empty date or one out of range.
Ymd ymdOf(Date d);
// A two-digit year read under the epoch rule: the year in epoch .. epoch + 99 that ends in
// `yy` (epoch 1951: 51 -> 1951, 49 -> 2049).
int expandYear(int yy, int epoch);

// --- arithmetic --------------------------------------------------------------------------
// date + n days (n is rounded down to whole days). The empty date stays empty; a result
// outside the calendar range is the empty date.
Date dateAdd(Date d, double days);
// date - date in days.
inline double dateDiff(Date a, Date b) { return double(a.day - b.day); }

// --- text forms --------------------------------------------------------------------------
// DTOC: the date in the settings' format; the year has 4 digits with the century display
// on, else 2. The empty date shows blanks in place of the digits ("  .  .  ").
std::string dtoc(const Settings& s, Date d);
std::string dtoc(Runtime& rt, Date d);
// CTOD: reads day, month and year (in the order of the format) as the first three runs of
// digits; a year of one or two digits goes through the epoch rule, a longer one is taken as
// written. Blank, incomplete or impossible dates give the empty date.
Date ctod(const Settings& s, std::string_view text);
Date ctod(Runtime& rt, std::string_view text);
// DTOS: "yyyymmdd", eight blanks for the empty date.
std::string dtos(Date d);

// --- parts -------------------------------------------------------------------------------
int day(Date d);    // DAY: 1..31, 0 for the empty date
int month(Date d);  // MONTH: 1..12, 0 for the empty date
int year(Date d);   // YEAR: 0 for the empty date

// --- clock -------------------------------------------------------------------------------
Date date(Runtime& rt);         // DATE: today
std::string time(Runtime& rt);  // TIME: "hh:mm:ss"
double seconds(Runtime& rt);    // SECONDS: seconds since midnight, with the fraction

}  // namespace platform

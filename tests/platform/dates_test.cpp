// Tests of dates: day numbers, DTOC/CTOD under the settings, the epoch rule, arithmetic.
#include "platform/dates.h"

#include <gtest/gtest.h>

#include "tests/support/quiet_runtime.h"

using namespace platform;

namespace {

// The century flag and the format's year width are set together. The epoch is the first year that
// two-digit years expand into.
Settings german(bool century, int epoch) {
    Settings s;
    s.dateFormat = century ? "dd.mm.yyyy" : "dd.mm.yy";
    s.century = century;
    s.epoch = epoch;
    return s;
}

// Day 0 marks an invalid date. Feb 29 fails in 2023 and in 1900, a century year not divisible by
// 400. Month 13, April 31 and years outside 1 to 9999 also fail. Valid dates must convert back
// exactly.
TEST(Dates, JulianDayNumbers) {
    struct Case {
        const char* name;
        int y, m, d;
        long day;  // 0 = not a date
    } cases[] = {
        {"jdn.1", 2000, 1, 1, 2451545},  {"jdn.2", 1970, 1, 1, 2440588},
        {"jdn.3", 1, 1, 1, 1721426},     {"jdn.4", 9999, 12, 31, 5373484},
        {"jdn.5", 2024, 2, 29, 2460370}, {"jdn.6", 2023, 2, 29, 0},
        {"jdn.7", 1900, 2, 29, 0},       {"jdn.8", 2000, 2, 29, 2451604},
        {"jdn.9", 2000, 13, 1, 0},       {"jdn.10", 2000, 4, 31, 0},
        {"jdn.11", 0, 1, 1, 0},          {"jdn.12", 10000, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Date d = dateFromYmd(c.y, c.m, c.d);
        EXPECT_EQ(d.day, c.day) << c.y << "-" << c.m << "-" << c.d;
        if (c.day == 0) continue;
        Ymd back = ymdOf(d);
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
}

TEST(Dates, EveryDayOfSomeYearsRoundTrips) {
    for (int y : {1, 1582, 1900, 1999, 2000, 2100, 9999}) {
        // Starting one below Jan 1, every valid day of the year must be exactly one more than the
        // day before, so month ends leave no gap or repeat. Invalid combinations such as Feb 30
        // are skipped.
        long prev = dateFromYmd(y, 1, 1).day - 1;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                Date date = dateFromYmd(y, m, d);
                if (date.day == 0) continue;
                EXPECT_EQ(date.day, prev + 1) << y << "-" << m << "-" << d;
                prev = date.day;
                Ymd back = ymdOf(date);
                EXPECT_TRUE(back.year == y && back.month == m && back.day == d);
            }
    }
}

// Century on widens the year to four digits whatever the format says ("dtoc.2"). An empty date
// keeps only the separators, and its width follows the century flag. Year 812 is padded to "0812".
TEST(Dates, DtocUnderCenturyAndFormat) {
    struct Case {
        const char* name;
        const char* format;
        bool century;
        int y, m, d;  // 0,0,0 = empty date
        const char* text;
    } cases[] = {
        {"dtoc.1", "dd.mm.yy", false, 2061, 3, 5, "05.03.61"},
        {"dtoc.2", "dd.mm.yy", true, 2061, 3, 5, "05.03.2061"},
        {"dtoc.3", "dd.mm.yyyy", true, 1999, 12, 31, "31.12.1999"},
        {"dtoc.4", "dd.mm.yy", false, 0, 0, 0, "  .  .  "},
        {"dtoc.5", "dd.mm.yy", true, 0, 0, 0, "  .  .    "},
        {"dtoc.6", "mm/dd/yy", false, 2000, 1, 31, "01/31/00"},
        {"dtoc.7", "yyyy-mm-dd", true, 812, 7, 4, "0812-07-04"},
    };
    for (const auto& c : cases) {
        Settings s = german(c.century, 1951);
        s.dateFormat = c.format;
        Date d = c.y ? dateFromYmd(c.y, c.m, c.d) : Date{};
        EXPECT_EQ(dtoc(s, d), c.text) << c.name;
    }
}

// Digit runs are read in format order. A two-digit year lands in epoch to epoch+99: 50 becomes
// 2050 and 51 becomes 1951 at epoch 1951. A four-digit year is taken as written, even with century
// off. Impossible fields or a missing run give an empty date.
TEST(Dates, CtodReadsDigitRunsAndTheEpochRule) {
    struct Case {
        const char* name;
        bool century;
        int epoch;
        const char* text;
        int y, m, d;  // 0 = empty date
    } cases[] = {
        {"ctod.1", false, 1951, "01.01.60", 1960, 1, 1},
        {"ctod.2", false, 1951, "31.12.50", 2050, 12, 31},
        {"ctod.3", false, 1951, "29.02.96", 1996, 2, 29},
        {"ctod.4", false, 1951, "49", 0, 0, 0},
        {"ctod.5", false, 1951, "01.01.49", 2049, 1, 1},
        {"ctod.6", false, 1951, "01.01.51", 1951, 1, 1},
        {"ctod.7", false, 1900, "01.01.49", 1949, 1, 1},
        {"ctod.8", false, 1951, "5.3.2061", 2061, 3, 5},
        {"ctod.9", false, 1951, "0.0.100", 0, 0, 0},
        {"ctod.10", false, 1951, "  .  .  ", 0, 0, 0},
        {"ctod.11", false, 1951, "", 0, 0, 0},
        {"ctod.12", false, 1951, "31.04.20", 0, 0, 0},
        {"ctod.13", false, 1951, "29.02.23", 0, 0, 0},
        {"ctod.14", true, 1951, "24.12.1999", 1999, 12, 24},
        {"ctod.15", false, 1951, "1.1.5", 2005, 1, 1},
        {"ctod.16", false, 1951, "99999999.1.1", 0, 0, 0},
        {"ctod.17", false, 1951, "xx.yy.zz", 0, 0, 0},
        {"ctod.18", false, 1951, "13.13.13", 0, 0, 0},
    };
    for (const auto& c : cases) {
        Date want = c.y ? dateFromYmd(c.y, c.m, c.d) : Date{};
        EXPECT_EQ(ctod(german(c.century, c.epoch), c.text).day, want.day)
            << c.name << ": \"" << c.text << "\"";
    }
}

// Each result is the year from epoch to epoch+99 that ends in yy. For 5 at epoch 2010, 2005 is too
// early, so 2105.
TEST(Dates, EpochExpandsTwoDigitYears) {
    struct Case {
        int yy, epoch, year;
    } cases[] = {{49, 1951, 2049}, {51, 1951, 1951}, {0, 1951, 2000}, {50, 1951, 2050},
                 {99, 1951, 1999}, {49, 1900, 1949}, {0, 1900, 1900}, {5, 2010, 2105}};
    for (const auto& c : cases)
        EXPECT_EQ(expandYear(c.yy, c.epoch), c.year) << "epoch." << c.yy << "/" << c.epoch;
}

TEST(Dates, ArithmeticPartsAndDtos) {
    Date d = dateFromYmd(2024, 2, 28);
    EXPECT_EQ(dtos(dateAdd(d, 1)), "20240229");
    EXPECT_EQ(dtos(dateAdd(d, 2)), "20240301");
    // Going back 59 days from 2024-02-28 passes 28 days of February and 31 of January, landing on
    // 2023-12-31. Adding to an empty date, going past 9999-12-31 or adding a huge offset gives the
    // empty date.
    EXPECT_EQ(dtos(dateAdd(d, -59)), "20231231");
    EXPECT_EQ(dateDiff(dateFromYmd(2025, 1, 1), dateFromYmd(2024, 1, 1)), 366);
    EXPECT_EQ(dateAdd(Date{}, 5).day, 0);
    EXPECT_EQ(dateAdd(dateFromYmd(9999, 12, 31), 1).day, 0);
    EXPECT_EQ(dateAdd(d, 1e300).day, 0);
    EXPECT_EQ(dtos(Date{}), "        ");
    EXPECT_EQ(day(d), 28);
    EXPECT_EQ(month(d), 2);
    EXPECT_EQ(year(d), 2024);
    EXPECT_EQ(day(Date{}) + month(Date{}) + year(Date{}), 0);
}

TEST(Dates, ClockFunctionsReadTheInjectedClock) {
    support::QuietRuntime rt;
    // 13·3600 + 4·60 + 5.25 = 47045.25 seconds. time shows only whole seconds.
    rt.fixedClock()->set({2061, 3, 5, 13 * 3600 + 4 * 60 + 5.25});
    EXPECT_EQ(date(rt), dateFromYmd(2061, 3, 5));
    EXPECT_EQ(time(rt), "13:04:05");
    EXPECT_DOUBLE_EQ(seconds(rt), 47045.25);
    rt.set.century = true;
    rt.set.dateFormat = "dd.mm.yyyy";
    EXPECT_EQ(dtoc(rt, date(rt)), "05.03.2061");
}

}  // namespace

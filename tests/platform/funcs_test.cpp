// Tests of the text and number functions as C++ code calls them (the expression tests
// cover the same functions through the function table).
#include "platform/funcs.h"

#include <gtest/gtest.h>

#include "platform/dates.h"

using namespace platform;

namespace {

TEST(Funcs, StrWidthsDecimalsAndOverflow) {
    struct Case {
        const char* name;
        double n;
        int width, decimals;
        std::string want;
    } cases[] = {
        {"str.1", 5, 2, 0, " 5"},          {"str.2", 2061, 4, 0, "2061"},
        {"str.3", 3, 1, 0, "3"},           {"str.4", 12, 1, 0, "*"},
        {"str.5", 5, 10, 2, "      5.00"}, {"str.6", -0.004, 6, 2, "  0.00"},
        {"str.7", 2.675, 6, 2, "  2.68"},  {"str.8", -2.5, 3, 0, " -3"},
        {"str.9", 1e300, 5, 0, "*****"},   {"str.10", 0.5, 1, 0, "1"},
        {"str.11", 7, 0, 0, ""},           {"str.12", 1, 40, 0, std::string(39, ' ') + "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(c.n, c.width, c.decimals), c.want) << c.name << ": " << c.n;
}

// Without a width, str fills ten places before the point and takes the places after it from the
// decimals setting. With 0, 2.5 rounds to a ten-place "3". With 2 it gets ".50" after the same ten
// places.
TEST(Funcs, StrDefaultFollowsTheDecimalsSetting) {
    Settings s;
    s.decimals = 0;
    EXPECT_EQ(str(s, 5), "         5");
    EXPECT_EQ(str(s, 2.5), "         3");
    s.decimals = 2;
    EXPECT_EQ(str(s, 2.5), "         2.50");
    EXPECT_EQ(str(s, -1), "        -1");
}

// substr counts from 1, so start 6 of "abcdef" is "f". A start of 0 or below reads from the first
// character, and a negative length, count or width gives empty text rather than an error. chr
// drops the fraction, so 255.9 is byte 255.
TEST(Funcs, TextParts) {
    EXPECT_EQ(substr("abcdef", 0, 2), "ab");
    EXPECT_EQ(substr("abcdef", 6), "f");
    EXPECT_EQ(substr("abcdef", 7), "");
    EXPECT_EQ(substr("abcdef", -10, 2), "ab");
    EXPECT_EQ(substr("abcdef", 2, -1), "");
    EXPECT_EQ(left("abc", 10), "abc");
    EXPECT_EQ(right("abc", 0), "");
    EXPECT_EQ(ltrim(trim(str(5, 2))), "5");
    EXPECT_EQ(alltrim("   "), "");
    EXPECT_EQ(replicate("", 1000000), "");
    EXPECT_EQ(space(-3), "");
    EXPECT_EQ(chr(255), "\xff");
    EXPECT_EQ(chr(255.9), "\xff");
    EXPECT_EQ(asc("\x9a"), 0x9A);
}

// mod takes the sign of the divisor, so 1 mod -3 is -2. Negative places make round work on
// hundreds, and val reads the leading number only, stopping at its second point.
TEST(Funcs, ModRoundAndVal) {
    EXPECT_DOUBLE_EQ(mod(250000000.5, 100000000), 50000000.5);
    EXPECT_DOUBLE_EQ(mod(1, -3), -2);
    EXPECT_DOUBLE_EQ(round(1234.5, -2), 1200);
    EXPECT_DOUBLE_EQ(round(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(val("+7.5.5"), 7.5);
    EXPECT_DOUBLE_EQ(val(".5"), 0.5);
    EXPECT_DOUBLE_EQ(val(""), 0);
}

TEST(Funcs, TransformAndPads) {
    Settings s;
    s.decimals = 2;
    struct Case {
        const char* name;
        Value v;
        const char* picture;
        const char* want;
    } cases[] = {
        {"pic.1", Value("j"), "!", "J"},
        {"pic.2", Value("abc"), "@!", "ABC"},
        {"pic.3", Value("ab"), "!!!!", "AB  "},
        {"pic.4", Value(42), "999", " 42"},
        {"pic.5", Value(-1.5), "99.99", "-1.50"},
        {"pic.6", Value(0), "@Z 99.99", "     "},
        {"pic.7", Value(3), "", "         3"},
        {"pic.8", Value(true), "", "T"},
        {"pic.9", Value(dateFromYmd(2024, 2, 29)), "", "29.02.24"},
        {"pic.10", Value("\x84rger"), "@!", "\x8eRGER"},
    };
    for (const auto& c : cases) EXPECT_EQ(transform(s, c.v, c.picture), c.want) << c.name;
    EXPECT_EQ(padc("abc", 2), "ab");
    EXPECT_EQ(padl("", 3, '.'), "...");
    EXPECT_EQ(asText(s, Value(12.5)), "12.50");
    EXPECT_TRUE(empty(Value(" \t\r\n")));
    EXPECT_FALSE(empty(Value(Date{2451545})));
}

}  // namespace

// Tests of the dynamic value: type letters, equality, shared arrays.
#include "platform/value.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Value, TypeLetters) {
    EXPECT_EQ(Value().typeLetter(), 'U');
    EXPECT_EQ(Value(true).typeLetter(), 'L');
    EXPECT_EQ(Value(1.5).typeLetter(), 'N');
    EXPECT_EQ(Value("x").typeLetter(), 'C');
    EXPECT_EQ(Value(Date{5}).typeLetter(), 'D');
    EXPECT_EQ(Value::array(2).typeLetter(), 'A');
}

TEST(Value, EqualityNeedsSameTypeAndArraysAreShared) {
    EXPECT_EQ(Value("ab"), Value(std::string("ab")));
    EXPECT_FALSE(Value(1) == Value(true));
    EXPECT_FALSE(Value("1") == Value(1));
    Value a = arrayOf({1, "x"});
    Value b = a;
    b.arr()[0] = Value(7);
    EXPECT_EQ(a.arr()[0], Value(7));
}

// Tests of the dynamic value: type letters, equality, shared arrays, accessors with a default.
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

// Each accessor with a default gives the content of its own type and the default for every
// other type.
TEST(Value, AccessorsWithADefault) {
    const Value others[] = {Value(),    Value(true),    Value(2.5),
                            Value("t"), Value(Date{5}), Value::array(1)};
    for (const Value& v : others) {
        SCOPED_TRACE(v.typeLetter());
        EXPECT_EQ(v.strOr(), v.isChar() ? "t" : "");
        EXPECT_EQ(v.strOr("???"), v.isChar() ? "t" : "???");
        EXPECT_EQ(v.numberOr(), v.isNumber() ? 2.5 : 0);
        EXPECT_EQ(v.numberOr(-1), v.isNumber() ? 2.5 : -1);
        EXPECT_EQ(v.logicalOr(), v.isLogical());
        EXPECT_EQ(v.logicalOr(true), true);
    }
    EXPECT_FALSE(Value(false).logicalOr(true));
}

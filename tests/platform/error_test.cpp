// Tests of the error hook: callback answers, retry and default, exceptions.
#include "platform/error.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

ErrorInfo sample(bool retry, bool dflt) {
    ErrorInfo e = makeError(eg::Io, 2, "open error", "udat.mem", {}, 2);
    e.canretry = retry;
    e.candefault = dflt;
    return e;
}

// With no callback installed, raise throws ErrorException carrying the error's fields; after this
// single raise, tries reads 1.
TEST(ErrorHook, NoCallbackThrowsWithTheErrorObject) {
    ErrorHook h;
    try {
        h.raise(sample(true, true));
        FAIL() << "raise returned";
    } catch (const ErrorException& x) {
        EXPECT_EQ(x.info().gencode, eg::Io);
        EXPECT_EQ(x.info().oscode, 2);
        EXPECT_EQ(x.info().filename, "udat.mem");
        EXPECT_EQ(x.info().tries, 1);
    }
}

TEST(ErrorHook, AnswersAreHonouredOnlyWhenTheErrorAllowsThem) {
    // Each row gives the callback's answer, what the error allows, and the outcome the row
    // expects.
    struct Case {
        Value answer;
        bool canretry, candefault;
        int expect;  // 0 retry, 1 default, 2 throws
    } cases[] = {
        {Value(true), true, true, 0},  {Value(true), false, true, 2},
        {Value(false), true, true, 1}, {Value(false), true, false, 2},
        {Value(0), false, true, 1},    {Value(), false, false, 2},
    };
    // A fresh hook for every row keeps skipped() counting only that row's raise.
    for (const auto& c : cases) {
        ErrorHook h;
        h.errorblock([&](ErrorInfo&) { return c.answer; });
        int got;
        try {
            // Only Retry maps to 0; any other returned Outcome counts as default, and a refused
            // answer surfaces as a throw.
            got = h.raise(sample(c.canretry, c.candefault)) == Outcome::Retry ? 0 : 1;
        } catch (const ErrorException&) {
            got = 2;
        }
        EXPECT_EQ(got, c.expect) << "retry " << c.canretry << " default " << c.candefault;
        // skipped() counts errors that ended in default: one when the row expects default, zero
        // after a retry or a throw.
        EXPECT_EQ(h.skipped(), c.expect == 1 ? 1 : 0) << "retry " << c.canretry;
    }
}

TEST(ErrorHook, ErrorblockReturnsTheReplacedCallbackAndQuitUnwinds) {
    ErrorHook h;
    // The first errorblock call returns an empty callback because none was installed before.
    EXPECT_FALSE(h.errorblock([](ErrorInfo&) { return Value(false); }));
    auto old = h.errorblock([](ErrorInfo&) -> Value { throw QuitException{1}; });
    ASSERT_TRUE(old);
    // A QuitException thrown by the callback leaves raise as it is, not wrapped in ErrorException.
    EXPECT_THROW(h.raise(sample(false, true)), QuitException);
    // Reinstalling the saved callback brings back the answer false, which becomes Default because
    // the error allows defaulting.
    h.errorblock(old);
    EXPECT_EQ(h.raise(sample(false, true)), Outcome::Default);
}

}  // namespace

// Tests of scramble: the random generator and zufall, encrypt and decrypt.
#include "frame/scramble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "platform/cp850.h"
#include "platform/runtime.h"

namespace {

using frame::decrypt;
using frame::encrypt;
using frame::kScrambleAddend;

// Fixture for the generator tests: each test gets a fresh runtime with a fixed clock and a program
// bound to it, so the generator starts unseeded and the seed is whatever the clock shows at the
// first draw.
struct Rng : ::testing::Test {
    platform::Runtime rt;
    frame::Program p{rt};
    // Sets the fourth field of the fixed clock, the seconds the first draw seeds from; the other
    // fields stay the same in every test.
    void atSeconds(double s) { rt.fixedClock()->set({2026, 1, 2, s}); }
};

// --- random ------------------------------------------------------------------------------

TEST_F(Rng, FirstCallSeedsFromTheClockAndCallsContinueOneSequence) {
    atSeconds(0);  // state 0 -> 1 -> 31415622
    // A false state means not yet seeded; the draw below is what reads the clock.
    EXPECT_FALSE(p.randomState);
    EXPECT_DOUBLE_EQ(frame::random(p, 1e8), 1);
    EXPECT_DOUBLE_EQ(frame::random(p, 1e8), 31415622);
    atSeconds(5000);  // the clock no longer matters once seeded
    // random(p, n) scales the state to n / 1e8, so with n = 1 the result is the next state
    // (31415622 * 31415621 + 1) mod 1e8 divided by 1e8. The product is below 2^53, so the double
    // arithmetic here is exact.
    EXPECT_DOUBLE_EQ(frame::random(p, 1), std::fmod(31415622.0 * 31415621 + 1, 1e8) / 1e8);
}

TEST_F(Rng, SeedKeepsTheFractionOfTheSeconds) {
    atSeconds(0.5);
    // The seed is 0.5, not 0: 0.5 * 31415621 + 1 = 15707811.5, so the fraction survives into the
    // first state.
    EXPECT_DOUBLE_EQ(frame::random(p, 1e8), std::fmod(0.5 * 31415621 + 1, 1e8));
}

TEST_F(Rng, RunsStartingAtOtherTimesDiffer) {
    // A second runtime and program, so the two generators share no state and differ only in their
    // clocks.
    platform::Runtime rt2;
    frame::Program p2{rt2};
    atSeconds(100);
    rt2.fixedClock()->set({2026, 1, 2, 101});
    EXPECT_NE(frame::random(p, 1), frame::random(p2, 1));
}

TEST_F(Rng, RandomStaysBelowN) {
    for (int i = 0; i < 10000; ++i) {
        double r = frame::random(p, 7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
    }
}

TEST_F(Rng, Random2intCoversOneToNPlusOne) {
    std::set<int> seen;
    // random2int(p, 4) gives five values, 1 to 5: one more than n. This is why zufall must reject
    // a draw above hi.
    for (int i = 0; i < 5000; ++i) seen.insert(frame::random2int(p, 4));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

// --- zufall ------------------------------------------------------------------------------

struct ZufallCase {
    const char* name;
    double lo, hi;
    // Compared as a set, so the test also fails if a draw falls outside the expected range.
    std::set<int> values;  // every value the draws must hit, and nothing else
};

TEST_F(Rng, ZufallRanges) {
    const ZufallCase cases[] = {
        {"ordinary bounds", 3, 6, {3, 4, 5, 6}},
        {"lo above hi draws from 1 to lo", 5, 3, {1, 2, 3, 4, 5}},
        {"equal bounds draw from 1 to lo", 7, 7, {1, 2, 3, 4, 5, 6, 7}},
        {"bounds 1 and 2", 1, 2, {1, 2}},
    };
    for (const ZufallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) seen.insert(frame::zufall(p, c.lo, c.hi));
        EXPECT_EQ(seen, c.values);
    }
}

TEST_F(Rng, ZufallBelowTwoGivesOneWithoutADraw) {
    // Every pair gives a range whose top is below 2, taken from hi or, when the bounds are equal,
    // from lo. So zufall answers 1 without touching the generator.
    const double bounds[][2] = {{1, 1}, {0, 0}, {-5, 1}, {1, 1.5}, {-3, -1}};
    for (auto& b : bounds) {
        SCOPED_TRACE(std::to_string(b[0]) + " " + std::to_string(b[1]));
        EXPECT_EQ(frame::zufall(p, b[0], b[1]), 1);
        // The state staying false proves zufall neither drew nor seeded from the clock.
        EXPECT_FALSE(p.randomState) << "no draw";
    }
}

// The state before s in the generator's sequence (the multiplier is invertible mod 10^8).
int64_t previousState(int64_t s) {
    const int64_t m = 100000000, a = 31415621;
    int64_t inv = 1;  // a^(phi(m) - 1) mod m, phi(10^8) = 4 * 10^7
    // Square-and-multiply over the bits of the exponent: b runs through a^(2^k) mod m. Every
    // product is below 10^16, so nothing overflows int64.
    for (int64_t e = 40000000 - 1, b = a; e > 0; e >>= 1, b = b * b % m)
        if (e & 1) inv = inv * b % m;
    // A state s follows prev as s = a * prev + 1 mod m, so prev = (s - 1) * inv mod m; adding m
    // keeps s = 0 from going negative.
    return ((s - 1 + m) % m) * inv % m;
}

TEST_F(Rng, ZufallNeverGivesHiPlusOne) {
    // The next state makes random2int(99999) give 100000; zufall must draw again.
    p.randomState = double(previousState(99999999));
    // A twin on the same runtime with a copied state replays p's sequence without affecting p.
    frame::Program twin{rt};
    twin.randomState = p.randomState;
    ASSERT_EQ(frame::random2int(twin, 99999), 100000);
    int second = frame::random2int(twin, 99999);
    // zufall throws away the draw of 100000 and returns the twin's second draw.
    EXPECT_EQ(frame::zufall(p, 1, 99999), second);
    // Equal states afterwards show that zufall drew exactly twice, no more.
    EXPECT_EQ(p.randomState, twin.randomState) << "exactly two draws";
}

// --- encrypt and decrypt -----------------------------------------------------------------

TEST(Scramble, RoundTripsWhenEveryCodeFits) {
    const std::string texts[] = {
        "",
        "Ist der Motor warm?",
        platform::cp850(u8"Maß über Größe: äöü ÄÖÜ"),  // ß (225) early enough
        std::string("a\r\nb\tc"),
        std::string(200 - kScrambleAddend, '7'),  // '7' + addend + 200 - addend = 255
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        // The count equals the length, so no position is padded and the lengths must match.
        std::string s = encrypt(t, int(t.size()));
        ASSERT_EQ(s.size(), t.size());
        if (!t.empty()) {
            // Each byte gets the addend plus its position added, so no non-empty text can come
            // back unchanged.
            EXPECT_NE(s, t);
        }
        EXPECT_EQ(decrypt(s, int(t.size())), t);
    }
}

TEST(Scramble, PositionCodes) {
    std::string s = encrypt("AB", 2);
    // Positions count from 1: the first byte gets the addend plus 1, the second the addend plus 2.
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 'A' + kScrambleAddend + 1);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 'B' + kScrambleAddend + 2);
}

TEST(Scramble, CountZeroGivesEmpty) {
    // A count of 0 gives an empty result whatever the text.
    EXPECT_EQ(encrypt("abc", 0), "");
    EXPECT_EQ(decrypt("abc", 0), "");
}

TEST(Scramble, CountDecidesTheLength) {
    std::string s = encrypt("abc", 5);
    ASSERT_EQ(s.size(), 5u);
    // Positions past the text's end are encoded as if they held code 0: position 4 gives the
    // addend plus 4.
    EXPECT_EQ(static_cast<unsigned char>(s[3]), kScrambleAddend + 4);  // from code 0
    EXPECT_EQ(static_cast<unsigned char>(s[4]), kScrambleAddend + 5);
    // Decrypting those positions gives NUL bytes, so the length is still the count.
    EXPECT_EQ(decrypt(s, 5), std::string("abc\0\0", 5));
    EXPECT_EQ(encrypt("abcdef", 2).size(), 2u) << "characters past the count are dropped";
}

TEST(Scramble, SumAbove255GivesNoCharacter) {
    // Byte 250 at position 2 would pass 255 and is dropped, which makes the result one byte
    // shorter.
    std::string t = "a" + std::string(1, char(0xFA)) + "b";  // 250 + addend + 2 > 255
    std::string s = encrypt(t, 3);
    ASSERT_EQ(s.size(), 2u);
    // The following byte still uses its own position, 3, so a dropped byte does not shift the
    // codes after it.
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 'b' + kScrambleAddend + 3);
}

TEST(Scramble, DecryptBelowZeroGivesABlank) {
    // A count larger than the scrambled text: the positions past its end fall below 0.
    EXPECT_EQ(decrypt(encrypt("abc", 3), 6), "abc   ");
    EXPECT_EQ(decrypt("", 4), "    ");
    // A text that was never scrambled: small codes fall below 0 too.
    std::string low = decrypt(std::string("\x01\x05Z", 3), 3);
    // The first two bytes fall below 0 and become blanks; 'Z' at position 3 decodes to itself
    // minus the addend and 3.
    EXPECT_EQ(low, std::string("  ") + char('Z' - kScrambleAddend - 3));
}

TEST(Scramble, DecryptGivesOneByteForEveryPosition) {
    // Every byte value is repeated at counts up to 300, so positions reach beyond 255. Unlike
    // encrypt, decrypt never drops a position.
    for (int c = 0; c < 256; ++c)
        for (int count : {1, 10, 300}) {
            std::string in(static_cast<size_t>(count), static_cast<char>(c));
            ASSERT_EQ(decrypt(in, count).size(), size_t(count)) << c << " " << count;
        }
}

}  // namespace

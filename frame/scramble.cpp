// scramble — the random generator and the text scrambler (see scramble.h).
//
// The generator: state := (state * 31415621 + 1) mod 10^8, on doubles, the first state being
// the seconds since midnight with their fraction. The products stay below 2^53, so the
// whole part of every state is exact.
#include "frame/scramble.h"

#include "platform/dates.h"
#include "platform/funcs.h"

namespace frame {

namespace {

constexpr double kMultiplier = 31415621;
constexpr double kModulus = 100000000;
constexpr long kMaxDraws = 100000;  // zufall gives up after the draw that passes this count

// The code of position i (1-based) of `s`; 0 past its end.
int codeAt(std::string_view s, int i) {
    return size_t(i) <= s.size() ? static_cast<unsigned char>(s[size_t(i) - 1]) : 0;
}

}  // namespace

double random(Program& p, double n) {
    if (!p.randomState) p.randomState = platform::seconds(p.rt);
    p.randomState = platform::mod(*p.randomState * kMultiplier + 1, kModulus);
    return n * (*p.randomState / kModulus);
}

int random2int(Program& p, double n) { return 1 + int(platform::round(random(p, n), 0)); }

int zufall(Program& p, double lo, double hi) {
    if (!(lo < hi)) hi = lo, lo = 1;
    if (hi < 2) return 1;
    for (long draws = 1;; ++draws) {
        int r = random2int(p, hi);
        if (r >= lo && r <= hi) return r;
        if (draws > kMaxDraws) return int(hi - lo);
    }
}

std::string encrypt(std::string_view p_string, int p_pass) {
    std::string l_temp;
    for (int f_x = 1; f_x <= p_pass; ++f_x)
        l_temp += platform::chr(codeAt(p_string, f_x) + kScrambleAddend + f_x);
    return l_temp;
}

// A difference below 0 arises only when the count is larger than the scrambled text or the
// text was scrambled with another addend. It gives a blank: a character of the code page
// that shows and prints as nothing and that trimming removes, so a too large count leaves
// trailing blanks instead of stray control bytes on the screen, the printer or in a memo.
std::string decrypt(std::string_view p_string, int p_pass) {
    std::string l_temp;
    for (int f_x = 1; f_x <= p_pass; ++f_x) {
        int c = codeAt(p_string, f_x) - kScrambleAddend - f_x;
        l_temp += c < 0 ? ' ' : char(c);
    }
    return l_temp;
}

}  // namespace frame

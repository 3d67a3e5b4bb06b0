// scramble — random numbers and the text scrambling of knowledge-base texts.
//
// Owns: the linear congruential generator `random` (its state lives in Program::randomState,
// seeded from the clock at the first call of a run), its whole-number front ends
// `random2int` and `zufall`, and the scrambler `encrypt` with its inverse `decrypt`.
// Does not own: which texts are scrambled or with which count (the knowledge-base record
// keeps the flag CRYPTED and the counts PSF, PSH, PSJ, PSN; the consultation passes them).
// Calls below: platform dates (SECONDS), funcs (MOD, ROUND, CHR).
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// --- random numbers --------------------------------------------------------------------
// `random`: a real number from 0 (inclusive) to n (exclusive); one sequence per run.
double random(Program& p, double n);
// `random2int`: 1 + random(n) rounded; a whole number from 1 to n + 1.
int random2int(Program& p, double n);
// `zufall`: a whole number from lo to hi (lo >= hi draws from 1 to lo; hi below 2 gives 1
// without a draw); after 100001 draws outside the bounds it gives up with hi - lo.
int zufall(Program& p, double lo, double hi);

// --- scrambling --------------------------------------------------------------------------
// The fixed addend of both directions: a base scrambled with another addend stays unreadable.
inline constexpr int kScrambleAddend = 7;
// `encrypt`: p_pass characters, position i (from 1) made from the code at i (0 past the end)
// plus the addend plus i; a sum above 255 gives no character at that position.
std::string encrypt(std::string_view p_string, int p_pass);
// `decrypt`: the inverse; a difference below 0 gives a blank (see scramble.cpp).
std::string decrypt(std::string_view p_string, int p_pass);

}  // namespace frame

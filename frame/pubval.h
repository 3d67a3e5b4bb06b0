// pubval — reading public variables whose value may still be the false of a new public.
//
// Owns: the number and truth of a public as the memo window and the import/export read
// them. Does not own: the variables (program.h, platform vars).
// Calls below: frame program.
#pragma once

#include "frame/program.h"

namespace frame {

// The number a public holds; 0 while it holds no number.
inline double numOf(const Var& v) { return v.get().numberOr(); }

// Whether a public holds the logical true.
inline bool isTrue(const Var& v) { return v.get().logicalOr(); }

}  // namespace frame

// workarea_expr — table operations whose condition is an expression held in text.
//
// Owns: only the joining of the two units: the text is compiled once by the expression
// evaluator (expr) and handed to the work area (workarea) as a predicate. The work area
// knows nothing of expressions, and the evaluator nothing of record movement.
// Calls below: platform expr, runtime.
#pragma once

#include <string_view>

namespace platform {

class Runtime;

// dbsetfilte: hides the records of the current area for which `condition` is not true.
// A condition with an error counts as false for every record (the error is raised through
// the error callback when the text is compiled or first evaluated).
void dbsetfilte(Runtime& rt, std::string_view condition);
// __dblocate: moves to the first visible record from the top for which `condition` is true;
// FOUND tells whether there was one (at end of file otherwise).
void dblocate(Runtime& rt, std::string_view condition);

}  // namespace platform

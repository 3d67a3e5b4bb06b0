// heads — the consultation's head `kopf2` (row 3 of the consultation screen: the chain of
// entered context trees).
//
// Owns: the layout of row 3 during a consultation.
// Does not own: the main frame and the clearing of the screen (frame/kopf1), the jump
// stack's contents (program.h: `mt_dbf`; the context-tree stack procedures fill it).
// Reads: `mt_nr`, `mt_dbf`, `mtdatei`. Draws in the colour that is current when it is called.
// Calls below: frame out; platform funcs, screen_ops.
#pragma once

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `kopf2`: row 3 as a double line from column 1 to 78, with the chain of entered bases from
// column 4 when `mt_nr` > 1.
void kopf2(Program& p);

}  // namespace knowledge

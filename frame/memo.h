// memo — the memo editor window: `memo`, its user function `mfunc`, `me_schat`, `memohelp`,
// and the key procedures `pgup` and `pgdn` (`fertig` lives in state.h, bound at init).
//
// The caller stores the text in `memofile` and the window kind in `mwin` (1 question,
// 2 help text, 3 yes answer, 4 no answer, 5 previous question, 6 remark), then calls memo;
// afterwards `memofile` holds the result and `ret_val` the last code of mfunc.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// `memo`: display mode (false, false, false), reading mode (false, true, false) or editing
// mode (true, true, true) in the window with frame corners t, l, b, r.
void memo(Program& p, int t, int l, int b, int r, bool update, bool browse, bool use_func);

}  // namespace frame

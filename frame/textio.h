// textio — file sizes for the text import and export of the memo window and for the
// reorganisation: `dgroesse`.
//
// Owns: `dgroesse`.
// Does not own: the directory listing (platform files: ADIR).
// Calls below: platform files (ADIR).
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// `dgroesse`: the size in bytes of the file `name` (with wildcards, of the first matching
// directory entry); nil when nothing matches, so callers test that the file exists first.
Value dgroesse(Program& p, const std::string& name);

}  // namespace frame

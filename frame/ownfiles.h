// ownfiles — which files are the program's own, out of reach of text import and export.
//
// Owns: the one rule that tells whether a name the user typed or picked reaches a file of the
// program: a table, memo, memory or index file in the current directory (every knowledge base
// with its .dbf, .dbt, .mem and .tbk, the protocol, the printer setup, driver, report-head and
// catalogue tables, udat.mem and upass.mem), the printer port files, and the work files of
// the writers (*.tvtmp), of the reorganisation and of creating a base.
// Does not own: which names may name a knowledge base (basename), how a name becomes a file on
// disk (platform filename).
// Calls below: platform filename (diskName), cp850.
// Also calls: POSIX realpath.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// Whether the file that `name` (a program name, as typed or listed) reaches is one of the
// program's own files in its current directory. A link or a path through other directories
// counts by the file it reaches; a name in another directory is never the program's.
bool programFile(Program& p, const std::string& name);

}  // namespace frame

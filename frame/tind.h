// tind — the file reorganisation: packs and re-indexes the printer setup, packs the current
// knowledge base and rewrites it with a fresh memo file through the work copy "TEMP".
//
// Owns: the order of the rewrite and its recovery after an interruption.
// Does not own: packing, copying and indexing themselves (platform workarea), what the user
// sees meanwhile (the callers draw it), the disk-space figure (platform files).
// Work areas: 7 = "DRUART.OMB" with index "P_NR"; 1 = the base `mfdatei`, selected on return.
//
// Crash safety. The rewrite never erases the base first; it goes through these states:
//   1. TEMP.DBF/TEMP.DBT absent or stale, no marker: the base is complete and in use.
//   2. The copy is written; the platform writes each file completely, syncs it and renames
//      it into place, so existing TEMP files are complete only once both exist.
//   3. The marker "TEMP.OK" (holding the base name) is written atomically: from now on the
//      TEMP pair is the base's content.
//   4. TEMP.DBT replaces N.DBT by rename, then TEMP.DBF replaces N.DBF by rename.
//   5. The marker is erased.
// `recoverRewrite` decides from the marker alone: with a marker it completes the renames and
// erases the marker (renaming whichever TEMP file is still there), without one it discards
// TEMP files. Either
// way the base holds all its records and texts afterwards.
#pragma once

#include <functional>
#include <string_view>

#include "frame/program.h"

namespace frame {

// Called between the file steps of `tind` with the step about to run ("druart", "base",
// "copy", "marker", "dbt", "dbf", "unmark"); tests throw from it to cut the run off there.
using TindStep = std::function<void(std::string_view step)>;

// `tind`: see the file header. Too little free space for the rewrite (not more than twice
// the sizes of N.DBF and N.DBT): message 10 "Zu wenig Speicherplatz für die
// Reorganisation!" and the base stays packed with its old memo file.
void tind(Program& p, const TindStep& step = {});

// Completes or discards a rewrite that an earlier run left unfinished (see the file header).
// Returns true when there was something to complete or discard.
bool recoverRewrite(Program& p);

}  // namespace frame

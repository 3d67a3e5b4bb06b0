// tind — the file reorganisation: packs and re-indexes the printer setup, puts the report-head
// format tables into their printing order (formats) and rewrites the current knowledge
// base, without its deleted records, with a fresh memo file through the
// work files "TIND.NEU.DBF"/"TIND.NEU.DBT". A copy over an existing base goes through the same
// work files (with "TIND.NEU.MEM" for its memory file), marker and recovery (replaceBase).
//
// Owns: the order of the rewrite and its recovery after an interruption, and the names of its
// work files. Each has a dot before its extension, which no base name may have, so they never
// meet a base or a file of one (earlier versions rewrote through TEMP.DBF/TEMP.DBT).
// Does not own: copying, packing and indexing themselves (platform workarea), what the user
// sees meanwhile (the callers draw it), the disk-space figure (platform files).
// Work areas: 7 = "DRUART.OMB" with index "P_NR"; 1 = the base `mfdatei`, selected on return.
// Calls below: frame druart (the printer setup's index), formats (sortFormats), kblinks (the links
// of moved records), messages (meldung), textio (dgroesse), basename, areas; platform workarea
// (dbpack, dbrewrite), files (frename, ferase, diskspace, memoread, memowrit), cp850, funcs.
//
// Crash safety. The rewrite never erases the base first; it goes through these states:
//   1. Work files absent or stale, no marker: the base is complete and in use.
//   2. The copy is written in one pass over the base straight under the work files' names,
//      each record with its links given the new record numbers as it is written (a scan of
//      the deletion flags before finds the records left out); both files and their names are
//      synced before the platform returns success. When records were left out and there is a
//      protocol, its copy "TIND.NEU.OMB" with the base's new record numbers is written and
//      synced beside them. Work files without a marker may be partial and are never used.
//   3. The marker "TIND.NEU.OK" (holding the base name) is written atomically: from now on
//      the work files are the base's content.
//   4. TIND.NEU.MEM (a copy's only) replaces N.MEM, TIND.NEU.DBT replaces N.DBT, then
//      TIND.NEU.DBF replaces N.DBF, then TIND.NEU.OMB replaces TPROTO.OMB, each by rename.
//   5. The marker is erased.
// `recoverRewrite` decides from the marker alone: with a marker that names a base (a valid
// base name) it completes the renames and erases the marker (renaming whichever work file is
// still there), without one it discards the work files. Either way the base holds all its
// records and texts afterwards. A marker "TEMP.OK" of an earlier version that names a base is
// completed the same way with TEMP.DBT and TEMP.DBF; without that marker files of those names
// are left alone, whoever made them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// Called between the file steps of `tind` with the step about to run ("druart", "base",
// "copy", "marker", "mem" (only when a memory file was written), "dbt", "dbf", "protocol"
// (only when a protocol was renumbered), "unmark");
// tests throw from it to cut the run off there.
using TindStep = std::function<void(std::string_view step)>;

// `tind`: see the file header. The printer setup is packed and indexed anew only when it
// holds deleted records; otherwise its index is set, and built anew when it does not match.
// Links of the base to deleted questions become 0, and row 23 says how many, naming the base.
// Too little free space for the rewrite (not more than twice
// the sizes of N.DBF and N.DBT): the base is packed, which may free enough; if it does not,
// message 10 "Zu wenig Speicherplatz für die Reorganisation!" and the base stays packed with
// its old memo file.
void tind(Program& p, const TindStep& step = {});

// Writes a whole base under the work names it is given (the table, beside which the memo
// file goes, and the memory file); returns whether all were written completely and synced.
using WorkWriter = std::function<bool(const std::string& table, const std::string& memory)>;

// Replaces the files of base `base` (N.DBF, N.DBT and, when `write` made one, N.MEM), or
// makes them when N has none, by those `write` makes under the work names, through the
// marker and the renames of the rewrite, so that N is either the old base (or none) or the
// new one, also after a kill. False, with N as it was and no work file left, when `write`
// failed or the marker could not be written.
bool replaceBase(Program& p, const std::string& base, const WorkWriter& write);

// Completes or discards a rewrite that an earlier run left unfinished (see the file header).
// Returns true when there was something to complete or discard.
bool recoverRewrite(Program& p);

}  // namespace frame

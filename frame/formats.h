// formats — the order of the report-head format tables GAFMT, GBFMT and GCFMT.
//
// Owns: the printing order of a format table (STATUS descending, then ZEILE, then SPALTE),
// the re-sort into that order through the work file "DRDAT.NEU.DBF", which is erased again,
// and the re-sort of the three delivered format tables during the reorganisation.
// Does not own: editing a format table (printing drbrowse, drdat), printing a head (printing
// head), the atomic replacement of a table (platform workarea).
// Tables: `sortFormat` works on the table open in the current area and leaves that area
// empty; `sortFormats` uses work area 6 and leaves it empty, the selected area unchanged.
// Calls below: frame areas; platform workarea (dbsort, dbcopy, dbusearea), files (file, ferase).
//
// The head is printed in the order of the records, so a table left out of order (a browse
// whose program was killed before its re-sort) prints its lines across a page end until it
// is sorted again.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// Re-sorts the format table `file`, open in the current area: its records in the printing
// order, written over `file` (replaced in one step). The area is left empty.
void sortFormat(Program& p, const std::string& file);

// Re-sorts each of GAFMT.OMB, GBFMT.OMB and GCFMT.OMB that exists.
void sortFormats(Program& p);

}  // namespace frame

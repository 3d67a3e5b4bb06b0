// drdat — the menu of the report-head formats `drdat` and the re-sort of a format table.
//
// Owns: the menu loop over `adrdat`; the choice of the format table (field P_FMT of record
// number n of the printer setup for item n); the re-sort after every browse of a format table.
// Does not own: the browse (drbrowse), the printing order and the re-sort itself (frame
// formats), the format table's fields (head, controls).
// Tables: work area 7, DRUART.OMB (read, record pointer moved to the chosen record); work
// area 6, the format table `mp_fmt` + ".OMB" (no alias) while it is browsed and re-sorted,
// empty afterwards and left selected.
// Public variables: writes `mzunter`, `mp_fmt`.
// Calls below: printing drbrowse; frame windows (mainw), messages (winmit, meldung), dialogs
// (menuChoice), formats (sortFormat), areas, basename; platform achoice, files, workarea, funcs.
#pragma once

#include <string>

#include "frame/program.h"

namespace printing {

using frame::Program;

// `drdat`: the format menu until Esc.
void drdat(Program& p);

}  // namespace printing

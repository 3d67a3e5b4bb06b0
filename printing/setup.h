// setup — the printer lookup of a report kind and the print dialog.
//
// Owns: `dm` (finds the kind's record in the printer setup by its key P_NR, rebuilding a
// stale or damaged index first) and `druck` (asks "Auf LPTn drucken <J/N> ?" and the number
// of copies on the message row, and sets the printer device).
// Does not own: the control fields of the record (controls), printing (report).
// Tables: work area 7, DRUART.OMB (alias `druart`) with its index P_NR; the caller's area is
// selected again on return.
// Public variables written: `mp_fmt` (the kind's format table), `mfrage`, `mexempl`.
// Calls below: frame messages (meldung), areas, dialogs (askYesNo, answeredYes, readEntry),
// druart (rebuildPrinterIndex), state (syscolor); platform workarea, get (qrget), setting (the
// printer port), funcs, screen_ops.
#pragma once

#include "frame/program.h"
#include "printing/report_kind.h"

namespace printing {

using frame::Program;

// `dm`: true when the report of kind `mart` is to be printed: its record was
// found, its port is above 0 and the user answered "J". Afterwards area 7 stands on the
// kind's record and, on true, the printer device is "LPTn" and `mexempl` holds the copies.
bool dm(Program& p, ReportKind mart);

// `druck`: the print dialog for port `mport`; true when the user answered "J".
bool druck(Program& p, int mport = 1);

}  // namespace printing

// drudat — the print-manager menu `drudat` (main-menu item "Druckmanager").
//
// Owns: the menu loop over `adrudat` and its three items: the printer setup (browsed in
// record-number order, its index P_NR opened again afterwards and rebuilt when the browse left
// it unusable), the report-head formats (drdat) and the driver library.
// Does not own: the format menu and its re-sort (drdat), the browse (drbrowse).
// Tables: work area 7, DRUART.OMB (alias `druart`) with its index P_NR, open for the whole
// run; work area 8, TREIBER.OMB (no alias), open only while it is browsed. Entered with area
// 1 selected; area 1 is selected again after every item.
// Public variables: writes `munter`.
// Calls below: printing drdat, drbrowse; frame windows (mainw), messages (winmit), dialogs
// (menuChoice), areas, druart; platform achoice, workarea.
#pragma once

#include "frame/program.h"

namespace printing {

using frame::Program;

// `drudat`: the print-manager menu until Esc.
void drudat(Program& p);

}  // namespace printing

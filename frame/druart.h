// druart — the printer setup "DRUART.OMB" opened with a usable index.
//
// Owns: opening the printer setup with its index "P_NR" and building that index anew when it
// no longer matches the table, for the start-up, the reorganisation and the printing.
// Does not own: the printer setup's records and their editing (printing), the choice of the
// work area (the callers select area 7 first).
// Calls below: platform workarea.
#pragma once

#include "frame/program.h"

namespace frame {

// Reopens "DRUART.OMB" in the current area with its index "P_NR" built anew and set.
void rebuildPrinterIndex(Program& p);

// Sets the index "p_nr" on the printer setup open in the current area; when the table is
// open and the index does not match it, reopens the table with the index built anew.
void setPrinterIndex(Program& p);

// Opens the printer setup "druart.omb" in the current area with a usable index "p_nr".
void openPrinterSetup(Program& p);

}  // namespace frame

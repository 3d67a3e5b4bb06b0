// main_items — the table of subsystem procedures the frame's `start` calls.
//
// Owns: which procedure of the knowledge and printing subsystems stands behind each entry of
// the main menu's item table, and which procedure creates a missing base. The app is the one
// place that knows every subsystem; the frame below reaches them only through this table.
// Calls below: printing drudat, report; knowledge consult, ddat, kbtable.
#pragma once

#include "frame/tsh.h"

namespace app {

// The items this build of the program offers.
frame::MainItems mainItems();

}  // namespace app

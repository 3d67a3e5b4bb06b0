// kopf1 — the main frame behind the main menu and every sub-menu, and the clearing of the
// whole screen that every menu screen starts with.
//
// Owns: the layout of the head box (rows 1-5) and the foot box (rows 22-24), and the rights
// notice of the system.
// Does not own: the texts' centring (messages: `winmit`), the consultation's head row
// (knowledge/heads: `kopf2`).
// Calls below: frame messages (winmit), basename (currentBaseName), out (say); platform screen_ops
// (scroll, setpos, dispbox), dates (dtoc), get (readkill), funcs.
// Reads: `mfdatei`, `day`, `d1kopf`, `mversion`. Draws in the colour that is current when
// it is called.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// Clears the whole screen, puts the cursor at row 0, column 0 and ends a pending form read.
void clearScreen(Program& p);

// `kopf1`: clears the screen and draws the head box (rows 1-5: base name, program date,
// title line, program line, rights notice) and the empty foot box (rows 22-24).
void kopf1(Program& p);

// The rights notice on row 4, with the years up to `year` (taken from the system clock).
std::string rightsNotice(int year);

}  // namespace frame

// heads — the screen heads: `kopf1` (the main frame behind the main menu and its sub-menus)
// and `kopf2` (row 3 of the consultation screen: the chain of entered context trees).
//
// Owns: the layout of both heads and the rights notice of the system.
// Does not own: the texts' centring (frame messages: `winmit`), the jump stack's contents
// (program.h: `mt_dbf`; the context-tree stack procedures fill it).
// Reads: `mfdatei`, `day`, `d1kopf`, `mversion`; `kopf2` also `mt_nr`, `mt_dbf`, `mtdatei`.
// Both draw in the colour that is current when they are called.
#pragma once

#include <string>

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// Clears the whole screen, puts the cursor at row 0, column 0 and ends a pending form read.
void clearScreen(Program& p);

// `kopf1`: clears the screen and draws the head box (rows 1-5: base name, program date,
// title line, program line, rights notice) and the empty foot box (rows 22-24).
void kopf1(Program& p);

// `kopf2`: row 3 as a double line from column 1 to 78, with the chain of entered bases from
// column 4 when `mt_nr` > 1.
void kopf2(Program& p);

// The rights notice on row 4, with the years up to `year` (taken from the system clock).
std::string rightsNotice(int year);

}  // namespace knowledge

// windows — the recurring screens and the framed windows with drop shadows.
//
// Owns: `mainw` (menu screen), `helpw` (usage box), `workw` (work window), `workw2`
// (consultation screen), `w_schat` (pick-list window that saves the screen beneath it in the
// public `scr_buff`), `to_schat` (box with shadow), `dtsystem` (date and time on row 0),
// `pad`. Reads the publics `mreturn`, `mfdatei`, `day`, `d1kopf`; writes `scr_buff`.
// Does not own: the texts of titles and key bars (messages: winmit), colours (state:
// syscolor), the head box of the main frame (kopf1), which base is current (basename).
// Calls below: frame basename, messages, out, state; platform screen_ops (scroll, dispbox,
// savescreen/restscreen, devpos/devout, setcolor), keyboard (INKEY), dates (DTOC, TIME), funcs,
// cp850.
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

void mainw(Program& p);
void helpw(Program& p);
void workw(Program& p);
void workw2(Program& p);
// `w_schat`: opens (first = true, saving the screen under it in `scr_buff`) or closes a
// pick-list window with its shadow. Returns true.
bool w_schat(Program& p, int t, int l, int b, int r, bool first);
// `to_schat`: a framed box with a drop shadow, without saving the screen. Returns true.
bool to_schat(Program& p, int t, int l, int b, int r, bool first);
// `dtsystem`: date and time on row 0 for two seconds (a key ends it and is consumed).
void dtsystem(Program& p);
// `pad`: `s` cut or blank-padded to exactly n characters.
std::string pad(std::string_view s, int n);

}  // namespace frame

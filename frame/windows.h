// windows — the recurring screens and the framed windows with drop shadows.
//
// Owns: `mainw`, `helpw`, `workw`, `workw2`, `w_schat`, `to_schat`, `dtsystem`, `pad`.
// Does not own: the texts of titles and key bars (messages), the head box of the main frame
// (kopf1), which base is current (basename).
// Calls below: platform screen_ops, keyboard, dates, funcs, cp850; basename, messages, out,
// state.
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

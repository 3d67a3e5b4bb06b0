// ddat — the file menu `ddat` (main-menu item "Dateien") and the script catalogue `s_list`.
//
// Owns: the file menu loop with its items ("Laden", "Scriptliste", "Bearbeiten", then the
// base operations "Neu anlegen" (an empty base with the current structure), "Kopieren" (a
// copy of the current base), "Löschen" and "Anhängen", in the array `addat` that start
// fills), and the pick list of the context trees that the catalogue "SORIL.OMB" describes.
// Does not own: the name entry and the switch of bases (kbfiles), the question-tree editor
// (editor: bearbeiten), the screen head (frame/kopf1), the menu callback (frame/keys).
// Catalogue: a table with the fields KBBEZ (the line shown) and KBNAM (the base name); the
// lines are its records not marked deleted, in physical order. It is never written.
// Work areas: 8 = the catalogue, open only inside s_list; 1 = the current base, selected
// when s_list returns.
// Public variables: writes munter, mdatei; mfdatei, d1kopf, d1autor, d1autoradr through the
// switch of bases.
// Calls below: knowledge kbfiles, editor; frame windows (mainw, w_schat), messages (winmit,
// meldung), state (syscolor), keys (mu_func), kopf1, areas, dialogs, out; platform achoice,
// workarea, files, screen_ops, cp850, funcs.
#pragma once

#include "frame/program.h"

namespace knowledge {

using frame::Program;

// `ddat`: the file menu, shown again after each item until Esc; each item ends with the
// screen head redrawn (kopf1), which shows a newly chosen base.
void ddat(Program& p);

// `s_list`: the context trees of the catalogue in a pick list; a chosen base becomes the
// current one. Refuses the open base, an empty base name and a base without its table, and
// shows the list again after each refusal; Esc leaves.
void s_list(Program& p);

}  // namespace knowledge

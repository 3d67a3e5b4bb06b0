// fontdrv — the F7 procedures of the print manager's browse: the font-flag menu of a
// report-head line (`fonts`) and the copy of a printer driver into the printer setup
// (`t_list`).
//
// Owns: the sixteen menu labels of the font flags (in the order of kFontFlags), the menu line
// of a flag ("label" + "an  "/"aus "), the list of drivers of TREIBER.OMB and the 31 fields a
// driver copy takes.
// Does not own: the flags' meaning in printing (controls, head), the browse that calls these
// procedures and redraws the current row afterwards (drbrowse).
// Tables: `fonts` writes the current record of the current area (the format table, area 6);
// `t_list` opens TREIBER.OMB in work area 8 (no alias) while it runs, closes it on every way
// out and selects area 7 again; it writes the current record of the area with the alias
// `druart` (DRUART.OMB, area 7).
// Public variables: `scr_buff` (through w_schat).
// Calls below: printing controls; frame windows (w_schat), keys (mu_func), messages (meldung),
// state (syscolor), areas; platform achoice, workarea, files, screen_ops.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/program.h"

namespace printing {

using frame::Program;

// ORDER: kFontFlags — the label of each flag's menu line, 16 characters, in CP850.
inline constexpr std::array<std::string_view, 16> kFontLabels{
    "Sch\x94nschrift    ", "Fettdruck       ", "Kursivdruck     ", "Unterstreichen  ",
    "Schmaldruck     ",    "Schattig        ", "Hochschrift     ", "Breitschrift    ",
    "Indizes oben    ",    "Indizes unten   ", "Schwarz         ", "Gr\x81n            ",
    "Rot             ",    "Blau            ", "Magenta         ", "Cyan            "};

// The fields a driver copy takes from TREIBER.OMB into DRUART.OMB, in copying order.
extern const std::array<const char*, 31> kDriverFields;

// The menu line of flag `i` (0-based) in state `on`: 20 characters.
std::string fontLine(size_t i, bool on);

// `fonts`: the flag menu of the current format record until Esc; each pick switches its flag
// in the record at once. The screen under the menu and the cursor are restored. At end of
// file there is no record to change and nothing happens.
void fonts(Program& p);

// `t_list`: the pick list of the drivers; a pick copies the driver's name and its 30 control
// fields into the current printer-setup record. A missing or empty library gives its message.
// The pick list shows the drivers that are not marked deleted, and a line copies the record
// it shows. At end of file of the printer setup nothing happens.
void t_list(Program& p);

}  // namespace printing

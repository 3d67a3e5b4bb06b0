// controls — printer control sequences: the control expressions of the printer setup, the
// set-up sequences of a copy, the font sequences of a head line and the four switches.
//
// Owns: `font_ini`, `font_esc`, `ffett`, `fkursiv`, `fschmal`, `fbreit`, the table of the
// sixteen font flags of a report-head line with their control fields, and the reading of a
// control field (its text without trailing blanks, evaluated by the runtime's expression
// evaluator; a blank field sends nothing).
// Does not own: finding the kind's record (setup: `dm`), the head lines (head), the report
// body (report, body).
// Tables: reads the current record of DRUART.OMB through its alias `druart` (work area 7,
// positioned by `dm`); `font_esc` reads the flags of the current record of the current area
// (the report-head format table).
// Calls below: printing failures; platform expr (exp_eval), workarea (fields), screen_ops (qqout6),
// funcs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "frame/program.h"

namespace printing {

using frame::Program;

// One font flag of a head line: its logical field in the format table and the control
// fields of the printer setup that switch it on and off ("" for the colours, which have one
// field only).
struct FontFlag {
    const char* flag;
    const char* on;
    const char* off;
};
// ORDER: the order of the flag menu and the order in which the sequences are joined.
inline constexpr std::array<FontFlag, 16> kFontFlags{{
    {"LETTER", "P_LQ_AN", "P_LQ_AUS"},
    {"FETT", "P_FE_AN", "P_FE_AUS"},
    {"KURSIV", "P_KU_AN", "P_KU_AUS"},
    {"UNTERSTR", "P_UN_AN", "P_UN_AUS"},
    {"SCHMAL", "P_SM_AN", "P_SM_AUS"},
    {"SCHATTIG", "P_SH_AN", "P_SH_AUS"},
    {"HOCH", "P_HO_AN", "P_HO_AUS"},
    {"BREIT", "P_BR_AN", "P_BR_AUS"},
    {"INDIZES", "P_IN_AN", "P_IN_AUS"},
    {"TIEF", "P_TI_AN", "P_TI_AUS"},
    {"SCHWAR", "P_SCHWAR", ""},
    {"GRUEN", "P_GRUEN", ""},
    {"ROT", "P_ROT", ""},
    {"BLAU", "P_BLAU", ""},
    {"MAGENT", "P_MAGENT", ""},
    {"CYAN", "P_CYAN", ""},
}};
inline constexpr size_t kBlack =
    10;  // SCHWAR: the ten attributes come before it, the colours after

// The joined sequences of one head line: `an` goes before its text, `aus` after it.
struct FontSeq {
    std::string an, aus;
};

// The bytes of a control field: the value of its expression, looked up by field name.
using ControlLookup = std::function<std::string(std::string_view field)>;

// The sequences for a line with the given flags (in the order of kFontFlags): the on
// sequences of the set flags in order; the off sequences of the set attributes in the same
// order; then black once when any of green to cyan is set. Fields of unset flags are never
// looked up.
FontSeq joinFonts(const std::array<bool, 16>& flags, const ControlLookup& control);

// The bytes of control field `field` of the printer setup's current record: "" when the
// field is blank. An expression that fails goes to the error handler with the field named.
std::string control(Program& p, std::string_view field);

// font_ini: sends P_INIT, P_LINKS, P_PERFO and P_ZEILEN, each when set.
void font_ini(Program& p);
// font_esc: the sequences of the current format record (its flags read from the current
// area).
FontSeq font_esc(Program& p);

// The switches: send the on field when `man`, else the off field (when set). Return false.
bool ffett(Program& p, bool man);
bool fkursiv(Program& p, bool man);
bool fschmal(Program& p, bool man);
bool fbreit(Program& p, bool man);

}  // namespace printing

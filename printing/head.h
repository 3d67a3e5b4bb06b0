// head — the report head of one copy, printed from the report-head format table.
//
// Owns: `font_fmt` and the text of each kind of head line: a fixed TEXT, the value of the
// expression FELDVAR (a date as DTOC, a number as STR(n, 10, 2)), and the keywords of
// FELDTEXT: "DATUMSFORMAT" (place and program date), "ABSENDERFORMAT" (the sender line) and
// "ADRESSATFORMAT" (an address block of NAME_1, VORNAME, NAME_2, NAME_3, STRASSE, ORT, each
// looked up as a field of the format table first, then as a variable).
// Does not own: the control sequences (controls), the printer's byte rules (platform).
// Tables: opens the format table `mp_fmt` + ".OMB" in work area 6 with the filter
// "STATUS >0" while it prints, closes it again and reselects the caller's area.
// Public variables read: `mp_fmt`, `day`, `mfzeile1`, `mfzeile3`, `mfzeile4`.
// Calls below: printing controls, failures; frame areas, basename, out; platform expr, workarea,
// screen_ops (devpos/devout), dates, funcs, printer.
#pragma once

#include <string>

#include "frame/program.h"

namespace printing {

using frame::Program;

// The sender and date lines of the keywords, from the personal head lines and the program
// date (already in the date format). A blank place gives the date alone; the sender line is
// "" unless all three head lines are set.
std::string dateLine(const std::string& mfzeile4, const std::string& date);
std::string senderLine(const std::string& z1, const std::string& z3, const std::string& z4);

// `font_fmt`: the set-up sequences, then every line of the format table whose STATUS is
// above 0, at its row and column, in the table's order, wrapped in its font sequences.
void font_fmt(Program& p);

}  // namespace printing

// report — the report menu and the printing of the A, B and C reports ("Gutachten").
//
// Owns: `treport` (the menu of the three report kinds) and `gdruck` (prints every copy of a
// kind: the head, then per protocol record its blocks, the sentence at each change of
// context tree, and a form feed).
// Does not own: the printer lookup and dialog (setup), the head (head), the blocks (body),
// the control sequences (controls).
// Tables: work area 2, TPROTO.OMB (alias `tproto`), open while the menu is shown; work area
// 1, the knowledge base whose texts are printed: at the start of every copy the base of the
// first protocol record, at each change of depth the base the next record names, and after
// the report the current knowledge base `mfdatei` again.
// While a report prints, `mfdatei` and the head variables `d1kopf`, `d1autor`, `d1autoradr`
// name the consulted base (consulted), so the head describes the consultation. A protocol
// record whose question is gone (its base missing, the record no longer in it, or its texts
// not those it was asked with: knowledge protocheck) prints nothing; in its place the paper
// says how many questions of which base were left out ("Hinweis:"), and after the report
// each base concerned is named once on row 23.
// Public variables: reads `adruck`, `mfdatei`; writes `mzunter`, `mexempl` (counted down to
// 0), `mt_nr`, `mt_help`, `mdatei`, `memofile`.
//
// States of `gdruck`: asked (dm) -> printing (console off, output to the printer only; an
// error shown by the error handler goes to the screen, and printing resumes when the user
// retries or skips) -> per copy: head, records, form feed -> screen again. A copy left by an
// error that ends the program still gets its form feed, so the printed part comes out of the
// printer.
// Calls below: printing body, consulted, failures, head (font_fmt), setup (dm); knowledge
// protocheck (the check value of a logged question); frame areas, basename, dialogs,
// messages, windows; platform achoice, files, funcs, printer, screen_ops, workarea.
#pragma once

#include "frame/program.h"
#include "printing/report_kind.h"

namespace printing {

using frame::Program;

// `treport`: the report menu until Esc; then the protocol is closed and area 1 selected.
void treport(Program& p);

// `gdruck`: prints the report of kind `mhelpt`. Returns false.
bool gdruck(Program& p, ReportKind mhelpt);

}  // namespace printing

// report_kind — the three kinds of report ("A-Gutachten", "B-Gutachten", "C-Gutachten").
//
// Owns: the names of the kinds. A kind is also the key P_NR of its record in the printer
// setup and the number of its item in the report menu, so a number from either converts to
// a kind as it is; a number no kind has finds no printer record and prints nothing.
// Does not own: what each kind prints (body), finding its record (setup).
#pragma once

namespace printing {

enum class ReportKind : int {
    A = 1,  // with every question's help text
    B = 2,  // without help texts
    C = 3,  // with the help text of the questions that have a remark
};

}  // namespace printing

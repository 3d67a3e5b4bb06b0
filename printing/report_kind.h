// report_kind — the three kinds of report ("A-Gutachten", "B-Gutachten", "C-Gutachten").
//
// Owns: the list of the kinds (kReportKinds): each kind with its letter and the name of its
// report-head format table as the delivered printer setup names it. A kind is also the key
// P_NR of its record in the printer setup and the number of its item in the report menu and
// in the format menu, so a number from either converts to a kind as it is; a number no kind
// has finds no printer record and prints nothing. Whatever counts or names the kinds (the
// browse title of a format table, the menus, the delivered printer setup, the test fixtures)
// follows this list.
// Does not own: what each kind prints (body), finding its record (setup), the menus' texts
// (frame tsh).
// Calls below: nothing.
#pragma once

#include <array>

namespace printing {

enum class ReportKind : int {
    A = 1,  // with every question's help text
    B = 2,  // without help texts
    C = 3,  // with the help text of the questions that have a remark
};

// A kind with its letter and its format table.
struct ReportKindInfo {
    ReportKind kind;
    char letter;         // the kind's letter in its menu item and its browse title
    const char* format;  // the format table of its report head, without ".OMB"
};

// ORDER: enum ReportKind — entry n - 1 is kind n, the order of the menus' items.
inline constexpr std::array<ReportKindInfo, 3> kReportKinds{{
    {ReportKind::A, 'A', "GAFMT"},
    {ReportKind::B, 'B', "GBFMT"},
    {ReportKind::C, 'C', "GCFMT"},
}};

static_assert([] {
    int n = 0;
    for (const ReportKindInfo& k : kReportKinds)
        if (int(k.kind) != ++n) return false;
    return true;
}());

}  // namespace printing

// drbrowse — the print manager's table browse: `drbrowse`, its user function `dxbrowse` and
// the status line `drstatus`.
//
// Owns: the columns (headings and fields) of the three kinds of print table, the browse
// screen (title, key bar, frame joints), the state the user function keeps between its calls
// (BrowseState), the status line on row 7, and the editing of one cell in place: an entry
// field as wide as the field for character, number and date fields (F3 shows date and time
// meanwhile; a number the field cannot hold keeps the entry open with a message), the memo
// window for memo fields (a text that cannot be stored stays in the window).
// Does not own: the browse itself (platform dbedit), the memo window (frame memo), the F7
// procedures (fontdrv), opening the table (the print-manager menus).
// Tables: the table open and selected in the current work area; its record pointer is left
// where the user left it. Writes one field of the current record when an edit changed it.
// Public variables: reads `mp_fmt` (the title of kind 3); writes `keypress`, `memofile`.
// Calls below: printing fontdrv, report_kind; frame messages, windows, keys, memo, dialogs;
// platform dbedit, get, keyboard, screen_ops, workarea, cp850, funcs, runtime.
//
// The browse never appends, deletes or sorts records.
#pragma once

#include <string>
#include <vector>

#include "frame/program.h"

namespace printing {

using frame::Program;

// The kinds of table (the parameter `foart`).
namespace browse_kind {
constexpr int Setup = 1, Drivers = 2, Format = 3;
}

// The columns of a kind: headings (CP850) and field names, element i of each for column i.
struct BrowseColumns {
    std::vector<std::string> headings;  // drfeldb
    std::vector<std::string> fields;    // drfelder
};
BrowseColumns browseColumns(int foart);

// What `drbrowse` sets before the browse and the user function reads and changes.
struct BrowseState {
    int foart = browse_kind::Setup;
    BrowseColumns columns;
    bool force_rec = true;  // the status line is redrawn at the next idle call
    long prev_rec = 0;      // the record number at the previous call of dxbrowse
    // The movement keys Down, Up, PgDn, PgUp, Ctrl+PgUp, Ctrl+PgDn as characters.
    std::string move_chrs{'\x18', '\x05', '\x03', '\x12', '\x1f', '\x1e'};
};

// `drbrowse`: browses the table of the current area as kind `foart` (1 printer setup,
// 2 driver library, 3 format table named by `mp_fmt`) until Esc.
void drbrowse(Program& p, int foart);

// `dxbrowse`: the user function; `xstatus` is the browse's mode, `xfld_ptr` the current
// column (from 1). Returns 0 to end the browse, 1 to go on.
int dxbrowse(Program& p, BrowseState& s, int xstatus, int xfld_ptr);

// `drstatus`: the status line on row 7 (position, end, "Keiner", the deleted mark). Returns 0.
int drstatus(Program& p, BrowseState& s);

}  // namespace printing

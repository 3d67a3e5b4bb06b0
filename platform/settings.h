// settings — the runtime's settings in force (`SET`, `QR_SET`, `__setcentu`, `setansi`).
//
// Owns: the values only. Each unit reads the settings it depends on; the program sets them
// once at start-up (the module set-up and init); later only the printer port and the few
// that a procedure switches for a while (console and printer output, the scoreboard) change.
// Calls below: nothing.
#pragma once

#include <string>

namespace platform {

struct Settings {
    // dates
    std::string dateFormat = "dd.mm.yy";  // setting 4
    int epoch = 1900;                     // setting 5: first year of two-digit years
    bool century = false;                 // `__setcentu`
    // numbers
    int decimals = 2;  // setting 3 (display of computed numbers)
    // tables
    bool deletedHidden = false;   // setting 11
    bool openErrorReport = true;  // setting 80: raise an error when a table cannot be opened
    bool exact = false;           // exact text comparison with `=` (never switched on)
    // file names
    bool lowerfiles = false;  // `lowerfiles`: file names in lower case
    bool pathlower = false;   // `pathlower`: directory paths in lower case
    bool translext = false;   // "NTX"/"NDX" index extensions mapped to "idx"
    bool memcompat = true;    // memory files in the compatible layout
    bool ansi = false;        // `setansi`
    // screen and form input
    std::string delimiterChars = "::";  // setting 34
    bool delimiters = false;            // setting 33 (never switched on)
    bool insert = false;                // insert mode of form input and editor (`readinsert`)
    bool scoreboard = true;             // setting 32: status line of the memo editor
    // output routing
    bool console = true;           // setting 17
    bool printer = false;          // setting 23
    bool deviceToPrinter = false;  // setting 20: "PRINTER" rather than "SCREEN"
    std::string printerFile;       // setting 24: "LPT1" .. "LPT9"
};

}  // namespace platform

// setting — the numbered settings (`SET`) read and written by number.
//
// Owns: the names of the setting numbers (`Set`), the mapping of those numbers onto the
// fields of Settings and the side effect of setting 24 (opening the printer port). Switch
// settings read as logicals and accept a logical or the texts "ON"/"OFF"; setting 20 reads
// "SCREEN" or "PRINTER".
// Does not own: the values (settings.h) or what each unit does with them.
// Calls below: platform cp850, printer, runtime.
#pragma once

#include "platform/value.h"

namespace platform {

class Runtime;

// The settings by their numbers, with the type each one reads as (N number, C text,
// L logical).
enum class Set : int {
    Decimals = 3,          // N: decimals of computed numbers on display
    DateFormat = 4,        // C
    Epoch = 5,             // N: first year of two-digit years
    DeletedHidden = 11,    // L
    Console = 17,          // L: unpositioned output to the screen
    Device = 20,           // C: "SCREEN" or "PRINTER" for positioned output
    Printer = 23,          // L: unpositioned output to the printer
    PrinterPort = 24,      // C: "LPT1" .. "LPT9"; setting it opens the port
    Scoreboard = 32,       // L: the memo editor's own status display on row 0
    Delimiters = 33,       // L
    DelimiterChars = 34,   // C
    Ansi = 72,             // L: ANSI translation
    OpenErrorReport = 80,  // L: raise an error when a table cannot be opened
};

// SET(n): the value of setting n.
Value set_(Runtime& rt, Set n);
// SET(n, value): sets setting n and returns its previous value. An unknown number or a value
// of the wrong type raises eg::Arg and changes nothing.
Value set_(Runtime& rt, Set n, const Value& v);

}  // namespace platform

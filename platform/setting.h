// setting — the numbered settings (`SET`) read and written by number.
//
// Owns: the mapping of setting numbers onto the fields of Settings and the side effect of
// setting 24 (opening the printer port). Switch settings read as logicals and accept a
// logical or the texts "ON"/"OFF"; setting 20 reads "SCREEN" or "PRINTER".
// Does not own: the values (settings.h) or what each unit does with them.
//
//   3 decimals (N)        4 date format (C)     5 epoch (N)          11 deleted hidden (L)
//  17 console (L)        20 device (C)         23 printer (L)       24 printer port (C)
//  32 scoreboard (L)     33 delimiters (L)     34 delimiter chars (C)
//  72 ANSI translation (L)                     80 open-error report (L)
#pragma once

#include "platform/value.h"

namespace platform {

class Runtime;

// SET(n): the value of setting n.
Value set_(Runtime& rt, int n);
// SET(n, value): sets setting n and returns its previous value. An unknown number or a value
// of the wrong type raises eg::Arg and changes nothing.
Value set_(Runtime& rt, int n, const Value& v);

}  // namespace platform

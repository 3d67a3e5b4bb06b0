// tinst — the installation menu: re-initialise the program's data, reorganise the files,
// change the program date, change the two user passwords, edit the six personal head lines.
//
// Owns: `tinst` with its five items, and `pruefday` (the century correction of a typed
// program date).
// Does not own: the menu screen and texts (windows, messages), the reorganisation (tind),
// the stored form of a password (passwords: passwordStore), the base's structure and its
// creation (knowledge/kbtable), the screen head (knowledge/heads).
// Work areas: 1 = the current base; item 1 closes it and leaves "TERV" open there, empty.
// Files written: "udat.mem" ("mf*"), "upass.mem" ("m2*"), and by item 1 TERV.DBF/.DBT,
// "terv.mem" ("d1*") and the work table "$temp$.dbf" (erased again).
// Public variables read and written: `mzunter`, `mfrage`, `mfdatei`, `d1kopf`, `d1autor`,
// `d1autoradr`, `m2pass1`, `m2pass2`, `mfzeile1`..`mfzeile6`, `day`.
#pragma once

#include "frame/program.h"
#include "platform/value.h"

namespace frame {

// `tinst`: the installation menu; returns to the main menu on Esc.
void tinst(Program& p);

// `pruefday`: the date with a year below 2000 moved on by 100 years (day and month kept),
// rebuilt through the date format; the empty date stays empty.
platform::Date pruefday(Program& p, platform::Date pDay);

}  // namespace frame

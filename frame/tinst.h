// tinst — the installation menu: re-initialise the program's data, reorganise the files,
// change the program date, change the two user passwords, edit the six personal head lines.
//
// Owns: `tinst` with its five items, and `pruefday` (the century correction of a typed
// program date).
// Does not own: the menu screen and texts (windows, messages), the reorganisation (tind),
// the stored form of a password (passwords: passwordStore), the base's structure and its
// creation (handed in by the caller), the screen head (kopf1).
// Work areas: 1 = the current base; item 1 closes it and leaves "TERV" open there, empty.
// Files written: "udat.mem" ("mf*"), "upass.mem" ("m2*"), and by item 1 TERV.DBF/.DBT,
// "terv.mem" ("d1*") and the work table "$temp$.dbf" (erased again).
// Public variables read and written: `mzunter`, `mfrage`, `mfdatei`, `d1kopf`, `d1autor`,
// `d1autoradr`, `m2pass1`, `m2pass2`, `mfzeile1`..`mfzeile6`, `day`.
// Calls below: frame windows (mainw), messages (winmit, meldung), dialogs (readEntry, menuChoice),
// passwords (passwordSet, passwordStore), tind, kopf1 (kopf1, clearScreen), out; platform achoice,
// get, screen_ops, workarea, files, memfile, dates, funcs, cp850. Also calls the `createBase`
// the caller hands in.
#pragma once

#include <functional>
#include <string>

#include "frame/program.h"
#include "platform/value.h"

namespace frame {

// Creates the empty base `name` (N.DBF with its N.DBT and N.MEM) in the current area; the
// knowledge subsystem above the frame provides it. False, with nothing created, when it
// could not be made.
using CreateBase = std::function<bool(Program& p, const std::string& name)>;

// `tinst`: the installation menu; returns to the main menu on Esc. `createBase` makes the
// default base when item 1 finds it missing.
void tinst(Program& p, const CreateBase& createBase);

// `pruefday`: the date with a year below 2000 moved on by 100 years (day and month kept),
// rebuilt through the date format; the empty date stays empty.
platform::Date pruefday(Program& p, platform::Date pDay);

}  // namespace frame

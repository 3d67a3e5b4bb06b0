// tsh — the program's entry `start`: start-up, the main menu and the way out.
//
// Owns: the start-up sequence (program state, error handler, menu arrays, memory files,
// the default base when udat.mem names none, creation of a missing current base, removing
// what writes cut off in an earlier run left, opening the printer setup and the base or
// running the reorganisation after an unclean end), the clean-end flag `mfok` in "udat.mem"
// (with the
// values the file stands for where it supplies none, and no save over a udat.mem that could
// not be read), the refusal of a base name from it that no base may have, and the main loop
// with its item table ("Abfragen" without an open base says why).
// Does not own: the tools it calls (state, messages, windows, keys, passwords, errors), the
// reorganisation (tind), the screen head (kopf1), the installation menu (tinst), and the
// procedures of the subsystems above the frame: the creation of a base and the procedures
// behind the other menu items, which the program hands in through the item table
// (`MainItems`, filled in app/).
// Work areas: 7 = "druart.omb" with index "p_nr"; 1 = the current base (selected);
// 2 = "tproto.omb" while "Abfragen" runs.
// Public variables written: those declared by init and start, `mfok`, `mhaupt`, `mt_nr`,
// `mt_help`, `mhelp`, `d1kopf`, `mversion`, `syserrorbl`.
// Calls below: frame state (tsh_preamble, init), errors (installErrorHandler), dialogs (ende,
// menuChoice), messages, passfile (restorePasswords, passwordGate), protocol (openProtocol),
// druart, tind, tinst, kopf1, basename, areas, out, pubval, windows; platform memfile (mrestore,
// msave), workarea, screen_ops, files, achoice, cp850, filename, funcs, runtime.
#pragma once

#include <functional>
#include <string>

#include "frame/program.h"
#include "frame/tinst.h"

namespace frame {

// The procedures of the subsystems above the frame that start calls: those behind the main
// menu's items "Abfragen", "Gutachten", "Dateien" and "Druckmanager" (an empty entry returns
// to the main menu at once), and the creation of a missing base (`createBase`, also used by
// the installation menu).
struct MainItems {
    std::function<void(Program&)> abfragen, treport, ddat, drudat;
    CreateBase createBase;
};

// The first step of `start`, before any file is read: the main module's set-up, `init` with
// the command line, the publics of start, the jump stack, the error handler, the version and
// the item texts of every menu. Tests start a program with it as `start` leaves it.
void prepare(Program& p, const std::string& param1, const std::string& param2);

// The tables as `start` opens them after a clean end: the printer setup with a usable index
// in area 7, the current base (when it has a name) in area 1, which is left selected.
void openTables(Program& p);

// `start`: never returns; ends through __quit (QuitException) with exit code 0 after the exit
// dialog, or 1 through the error handler's abort.
[[noreturn]] void start(Program& p, const std::string& param1, const std::string& param2,
                        const MainItems& items);

}  // namespace frame

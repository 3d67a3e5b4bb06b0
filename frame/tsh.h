// tsh — the program's entry `start`: start-up, the main menu and the way out.
//
// Owns: the start-up sequence (program state, error handler, menu arrays, memory files,
// creation of a missing current base, opening the printer setup and the base or running the
// reorganisation after an unclean end), the clean-end flag `mfok` in "udat.mem", and the main
// loop with its item table.
// Does not own: the tools it calls (state, messages, windows, keys, passwords, errors), the
// reorganisation (tind), the base's structure (knowledge/kbtable), the screen head
// (knowledge/heads), and the procedures behind the menu items, which are reached through the
// item table (`MainItems`).
// Work areas: 7 = "druart.omb" with index "p_nr"; 1 = the current base (selected);
// 2 = "tproto.omb" while "Abfragen" runs.
// Public variables written: those declared by init and start, `mfok`, `mhaupt`, `mt_nr`,
// `mt_help`, `mhelp`, `d1kopf`, `mversion`, `syserrorbl`.
#pragma once

#include <functional>
#include <string>

#include "frame/program.h"

namespace frame {

// The procedures behind the main menu's items. An empty entry returns to the main menu at
// once.
struct MainItems {
    std::function<void(Program&)> abfragen, treport, ddat, drudat, tinst;
};

// The items this build of the program offers.
MainItems defaultMainItems();

// `start`: never returns; ends through __quit (QuitException) with exit code 0 after the exit
// dialog, or 1 through the error handler's abort.
[[noreturn]] void start(Program& p, const std::string& param1, const std::string& param2,
                        const MainItems& items = defaultMainItems());

}  // namespace frame

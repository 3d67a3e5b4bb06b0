// state — program state set-up: `init`, the colour table with `syscolor`, the module set-up
// and the F10 key procedure `fertig`.
//
// Owns: the colour table of both schemes, the choice of scheme from the command line, the
// settings in force after `init`, and the binding of F10 to `fertig`.
// Does not own: the variables' storage (platform vars) or their list and order (program),
// the memory files (start restores them).
// Calls below: frame keys (the F10 binding); platform setting (SET and the settings fields),
// screen_ops (setcolor, setcursor, iscolor), keyboard (setkey), dates, funcs.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

// The main module's set-up, run once by start before anything else: open errors off,
// lower-case file names, "ntx"/"ndx" mapped to "idx" (the module set-up common to every
// module; nothing else writes these settings, so they hold for the whole run and no
// procedure re-applies them), then epoch, memory-file layout, date format, century off,
// deleted records shown until init hides them.
void tsh_preamble(Program& p);

// `init`: declares the publics of init, chooses the colour scheme from param1/param2,
// sets the settings, binds F10 to `fertig`.
void init(Program& p, std::string param1, std::string param2);

// The colours of the colour table, by what each is used for.
namespace colour {
constexpr int Normal = 1;
constexpr int Frame = 2;   // frames and boxes, help window
constexpr int Prompt = 3;  // prompts and waiting messages
constexpr int Menu = 4;
constexpr int PickList = 5;
constexpr int Password = 6;    // password entry (hidden text)
constexpr int Shadow = 7;      // drop shadows
constexpr int MemoStatus = 8;  // memo editor status
constexpr int Question = 9;    // question window
constexpr int YesAnswer = 10;  // yes-answer window
constexpr int NoAnswer = 11;   // no-answer window
}  // namespace colour

// `syscolor`: makes colour n (1..12) current; other numbers change nothing. Returns 0.
int syscolor(Program& p, int n);

// The colour string of colour n in the colour (true) or monochrome (false) scheme.
const char* colorTable(int n, bool colourScheme);

// `fertig`: the key procedure of F10; ends the active form input or memo edit as Ctrl+W
// does, by putting Ctrl+W into the typed-ahead buffer in place of whatever waits there.
void fertig(Program& p);

}  // namespace frame

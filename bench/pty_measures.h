// pty_measures — what a user at a real terminal waits for, with the real program `tervan`
// under a pseudo-terminal of 80 x 25, each beside the bench's small ncurses program
// (small_menu: a box, five items, a key echoed), which is the terminal's own cost:
//   - the start: from exec until the main menu has reached the terminal, and until the
//     program is blocked reading its first key;
//   - a keystroke: from the key written to the terminal until the program has drawn it and
//     is blocked reading the next one; for tervan in the middle of a 64 KB question text in
//     the question editor's window (file menu, "Bearbeiten").
// Owns: the samples of these (milliseconds, by name) and the fresh copies of the delivered
// data set they run on. Does not own: running a program under the terminal (pty_program),
// the rounds and the printing of the figures (operations_bench).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

// Milliseconds by what was measured, e.g. "tervan key read".
using Samples = std::map<std::string, std::vector<double>>;

struct Programs {
    std::string tervan, smallMenu;  // the two executables
    std::string data;               // the delivered data set
};

// Fills `dir` with a fresh copy of the delivered data set (the previous run ended cleanly).
void freshDataCopy(const Programs& progs, const std::string& dir);

// Starts `exe` in `dir` until it is blocked reading a key after "Installation" (the last
// item of both menus) reached the terminal; adds "<name> menu" and "<name> key read" to
// `out`; returns the milliseconds from exec to the key read.
double startToKeyRead(const std::string& exe, const std::string& dir, const std::string& name,
                      Samples& out);

// One round in the directory "term": `starts` starts of tervan on a fresh copy of the data
// set after a clean end, each followed by one of the small program ("start difference" is
// their difference); then `keys` keystrokes of each ("tervan keystroke", "small keystroke").
void terminalRound(const Programs& progs, int starts, int keys, Samples& out);

}  // namespace bench

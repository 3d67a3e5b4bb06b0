// passfile — the password file upass.mem as start reads it, and the password gates of the
// main menu.
//
// Owns: the rule that a gate opens without a password only when upass.mem says that no
// password is set. A password file that is missing, damaged, holds the passwords not as
// texts, or cannot be read keeps every gate closed for the run (after "Ignorieren" at the
// error of restoring it, which a file without its passwords as texts raises too): each gate
// then says why, naming the file, and asks for nothing, since no entry can be checked.
// Nothing in the run writes the file then, as only the installation menu behind a gate does.
// A missing file counts as closed, not as "no passwords": whoever can remove a file of the
// directory could otherwise open every gate by removing it (or the program by losing it).
// The owner of the directory resets forgotten passwords by putting the delivered upass.mem,
// which sets none, in its place (README).
// Does not own: the entry and matching of a password (passwords), changing the passwords
// (tinst), restoring memory files (platform memfile).
// Calls below: frame passwords (passwordSet, pass), messages (meldung); platform memfile
// (mrestore), error (makeError, the error hook), filename (diskName), cp850.
#pragma once

#include "frame/program.h"

namespace frame {

// Restores upass.mem additively (start), and records in Program::passwordFileFault why it
// could not be used, if so.
void restorePasswords(Program& p);

// The gate of a main-menu item guarded by the password `stored` at `level` (1 or 2): true
// when the item may run (no password set, or the right one entered); false after the
// password file's fault or a refused entry, each with its message.
bool passwordGate(Program& p, const Var& stored, int level);

}  // namespace frame

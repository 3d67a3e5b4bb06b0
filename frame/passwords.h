// passwords — the two user passwords: the entry (`pass`) and how they are kept.
//
// Owns: `pass` (the hidden entry on row 23 and the gating rules of the two levels), and the
// stored form of a password in `upass.mem`, the only file a password reaches:
//   - ten blanks (or any all-blank or empty text, or no text at all): not set;
//   - a text of more than ten characters beginning with "$": a salted yescrypt hash of the
//     ten-character entry, blanks and letter case included (libcrypt);
//   - anything else: a plain value from an older file, still accepted.
// An unset password matches an entry of blanks only, so "password 2 not set" still opens
// level 1 to an empty entry (or Esc) and to nothing else.
// The typed entry is held in a local value of `pass`, not in the public `mfrage`: every
// save of "mf*" to udat.mem would otherwise write the last typed password in the clear.
// Does not own: whether upass.mem could be read and what that means for the gates
// (passfile), changing and saving the passwords (tinst), the main menu's decision whether to
// ask (start, through passwordSet).
// Calls below: frame dialogs (readEntry), messages (meldung 0 and 8), out, state (syscolor);
// platform get (form input), screen_ops, funcs, files (fault), error.
// Also calls: libcrypt (crypt_gensalt_rn, crypt_r).
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// `pass`: asks for the password of `stufe` (1 or 2) on row 23; true when it grants the level.
bool pass(Program& p, int stufe);
// Whether the stored value (hash, old plain text, or "not set") stands for a set password.
bool passwordSet(const platform::Value& stored);
// Whether the ten-character entry matches the stored value.
bool passwordMatches(const platform::Value& stored, std::string_view entry);
// The stored form of a new password entry (ten characters): ten blanks stay ten blanks
// ("not set"), anything else becomes a salted hash. Throws Fault (platform files) naming
// upass.mem and the reason when no hash can be made; the caller raises it (guard).
std::string passwordStore(std::string_view entry);

}  // namespace frame

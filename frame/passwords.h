// passwords — the two user passwords: the entry (`pass`) and how they are kept.
//
// Owns: `pass`, and the stored form of a password in `upass.mem`: a salted hash, never the
// clear text. Ten blanks (or an empty value) mean "not set"; a plain ten-character value
// found in an older file is still accepted.
// Does not own: whether upass.mem could be read and what that means for the gates
// (passfile), changing the passwords (tinst).
// Calls below: libcrypt; platform get, screen_ops, funcs, error; dialogs, messages, out, state.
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

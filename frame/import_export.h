// import_export — text import and export of the memo window, and the file picker.
//
// Owns: `datei_l` (read a text file into `memofile`), `datei_s` (write the memo text into a
// file), their file-name prompt on row 0, the 65,535-byte limit of a text, and `dat_list`
// (the pick list of the files of the current directory, on F7/F8 in the prompt) with its
// listing and pick-list window, which the knowledge-base picker uses too.
// Does not own: the memo window and its requests (memo.cpp, memo_func.cpp), file-name rules
// and whole-file reads and writes (platform filename, files).
// Calls below: frame messages (meldung), windows (w_schat, pad), dialogs (readEntry), keys
// (mu_func for the pick list), state (syscolor), ownfiles (programFile), out, pubval; platform
// get (the prompt), achoice, files (FILE, ADIR, osReason), userfiles (fileError, readText,
// writeAfter, rewrite), keyboard, cp850, funcs, runtime, screen_ops.
//
// Modes (`mart`): 1 replace / overwrite, 2 append after the end of the target, 3 insert before
// its beginning. Both procedures loop on the prompt until a transfer succeeds or the user
// leaves with Esc or an empty name, and always return with `eresume` true.
#pragma once

#include <string>
#include <vector>

#include "frame/program.h"

namespace frame {

// The longest text a memo window holds; a file joined with it must stay within.
inline constexpr double kMaxMemoText = 65535;

// `datei_l`: import by `mart` into `memofile`.
void datei_l(Program& p);
// `datei_s`: export of `memopriv` by `mart`; `memofile` is not changed.
void datei_s(Program& p, std::string memopriv);
// `dat_list`: key procedure of F7/F8 in the prompt; puts the chosen file name, padded to 40,
// into `mdatei`.
void dat_list(Program& p);

// --- the pick list of file names, shared with the knowledge-base picker -------------------

// The names of the files matching `pattern` in the current directory, sorted ascending.
std::vector<std::string> fileNames(Program& p, const std::string& pattern);
// The pick list of `names` in its shadowed window (rows 7-16, columns 61-75, colour 5); the
// screen under it is restored. Returns the index chosen from 1, or 0 after Esc.
int pickFile(Program& p, const std::vector<std::string>& names);

}  // namespace frame

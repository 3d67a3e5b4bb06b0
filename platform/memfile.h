// memfile — memory files: variables saved by name and restored in the classic layout.
//
// Owns: the byte layout below, `__msave` and `__mrestore`, and the run's list of memory
// files that it found but could not read (Runtime::unreadMemFiles).
// Does not own: the variables (vars), file-name rules (filename), showing errors (the
// program's error callback), writing a file anew and its permission bits (files).
// Calls below: platform vars, filename, error, files (saving), cp850, runtime.
// Also calls: POSIX file calls (restoring).
//
// Layout, per variable a 32-byte header and then its value; the file ends with 0x1A:
//   offset size  meaning
//   0      11    name, up to 10 characters, upper case, NUL-padded
//   11     1     type with the high bit set: 0xC3 'C', 0xCE 'N', 0xC4 'D', 0xCC 'L'
//   12     4     reserved (0)
//   16     1     length: 'C' low byte of the text length counting its NUL; 'N' 10; 'D' 8;
//                'L' 1
//   17     1     decimals: 'C' high byte of that length; 'N' decimals shown; else 0
//   18     14    reserved (0)
//   32     ...   value: 'C' the bytes and a NUL; 'N' 8-byte IEEE double, little-endian;
//                'D' the Julian day number as such a double (0 = empty date); 'L' 1 byte
//                (1 true, 0 false)
// A file that does not follow this exactly (short header, unknown type, a text without its
// NUL, a value beyond the end, no 0x1A at the end, bytes after it) is damaged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/value.h"

namespace platform {

class Runtime;

struct MemVar {
    std::string name;  // upper case, at most 10 characters
    Value value;       // character, number, date or logical
};

// --- files -------------------------------------------------------------------------------
// __msave: writes every variable whose name matches `skeleton` ("mf*") when `like`, or does
// not match it when not `like`, to the memory file `file` (".mem" added when it has no
// extension). Variables holding nil or an array are not saved. The file is replaced in one
// step (temporary file, sync, rename), so a failure leaves the old file intact; `access`
// decides its permission bits (files.h: a replacement keeps the old file's, Access::Owner
// makes it the owner's only). A failure raises eg::Create or eg::Write (retry and default
// allowed; default saves nothing); so does a text longer than 65,534 bytes, before
// anything is written. A file that this run found but could not read (memFileUnread) is
// never replaced: saving it raises eg::Write (default allowed) and writes nothing, so what
// it holds stays for its owner to mend.
void msave(Runtime& rt, std::string_view file, std::string_view skeleton, bool like = true,
           Access access = Access::Kept);

// What __mrestore found.
enum class MemRead {
    Read,        // every variable of the file is assigned
    Missing,     // no file of that name
    Damaged,     // the file does not follow the layout
    Unreadable,  // the file is there but cannot be read (no permission, not a regular file)
};
// __mrestore: reads every variable of the memory file and assigns it as a public variable.
// `additive` keeps the other variables; otherwise every public variable is released first.
// A missing file (oscode 2) or a damaged one (oscode 13, "invalid data") raises eg::Io
// (error 101; retry and default allowed) and changes no variable; after the default the
// result says why, and a file that is there but was not read counts as unread for the rest
// of the run (memFileUnread) until a later restore reads it.
MemRead mrestore(Runtime& rt, std::string_view file, bool additive);
// Whether the memory file `file` is there but could not be read by this run's last restore.
bool memFileUnread(Runtime& rt, std::string_view file);

// --- bytes -------------------------------------------------------------------------------
// The bytes of a memory file holding `vars` (texts at most 65,534 bytes). A number with a
// fraction records `fractionDecimals` as its decimals (whole numbers 0).
std::string encodeMemFile(const std::vector<MemVar>& vars, int fractionDecimals);
// Reads the bytes of a memory file into `out`. Returns false and the reason in `why` when
// the bytes are damaged; `out` is then unspecified.
bool decodeMemFile(std::string_view bytes, std::vector<MemVar>& out, std::string& why);

}  // namespace platform

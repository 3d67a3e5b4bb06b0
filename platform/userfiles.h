// userfiles — the files of the user's that the program reads and writes only on request (the
// text import and export of a memo window), so that they stay his.
//
// Owns: looking up what a typed name reaches (fileError), reading a file's head with its
// size (readText), appending to a file itself (writeAfter), and rewriting a file so that it
// keeps its rights and owner (rewrite).
// Does not own: the program's own files and their writers (files: FileSystem::replace, which
// the rewrite uses), file-name rules (filename).
// Calls below: platform files (DiskFile, FileSystem, openRegular, regularFileError, Fault),
// filename (diskName), cp850, runtime. Also calls: POSIX (stat, access, fchown, fchmod, unlink).
//
// Every function takes a program name (passed through diskName) and returns 0 or the reason
// it failed, as Fault::err (an errno, or kNotRegular for a FIFO, socket or device). Only
// regular files are read or written: a FIFO, socket, device or directory stays as it was.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Runtime;

// 0 when `name` reaches a regular file, else why not (ENOENT when there is nothing).
int fileError(Runtime& rt, const std::string& name);

// At most `limit` bytes from the start of the regular file `name` into `text`, its whole size
// into `size`.
int readText(Runtime& rt, const std::string& name, size_t limit, std::string& text, uint64_t& size);

// `text` into the existing regular file `name` itself from byte `at` on: the file keeps its
// inode, owner, permission bits and links, and every byte before `at`.
int writeAfter(Runtime& rt, const std::string& name, const std::string& text, uint64_t at);

// `text` as the whole new content of `name`, written beside it and renamed into place. A
// file that was there passes on its permission bits but set-id and sticky, and its owner and
// group as far as the process may give them (an ordinary user only his own groups); a new
// file follows the umask. Where the directory takes no new file but the file itself may be
// written, the file is written in place.
int rewrite(Runtime& rt, const std::string& name, const std::string& text);

}  // namespace platform

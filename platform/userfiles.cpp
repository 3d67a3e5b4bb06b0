// userfiles — the user's files that the text import and export read and write. See
// userfiles.h.
#include "platform/userfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp850.h"
#include "platform/filename.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The reason of a failure, never 0.
int reasonOf(const Fault& f) { return f.err != 0 ? f.err : EIO; }

// Writes `text` into the regular file `path` itself from `at` on, ends the file there when
// `truncate` is set, and forces it to the disk.
void writeInPlace(FileSystem& fs, const std::string& path, const std::string& text, uint64_t at,
                  bool truncate) {
    DiskFile f(fs, path, DiskFile::Mode::ReadWrite);
    f.writeAt(text.data(), text.size(), at);
    if (truncate) f.truncate(at + text.size());
    f.sync();
}

// Gives the new file `tmp` the owner, group and permission bits (less set-id and sticky) of
// `old`: the owner and group only as far as the process may, the bits always.
void takeOver(const std::string& tmp, const struct stat& old) {
    int fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) fault(eg::Write, cp850(u8"Datei kann nicht geöffnet werden"), tmp, -1, errno);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), old.st_gid);
    int rc = ::fchmod(fd, old.st_mode & 0777);
    int err = errno;
    ::close(fd);
    if (rc != 0) fault(eg::Write, "Dateirechte können nicht gesetzt werden", tmp, -1, err);
}

// Replaces the regular file `path` (described by `old`) by one holding `text`, with its
// rights and owner: written under the temporary name, given them, and renamed over it
// (Access::Owner: the rename keeps the bits just given). A failure removes the temporary file.
void replaceKeepingRights(FileSystem& fs, const std::string& path, const std::string& text,
                          const struct stat& old) {
    std::string tmp = FileSystem::tempName(path);
    try {
        DiskFile f(fs, tmp, DiskFile::Mode::Create, Access::Owner);
        f.writeAt(text.data(), text.size(), 0);
        f.sync();
        f.close();
        takeOver(tmp, old);
        fs.rename(tmp, path, Access::Owner);
    } catch (const Fault&) {
        ::unlink(tmp.c_str());
        throw;
    }
}

}  // namespace

int fileError(Runtime& rt, const std::string& name) {
    return regularFileError(diskName(rt.set, name, ""));
}

int readText(Runtime& rt, const std::string& name, size_t limit, std::string& text,
             uint64_t& size) {
    try {
        DiskFile f(rt.files, diskName(rt.set, name, ""), DiskFile::Mode::Read);
        size = f.size();
        text.assign(std::min<uint64_t>(limit, size), '\0');
        text.resize(f.readAt(text.data(), text.size(), 0));
        return 0;
    } catch (const Fault& f) {
        text.clear();
        return reasonOf(f);
    }
}

int writeAfter(Runtime& rt, const std::string& name, const std::string& text, uint64_t at) {
    try {
        writeInPlace(rt.files, diskName(rt.set, name, ""), text, at, false);
        return 0;
    } catch (const Fault& f) {
        return reasonOf(f);
    }
}

int rewrite(Runtime& rt, const std::string& name, const std::string& text) {
    std::string path = diskName(rt.set, name, "");
    try {
        struct stat old;
        bool there = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        if (!there)
            rt.files.replace(path, text);
        else if (::access(directoryOf(path).c_str(), W_OK) != 0)
            writeInPlace(rt.files, path, text, 0, true);  // its own rights decide (the open)
        else
            replaceKeepingRights(rt.files, path, text, old);
        return 0;
    } catch (const Fault& f) {
        return reasonOf(f);
    }
}

}  // namespace platform

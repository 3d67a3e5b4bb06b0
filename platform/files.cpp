// files — the file interface (DiskFile, FileSystem) with fault injection and the one place
// where faults start. The program's file operations are in files_ops.cpp.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/cp850.h"
#include "platform/filename.h"

namespace platform {

std::string osReason(int err) {
    switch (err) {
        case kNotRegular:
            return cp850(u8"keine gewöhnliche Datei");
        case ENOSPC:
            return cp850(u8"Kein Platz mehr auf dem Datenträger");
        case EDQUOT:
            return cp850(u8"Speicherkontingent erschöpft");
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case ENOENT:
            return "Datei oder Verzeichnis nicht vorhanden";
        case EROFS:
            return cp850(u8"Datenträger ist schreibgeschützt");
        case EIO:
            return "Ein-/Ausgabefehler";
        case EISDIR:
            return "ist ein Verzeichnis";
        case ENOTDIR:
            return "ein Teil des Namens ist kein Verzeichnis";
        case EEXIST:
            return "Datei ist bereits vorhanden";
        case EMFILE:
        case ENFILE:
            return "zu viele offene Dateien";
        case EFBIG:
            return cp850(u8"Datei zu groß");
        case ENAMETOOLONG:
            return "Name zu lang";
        default:
            return "Systemfehler " + std::to_string(err);
    }
}

int dosError(int err) {
    switch (err) {
        case 0:
            return 0;
        case ENOENT:
            return 2;  // file not found
        case ENOTDIR:
        case ELOOP:
            return 3;  // path not found
        case EMFILE:
        case ENFILE:
            return 4;  // too many open files
        case EACCES:
        case EPERM:
        case EISDIR:
        case kNotRegular:
            return 5;  // access denied
        case EROFS:
            return 19;  // write-protected
        case EEXIST:
            return 80;  // file exists
        case ENOSPC:
        case EDQUOT:
            return 112;  // disk full
        case ENAMETOOLONG:
            return 206;  // name too long
        default:
            return 31;  // general failure
    }
}

void fault(int gencode, std::string description, const std::string& file, long long offset,
           int err) {
    if (offset >= 0) description += " (Stelle " + std::to_string(offset) + ")";
    if (err != 0) description += ": " + osReason(err);
    ErrorInfo e = makeError(gencode, gencode, std::move(description), file, {}, dosError(err));
    // Missing files and failed writes may be tried again; every fault may be skipped.
    e.canretry = gencode != eg::Corruption;
    e.candefault = true;
    throw Fault{std::move(e), err};
}

// Why `st` is no file to open: 0 for a regular file.
static int notRegular(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
}

int regularFileError(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return notRegular(st);
}

int openRegular(const std::string& path, int flags, int& err) {
    if ((err = regularFileError(path)) != 0) return -1;
    struct stat st;
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return err = errno, -1;
    // The name may have been replaced between the two looks: the open file decides.
    if (::fstat(fd, &st) != 0 || (err = notRegular(st)) != 0) {
        if (err == 0) err = errno;
        ::close(fd);
        return -1;
    }
    err = 0;
    return fd;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// --- FileSystem ----------------------------------------------------------------------------

// A large file that a rename replaces is released later: the last close of its content frees
// its blocks and cached pages, which for the 300 MB of a large knowledge base keeps the kernel
// busy for about a tenth of a second. A descriptor opened before the rename keeps that work
// for releaseReplaced, which the keyboard calls once the screen is drawn and the program waits
// for a key. The name is replaced at once, as before; only the freeing of the old content
// comes later (after a crash the file system frees it when mounted).
static constexpr off_t kReleaseLater = 8 << 20;

// A descriptor of `path` when it is a large regular file, else -1.
static int keepReplaced(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kReleaseLater)
        return -1;
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The last close of a large file makes the kernel free its blocks (0.1 s for 300 MB), so a
// thread closes them while the program reads its key. It starts only here, after the renames
// of a rewrite, so the freeing never slows their directory syncs.
void FileSystem::releaseReplaced() {
    if (replaced_.empty()) return;
    waitReleased();
    releasing_ = std::thread([fds = std::move(replaced_)] {
        for (int fd : fds) ::close(fd);
    });
    replaced_.clear();
}

void FileSystem::waitReleased() {
    if (releasing_.joinable()) releasing_.join();
}

FileSystem::~FileSystem() {
    releaseReplaced();
    waitReleased();
}

void FileSystem::mutation(const std::string& path, const char* what) {
    if (failAfter_ >= 0 && mutations_ >= failAfter_) {
        fault(eg::Write, "Schreibfehler (eingespeist: " + std::string(what) + ")", path, -1,
              ENOSPC);
    }
    ++mutations_;
}

double FileSystem::freeSpace(const std::string& dir) const {
    if (freeSpace_) return *freeSpace_;
    struct statvfs st;
    if (statvfs(dir.c_str(), &st) != 0) return 0;
    return double(st.f_bavail) * double(st.f_frsize);
}

// The permission bits of a new file: 0666 less the umask.
static mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives the file `from` the permission bits of `to` when `to` is a regular file, else those
// of a new file, never more than a new file's: the replacement of a file keeps its mode, so a
// table or memory file made private by its owner stays private, while no execute, set-id or
// wider bits come in, and nothing from a device or FIFO the name led to.
// `from` is opened without following a link, so only the program's own new file changes.
static void keepMode(const std::string& from, const std::string& to) {
    struct stat st;
    mode_t mode = newFileMode();
    if (::stat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode &= st.st_mode;
    int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) fault(eg::Write, cp850(u8"Datei kann nicht geöffnet werden"), from, -1, errno);
    int rc = ::fchmod(fd, mode);
    int err = errno;
    ::close(fd);
    if (rc != 0) fault(eg::Write, "Dateirechte können nicht gesetzt werden", from, -1, err);
}

// Refuses to replace a file `to` that the user may not write: a rename needs only the
// directory's permission, which would get round the file's own. access() asks with the real
// user's rights. A name that leads nowhere (a dangling link) replaces nothing.
static void mayReplace(const std::string& to) {
    struct stat st;
    if (::lstat(to.c_str(), &st) != 0) return;
    if (::access(to.c_str(), W_OK) != 0 && errno != ENOENT)
        fault(eg::Write, cp850(u8"Datei darf nicht überschrieben werden"), to, -1, errno);
}

// Forces the directory of `path` to the disk; 0, or the errno of the failure.
static int syncDirectory(const std::string& path) {
    int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd < 0) return errno;
    int rc = ::fsync(dfd);
    int err = errno;
    ::close(dfd);
    return rc != 0 ? err : 0;
}

void FileSystem::rename(const std::string& from, const std::string& to, Access access) {
    mutation(to, "rename");
    mayReplace(to);
    if (access == Access::Kept) keepMode(from, to);
    int replaced = keepReplaced(to);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        if (replaced >= 0) ::close(replaced);
        fault(eg::Write, "Umbenennen fehlgeschlagen", to, -1, err);
    }
    if (replaced >= 0) replaced_.push_back(replaced);
    // The new name is durable only once the directory is on disk. The rename is done either
    // way, so a failure here is not reported as its failure.
    syncDirectory(to);
}

void FileSystem::replace(const std::string& path, const std::string& bytes, Access access) {
    std::string tmp = tempName(path);
    try {
        DiskFile f(*this, tmp, DiskFile::Mode::Create, access);
        f.writeAt(bytes.data(), bytes.size(), 0);
        f.sync();
        f.close();
        rename(tmp, path, access);
    } catch (const Fault&) {
        ::unlink(tmp.c_str());  // nothing half-written stays behind; a missing one is fine
        throw;
    }
}

void FileSystem::syncDirectoryOf(const std::string& path) {
    mutation(path, "sync");
    if (int err = syncDirectory(path))
        fault(eg::Write, "Verzeichnis kann nicht gesichert werden", path, -1, err);
}

bool FileSystem::remove(const std::string& path) {
    if (!exists(path)) return false;
    ++mutations_;  // counted, but a full disk still lets a file be removed
    return ::unlink(path.c_str()) == 0;
}

bool FileSystem::exists(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::pair<uint64_t, uint64_t>> FileSystem::identity(const std::string& path) const {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino));
}

std::vector<std::pair<std::string, uint64_t>> FileSystem::list(const std::string& dir,
                                                               const std::string& pattern) const {
    std::vector<std::pair<std::string, uint64_t>> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        struct stat st;
        std::string full = dir + "/" + e->d_name;
        if (!nameMatches(pattern, e->d_name) || ::stat(full.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) out.emplace_back(e->d_name, uint64_t(st.st_size));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// --- DiskFile ------------------------------------------------------------------------------

// Creates `path` new and exclusively for writing, never through a symbolic link: a stale
// file or link of that name goes first (unlink removes a link, never what it points to), and
// O_EXCL | O_NOFOLLOW refuse whatever appears there in between. Returns the descriptor or -1.
static int createExclusive(const std::string& path, Access access) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    mode_t mode = access == Access::Owner ? 0600 : 0666;  // the umask applies to both
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

DiskFile::DiskFile(FileSystem& fs, std::string path, Mode mode, Access access)
    : fs_(&fs), path_(std::move(path)) {
    if (mode == Mode::Create) {
        fs.mutation(path_, "create");
        fd_ = createExclusive(path_, access);
        if (fd_ < 0) fault(eg::Create, "Datei kann nicht angelegt werden", path_, -1, errno);
        return;
    }
    int err = 0;
    fd_ = openRegular(path_, mode == Mode::ReadWrite ? O_RDWR : O_RDONLY, err);
    if (fd_ < 0) fault(eg::Open, cp850(u8"Datei kann nicht geöffnet werden"), path_, -1, err);
}

DiskFile::~DiskFile() { close(); }

DiskFile::DiskFile(DiskFile&& o) noexcept : fs_(o.fs_), fd_(o.fd_), path_(std::move(o.path_)) {
    o.fd_ = -1;
}

DiskFile& DiskFile::operator=(DiskFile&& o) noexcept {
    if (this != &o) {
        close();
        fs_ = o.fs_;
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

void DiskFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

size_t DiskFile::readAt(void* buf, size_t n, uint64_t off) const {
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, off_t(off + done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) fault(eg::Io, "Lesefehler", path_, (long long)(off + done), errno);
        if (r == 0) break;
        done += size_t(r);
    }
    return done;
}

void DiskFile::writeAt(const void* buf, size_t n, uint64_t off) {
    fs_->mutation(path_, "write");
    size_t done = 0;
    while (done < n) {
        ssize_t r =
            ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, off_t(off + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fault(eg::Write, "Schreibfehler", path_, (long long)(off + done), errno);
        done += size_t(r);
    }
}

void DiskFile::writeAt(const std::vector<std::string_view>& parts, uint64_t off) {
    fs_->mutation(path_, "write");
    std::vector<iovec> iov;
    for (std::string_view part : parts) {
        if (!part.empty()) iov.push_back({const_cast<char*>(part.data()), part.size()});
    }
    for (size_t i = 0; i < iov.size();) {
        int n = int(std::min<size_t>(iov.size() - i, IOV_MAX));
        ssize_t r = ::pwritev(fd_, &iov[i], n, off_t(off));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fault(eg::Write, "Schreibfehler", path_, (long long)off, errno);
        off += uint64_t(r);
        for (size_t done = size_t(r); done > 0;) {  // past the parts written, into a part begun
            size_t step = std::min(done, iov[i].iov_len);
            iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + step;
            iov[i].iov_len -= step;
            done -= step;
            if (iov[i].iov_len == 0) ++i;
        }
    }
}

bool DiskFile::copyFrom(const DiskFile& src, uint64_t from, size_t n, uint64_t off) {
    fs_->mutation(path_, "write");
    loff_t in = loff_t(from), out = loff_t(off);
    for (size_t left = n; left > 0;) {
        ssize_t r = ::copy_file_range(src.fd_, &in, fd_, &out, left, 0);
        if (r < 0 && errno == EINTR) continue;
        bool unsupported =
            r < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL);
        if (unsupported && left == n) return false;
        if (r <= 0) fault(eg::Write, "Schreibfehler", path_, (long long)out, r == 0 ? EIO : errno);
        left -= size_t(r);
    }
    return true;
}

void DiskFile::truncate(uint64_t size) {
    fs_->mutation(path_, "truncate");
    if (::ftruncate(fd_, off_t(size)) != 0)
        fault(eg::Write, cp850(u8"Kürzen fehlgeschlagen"), path_, -1, errno);
}

void DiskFile::sync() {
    fs_->mutation(path_, "sync");
    if (::fsync(fd_) != 0)
        fault(eg::Write, "Schreiben auf die Platte fehlgeschlagen", path_, -1, errno);
}

void DiskFile::syncData() {
    fs_->mutation(path_, "sync");
    if (::fdatasync(fd_) != 0) syncFailed(path_, errno);
}

int DiskFile::syncDataBeside() const {
    if (fs_->syncsBesideFail()) return EIO;
    return ::fdatasync(fd_) == 0 ? 0 : errno;
}

void syncFailed(const std::string& path, int err) {
    fault(eg::Write, "Sichern auf die Platte fehlgeschlagen", path, -1, err);
}

void DiskFile::startWriteBack(uint64_t off, uint64_t n) {
    ::sync_file_range(fd_, off_t(off), off_t(n), SYNC_FILE_RANGE_WRITE);
}

uint64_t DiskFile::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fault(eg::Io, cp850(u8"Dateigröße nicht lesbar"), path_, -1, errno);
    return uint64_t(st.st_size);
}

}  // namespace platform

// files — the file interface (DiskFile, FileSystem) with fault injection and the one place
// where faults start. The program's file operations are in files_ops.cpp.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

void fault(int gencode, std::string description, const std::string& file, long long offset,
           int oscode) {
    if (offset >= 0) description += " (offset " + std::to_string(offset) + ")";
    if (oscode != 0) description += std::string(": ") + std::strerror(oscode);
    ErrorInfo e = makeError(gencode, gencode, std::move(description), file, {}, oscode);
    // Missing files and failed writes may be tried again; every fault may be skipped.
    e.canretry = gencode != eg::Corruption;
    e.candefault = true;
    throw Fault{std::move(e)};
}

static std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// --- FileSystem ----------------------------------------------------------------------------

void FileSystem::mutation(const std::string& path, const char* what) {
    if (failAfter_ >= 0 && mutations_ >= failAfter_) {
        fault(eg::Write, std::string(what) + " failed (injected)", path, -1, ENOSPC);
    }
    ++mutations_;
}

double FileSystem::freeSpace(const std::string& dir) const {
    if (freeSpace_) return *freeSpace_;
    struct statvfs st;
    if (statvfs(dir.c_str(), &st) != 0) return 0;
    return double(st.f_bavail) * double(st.f_frsize);
}

void FileSystem::rename(const std::string& from, const std::string& to) {
    mutation(to, "rename");
    if (::rename(from.c_str(), to.c_str()) != 0) fault(eg::Write, "rename failed", to, -1, errno);
    // The new name is durable only once the directory is on disk.
    int dfd = ::open(directoryOf(to).c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool FileSystem::remove(const std::string& path) {
    if (!exists(path)) return false;
    mutation(path, "remove");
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

// Matches a name against a pattern of * (any run) and ? (any one byte), byte for byte.
static bool matches(const char* p, const char* n) {
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            for (const char* k = n;; ++k) {
                if (matches(p + 1, k)) return true;
                if (!*k) return false;
            }
        }
        if (!*n || (*p != '?' && *p != *n)) return false;
    }
    return !*n;
}

std::vector<std::pair<std::string, uint64_t>> FileSystem::list(const std::string& dir,
                                                               const std::string& pattern) const {
    std::vector<std::pair<std::string, uint64_t>> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        struct stat st;
        std::string full = dir + "/" + e->d_name;
        if (!matches(pattern.c_str(), e->d_name) || ::stat(full.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) out.emplace_back(e->d_name, uint64_t(st.st_size));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// --- DiskFile ------------------------------------------------------------------------------

DiskFile::DiskFile(FileSystem& fs, std::string path, Mode mode) : fs_(&fs), path_(std::move(path)) {
    int flags = O_RDONLY;
    if (mode == Mode::ReadWrite) flags = O_RDWR;
    if (mode == Mode::Create) {
        fs.mutation(path_, "create");
        flags = O_RDWR | O_CREAT | O_TRUNC;
    }
    fd_ = ::open(path_.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fault(mode == Mode::Create ? eg::Create : eg::Open,
              mode == Mode::Create ? "cannot create file" : "cannot open file", path_, -1, errno);
    }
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
        if (r < 0) fault(eg::Io, "read failed", path_, (long long)(off + done), errno);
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
        if (r <= 0) fault(eg::Write, "write failed", path_, (long long)(off + done), errno);
        done += size_t(r);
    }
}

void DiskFile::truncate(uint64_t size) {
    fs_->mutation(path_, "truncate");
    if (::ftruncate(fd_, off_t(size)) != 0) fault(eg::Write, "truncate failed", path_, -1, errno);
}

void DiskFile::sync() {
    fs_->mutation(path_, "sync");
    if (::fsync(fd_) != 0) fault(eg::Write, "sync failed", path_, -1, errno);
}

void DiskFile::syncData() {
    fs_->mutation(path_, "sync");
    if (::fdatasync(fd_) != 0) fault(eg::Write, "sync failed", path_, -1, errno);
}

void DiskFile::startWriteBack(uint64_t off, uint64_t n) {
    ::sync_file_range(fd_, off_t(off), off_t(n), SYNC_FILE_RANGE_WRITE);
}

uint64_t DiskFile::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fault(eg::Io, "cannot read file size", path_, -1, errno);
    return uint64_t(st.st_size);
}

}  // namespace platform

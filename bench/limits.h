// limits — what the disk and the kernel allow, measured in the bench's own process (no
// process started): reading files (pread into one buffer), copying them (copy_file_range,
// the kernel's copy that cp also uses) and copying them durably (the same, then fdatasync of
// each copy). The bench's operations are measured against these and against the same limits
// reached through cat and cp, which include starting processes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

[[noreturn]] inline void failed(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

// Reads every byte of `files` with pread into one buffer of 128 KB (cat's read size).
inline void readFiles(const std::vector<std::string>& files) {
    static std::vector<char> buf(128 * 1024);
    for (const auto& name : files) {
        int fd = ::open(name.c_str(), O_RDONLY);
        if (fd < 0) failed(name);
        off_t at = 0;
        for (ssize_t n; (n = ::pread(fd, buf.data(), buf.size(), at)) > 0;) at += n;
        ::close(fd);
    }
}

// Copies `from` to `to` inside the kernel; with `durable`, the copy's data reaches the disk
// (fdatasync) before it is closed.
inline void copyFile(const std::string& from, const std::string& to, bool durable) {
    int in = ::open(from.c_str(), O_RDONLY);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) failed(from + " -> " + to);
    struct stat st {};
    ::fstat(in, &st);
    for (off_t left = st.st_size; left > 0;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n <= 0) failed("copy_file_range " + to);
        left -= n;
    }
    if (durable && ::fdatasync(out) != 0) failed("fdatasync " + to);
    ::close(in);
    ::close(out);
}

}  // namespace bench

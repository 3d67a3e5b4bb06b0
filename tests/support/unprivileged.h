// unprivileged — running part of a test as an ordinary user. The suite runs as root in CI,
// and root reads and writes every file whatever its mode, so a case about a file the user may
// not read runs in a child process that has dropped to user and group 65534 (nobody).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace support {

constexpr uid_t kNobody = 65534;

// Hands `dir` and everything below it to the ordinary user, so that it can work there as the
// program works in its directory (as root; otherwise the files are the user's already).
// False when a file could not be handed over.
inline bool giveToNobody(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return true;
    bool ok = ::chown(dir.c_str(), kNobody, kNobody) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        ok = ::lchown(e.path().c_str(), kNobody, kNobody) == 0 && ok;
    return ok;
}

// Runs `body` in a child process as the ordinary user (dropping from root first; a test run
// by an ordinary user stays that user) and returns what `body` returned, 255 when the child
// could not drop to the user, or 256 and above when it died of a signal. The child leaves by
// _exit, so nothing of the test framework runs twice.
inline int asNobody(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        bool dropped = ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 &&
                                            ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
        ::_exit(dropped ? body() : 255);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
}

}  // namespace support

// as_user — runs a piece of a test as an ordinary user, for the cases where the permission
// bits of a file matter: the suite runs as root in CI, and root may write any file.
//
// asOrdinaryUser forks; the child drops to the unprivileged user 65534 (nobody) for good (a
// test run by an ordinary user stays that user), runs the case in the current directory and hands
// back a text (empty when all went as expected, else what went wrong) through a pipe; the parent
// waits and returns that text. The current directory is opened to all first, so that the user may
// create files there.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace support {

inline constexpr uid_t kOrdinaryUser = 65534;

// Whether the test process may become another user (it runs as root).
inline bool canDropToOrdinaryUser() { return ::geteuid() == 0; }

// Hands `dir` and everything below it to the ordinary user, so that it can work there as the
// program works in its directory (as root; otherwise the files are the user's already).
// False when a file could not be handed over.
inline bool giveToOrdinaryUser(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return true;
    bool ok = ::chown(dir.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        ok = ::lchown(e.path().c_str(), kOrdinaryUser, kOrdinaryUser) == 0 && ok;
    return ok;
}

// Runs `fn` as the user kOrdinaryUser in a child process and returns its text; a child that
// could not drop its rights, threw or died returns a text that says so.
inline std::string asOrdinaryUser(const std::function<std::string()>& fn) {
    ::chmod(".", 0777);
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        bool dropped =
            ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(kOrdinaryUser) == 0 &&
                                 ::setuid(kOrdinaryUser) == 0 && ::getuid() != 0);
        if (!dropped) {
            out = "could not become an ordinary user";
        } else {
            try {
                out = fn();
            } catch (const std::exception& e) {
                out = std::string("exception: ") + e.what();
            } catch (...) {
                out = "exception";
            }
        }
        ssize_t w = ::write(fds[1], out.data(), out.size());
        ::_exit(w == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string got;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + got;
    return got;
}

}  // namespace support

// Skips the test when the process cannot drop to an ordinary user (it does not run as root).
#define SKIP_UNLESS_ROOT() \
    if (!support::canDropToOrdinaryUser()) GTEST_SKIP() << "needs root to drop rights"

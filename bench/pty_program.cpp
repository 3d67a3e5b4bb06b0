// pty_program — a program under a pseudo-terminal. See pty_program.h for what it owns.
#include "bench/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

[[noreturn]] void fail(const std::string& why, const std::string& output = {}) {
    std::fprintf(stderr, "pty: %s\n", why.c_str());
    if (!output.empty()) std::fprintf(stderr, "terminal output so far:\n%s\n", output.c_str());
    std::exit(1);
}

// The child's side: the environment of a user's terminal, then the program.
[[noreturn]] void execChild(const std::string& exe, const std::string& dir,
                            const std::vector<std::string>& args, Clock::rep* execAt) {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    *execAt = Clock::now().time_since_epoch().count();
    ::execv(exe.c_str(), argv.data());
    _exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const std::string& exe, const std::string& dir,
                       const std::vector<std::string>& args) {
    // the child writes the moment of its exec into a page both processes share
    void* page = ::mmap(nullptr, sizeof(Clock::rep), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) fail("mmap");
    auto* execAt = static_cast<Clock::rep*>(page);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::fflush(nullptr);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("forkpty");
    if (pid_ == 0) execChild(exe, dir, args, execAt);
    // the exec time is there once the child wrote anything or blocks; read it at the end
    execAt_ = execAt;
}

PtyProgram::~PtyProgram() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
    ::munmap(execAt_, sizeof(Clock::rep));
}

Clock::time_point PtyProgram::exec() const { return Clock::time_point(Clock::duration(*execAt_)); }

bool PtyProgram::drain() {
    bool got = false;
    for (;;) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN)) return got;
        char buf[16384];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return got;
        output_.append(buf, size_t(n));
        got = true;
    }
}

// /proc/PID/syscall: "NR ARG0 ..." while the process sleeps in a system call, "running" else.
bool PtyProgram::blockedReading() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    long nr = -1;
    std::string fd;
    if (!(in >> nr >> fd)) return false;
    return nr == SYS_read && fd == "0x0";
}

PtyProgram::Wait PtyProgram::waitForKeyRead(std::string_view text, double limitSeconds) {
    Clock::time_point start = Clock::now();
    Wait w{};
    bool shown = false;
    for (;;) {
        drain();
        if (!shown && !output_.empty() && output_.find(text) != std::string::npos) {
            shown = true;
            w.shown = Clock::now();
        }
        if (shown && blockedReading()) {
            w.reading = Clock::now();
            return w;
        }
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) fail("the program ended", output_);
        if (secondsBetween(start, Clock::now()) > limitSeconds)
            fail("no key read after \"" + std::string(text) + "\"", output_);
        if (!shown) {
            pollfd pfd{master_, POLLIN, 0};
            ::poll(&pfd, 1, 1);
        } else if (secondsBetween(w.shown, Clock::now()) > 0.001) {
            // a long wait (the disk): look less often, so that the watching takes no CPU
            // from the work it waits for
            ::usleep(20);
        }
    }
}

Clock::time_point PtyProgram::send(std::string_view bytes) {
    drain();
    output_.clear();
    if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) fail("write");
    return Clock::now();
}

}  // namespace bench

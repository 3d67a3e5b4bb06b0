// pty_program — a program run under a pseudo-terminal of 80 x 25, watched from outside the
// way a user at a terminal waits for it: when did a text reach the screen, and when did the
// program block reading its next key.
//
// Owns: starting a program with forkpty in a directory (TERM=xterm-256color, LC_ALL=C.UTF-8,
// the moment of its exec taken in the child just before execv), reading everything it writes
// to the terminal, sending it keys, and killing it at the end. "Blocked reading a key" is read
// from /proc/PID/syscall: the process sleeps in read(2) on its standard input, the terminal.
// Does not own: what the program is or which texts to wait for (the bench's operations).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

class PtyProgram {
  public:
    // Starts `exe` with `args` in `dir`; exits the bench with a message when it cannot.
    PtyProgram(const std::string& exe, const std::string& dir,
               const std::vector<std::string>& args = {});
    ~PtyProgram();  // kills the program (SIGKILL) and reaps it
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // The moment just before the child called execv.
    Clock::time_point exec() const;

    struct Wait {
        Clock::time_point shown;    // the text had arrived on the terminal
        Clock::time_point reading;  // and then the program was blocked reading a key
    };
    // Reads the terminal until `text` has arrived in what the program wrote since the last
    // send (or since its start) and the program then sleeps in a read of the terminal.
    // Exits the bench with the terminal's output when that takes longer than `limitSeconds`.
    Wait waitForKeyRead(std::string_view text, double limitSeconds = 60);

    // Writes `bytes` to the terminal as typed keys; returns the moment after the write.
    Clock::time_point send(std::string_view bytes);

  private:
    bool drain();  // reads what is waiting; false when nothing was
    bool blockedReading() const;

    pid_t pid_ = -1;
    int master_ = -1;
    Clock::rep* execAt_ = nullptr;  // in a page shared with the child
    std::string output_;            // written by the program since the last send
};

}  // namespace bench

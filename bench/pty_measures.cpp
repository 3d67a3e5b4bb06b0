// pty_measures — the program at a real terminal. See pty_measures.h for what it owns.
#include "bench/pty_measures.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/pty_program.h"
#include "platform/runtime.h"
#include "platform/workarea.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDown = "\x1b[B";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kIns = "\x1b[2~";
constexpr int kPagesToMiddle = 90;  // pages of the 6-row question window to mid-text

double ms(Clock::time_point a, Clock::time_point b) { return 1000 * secondsBetween(a, b); }

// Question 1 of the sample base TERV gets a text of 64 KB in lines of 57 bytes.
void bigQuestion(const std::string& dir) {
    std::string text;
    while (text.size() < 64000)
        text += "Ein Absatz mit Worten, der am Ende der Zeile umbricht.\r\n";
    fs::path back = fs::current_path();
    fs::current_path(dir);
    {
        platform::Runtime rt;
        platform::dbusearea(rt, false, "terv");
        platform::dbgoto(rt, 1);
        platform::fieldput(rt, "FRAGE", platform::Value(text));
        platform::dbcloseall(rt);
    }
    fs::current_path(back);
}

// Types `keys` and waits until the program has answered them and reads the next key.
void type(PtyProgram& prog, const std::string& keys, const std::string& shown = "") {
    prog.send(keys);
    prog.waitForKeyRead(shown);
}

// The tervan keystrokes: file menu, "Bearbeiten", the middle of the question, insert mode,
// then 'x' (each shifts the rest of its line and, once the line is full, wraps it).
void tervanKeystrokes(const Programs& progs, int keys, Samples& out) {
    freshDataCopy(progs, "term");
    bigQuestion("term");
    ::sync();
    PtyProgram prog(progs.tervan, "term");
    prog.waitForKeyRead("Installation");
    type(prog, kDown);
    type(prog, kDown);
    type(prog, "\r", "Scriptliste");
    type(prog, kDown);
    type(prog, kDown);
    type(prog, "\r", "Ein Absatz");
    for (int i = 0; i < kPagesToMiddle; ++i) type(prog, kPgDn);
    type(prog, kIns);
    for (int i = 0; i < keys; ++i) {
        Clock::time_point sent = prog.send("x");
        out["tervan keystroke"].push_back(ms(sent, prog.waitForKeyRead("").reading));
    }
}

void smallKeystrokes(const Programs& progs, int keys, Samples& out) {
    PtyProgram prog(progs.smallMenu, "term");
    prog.waitForKeyRead("Installation");
    for (int i = 0; i < keys; ++i) {
        Clock::time_point sent = prog.send("x");
        out["small keystroke"].push_back(ms(sent, prog.waitForKeyRead("").reading));
    }
}

}  // namespace

void freshDataCopy(const Programs& progs, const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(progs.data))
        if (e.path().filename().string()[0] != '.')
            fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
}

double startToKeyRead(const std::string& exe, const std::string& dir, const std::string& name,
                      Samples& out) {
    PtyProgram prog(exe, dir);
    PtyProgram::Wait w = prog.waitForKeyRead("Installation");
    out[name + " menu"].push_back(ms(prog.exec(), w.shown));
    out[name + " key read"].push_back(ms(prog.exec(), w.reading));
    return out[name + " key read"].back();
}

void terminalRound(const Programs& progs, int starts, int keys, Samples& out) {
    for (int i = 0; i < starts; ++i) {
        freshDataCopy(progs, "term");
        ::sync();
        double tervan = startToKeyRead(progs.tervan, "term", "tervan", out);
        double small = startToKeyRead(progs.smallMenu, "term", "small", out);
        out["start difference"].push_back(tervan - small);
    }
    tervanKeystrokes(progs, keys, out);
    smallKeystrokes(progs, keys, out);
}

}  // namespace bench

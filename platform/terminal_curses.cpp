// terminal_curses — the real terminal through ncursesw; the only file that includes curses.
//
// Owns: showing the screen model (CP850 bytes as their Unicode characters, code 255 and
// invisible cells as blanks, 16 foreground and background colours as colour pairs, the
// cursor), the character encoding of the terminal (UTF-8 whatever the environment's locale,
// see useUtf8Characters), the checks at start (a terminal that is unknown, cannot place the
// cursor, is no terminal at all or is smaller than 80 x 25 is refused before anything is
// shown), the terminal's restoration when a signal ends the program (see SignalGuard), the
// size check while running
// (a terminal made smaller shows a message instead of a garbled screen; a resize redraws
// everything), reading the code points that the terminal sends, which keymap turns into key
// codes (with the function keys that the terminal's description names), and the end of
// input (end of file, or a terminal hung up), which ends the program.
// Does not own: the cells (screen), key decoding tables (keymap), buffering (keyboard).
//
// Input runs in raw mode with curses' own key translation off, so that every escape
// sequence reaches keymap unchanged; an ESC is a key of its own when nothing follows it
// within kSequenceMs.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "platform/keymap.h"
#include "platform/terminal.h"

// Last: curses defines macros (scroll, timeout, erase, ...) that would clash with ours.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace platform {

namespace {

// How long the rest of an escape sequence may take to arrive.
constexpr int kSequenceMs = 30;

// DOS colour number (N B G BG R RB GR W) -> curses colour.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// --- the character encoding ----------------------------------------------------------

bool utf8Characters() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// ncursesw draws and reads characters in the encoding of LC_CTYPE. Under a locale that is
// not UTF-8 (LANG=C, POSIX or none) box lines and umlauts would show as blanks and the first
// key outside ASCII would stop all input for good; as nearly every terminal today speaks
// UTF-8, LC_CTYPE then gets a UTF-8 locale of its own (the rest of the locale stays as the
// environment says). Where the system has none, the program refuses to start.
void useUtf8Characters() {
    std::setlocale(LC_ALL, "");
    if (utf8Characters()) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && utf8Characters()) return;
    throw TerminalUnusable(reinterpret_cast<const char*>(
        u8"Keine UTF-8-Zeichenumgebung: TERVAN braucht für Bildschirm und Tastatur eine "
        u8"UTF-8-Locale (etwa C.UTF-8), und das System hat keine."));
}

// --- restoring the terminal when a signal ends the program -------------------------------

// Signals whose default action ends the program. SIGKILL and SIGSTOP cannot be caught;
// SIGTSTP and SIGWINCH are curses' own.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV,
                                  SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,    SIGTRAP};

// What a signal handler needs to give the terminal back: the mode it had before curses took
// it, and the bytes that undo curses' screen (leave the alternate screen, show the cursor,
// reset the attributes), prepared beforehand because a handler may not allocate. A handler
// can reach nothing but a global, hence this one; only CursesTerminal (one at a time) sets it.
struct TerminalRestore {
    termios mode{};
    bool haveMode = false;
    char reset[256] = {};
    size_t resetLen = 0;
};
TerminalRestore gRestore;

// Gives the terminal back, then lets the signal end the program as it would have: the exit
// status says which signal it was, and the clean-end flag on disk stays false, so the next
// start reorganises. Only async-signal-safe calls.
extern "C" void restoreTerminalAndEnd(int sig) {
    if (gRestore.resetLen > 0) {
        ssize_t ignored = ::write(STDOUT_FILENO, gRestore.reset, gRestore.resetLen);
        (void)ignored;
    }
    if (gRestore.haveMode) ::tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.mode);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Appends a terminfo string to the reset bytes, without its padding marks ("$<5>"), which
// only slow terminals need.
void collectReset(const char* seq) {
    for (const char* c = seq; *c != 0; ++c) {
        if (c[0] == '$' && c[1] == '<' && std::strchr(c, '>') != nullptr) {
            c = std::strchr(c, '>');
            continue;
        }
        if (gRestore.resetLen < sizeof gRestore.reset) gRestore.reset[gRestore.resetLen++] = *c;
    }
}

// While the terminal is in curses' hands, every ending signal whose action was the default
// one before curses started restores the terminal first. A signal the caller ignores (as
// nohup does) or handles stays as it was.
class SignalGuard {
  public:
    // Call before curses starts: remembers the terminal's mode and which signals to guard.
    SignalGuard() {
        gRestore = TerminalRestore{};
        gRestore.haveMode = ::tcgetattr(STDIN_FILENO, &gRestore.mode) == 0;
        for (int sig : kEndingSignals) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
                guarded_.push_back(sig);
        }
    }
    // Call once curses has set the terminal up: prepares the reset bytes and installs the
    // handler.
    void arm() {
        for (const char* cap : {"rmcup", "cnorm", "sgr0"}) {
            const char* seq = tigetstr(cap);
            if (seq != nullptr && seq != reinterpret_cast<const char*>(-1)) collectReset(seq);
        }
        for (int sig : guarded_) {
            struct sigaction sa {};
            sa.sa_handler = restoreTerminalAndEnd;
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
        }
    }
    ~SignalGuard() {
        for (int sig : guarded_) std::signal(sig, SIG_DFL);
        gRestore = TerminalRestore{};
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

  private:
    std::vector<int> guarded_;
};

// --- the terminal ----------------------------------------------------------------------

class CursesTerminal : public Terminal {
  public:
    CursesTerminal();
    ~CursesTerminal() override {
        endwin();
        delscreen(screen_);
    }
    void flush(Screen& s) override;
    int readKey(int timeoutMs) override;
    bool isColor() const override { return color_; }
    void beep() override { ::beep(); }

  private:
    bool fits() const { return LINES >= Screen::Rows && COLS >= Screen::Cols; }
    void setupColors();
    short pairOf(Attr a, attr_t& extra) const;
    void drawRow(const Screen& s, int r);
    void showTooSmall();
    bool readChar(int timeoutMs, char32_t& c);

    SignalGuard signals_;  // first: restores the terminal on a signal until curses has ended
    SCREEN* screen_ = nullptr;
    bool color_ = false;
    bool bright_ = false;  // 16 colours: bright colours as colours, not as bold
    std::u32string pending_;
    FunctionKeys fkeys_;  // what the terminal's description names F1 to F10
    Screen* last_ = nullptr;
};

// The terminal's name for messages.
std::string termName() {
    const char* t = std::getenv("TERM");
    return t && *t ? t : "(leer)";
}

std::string text(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Why the terminal that curses has just set up cannot show the program, or "".
std::string unusable() {
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1))
        return text(u8"Das Terminal (TERM=") + termName() +
               text(
                   u8") kann den Cursor nicht setzen. TERVAN braucht ein Bildschirm-Terminal "
                   u8"wie xterm oder linux.");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        return text(
            u8"Kein Terminal: TERVAN braucht für Eingabe und Ausgabe ein Terminal (Standard"
            u8"eingabe und -ausgabe dürfen nicht umgeleitet sein).");
    if (LINES < Screen::Rows || COLS < Screen::Cols)
        return text(
                   u8"Das Terminal ist zu klein: TERVAN braucht mindestens 80 x 25 Zeichen "
                   u8"(jetzt ") +
               std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
    return {};
}

// The sequences that the terminal's description gives for F1 to F10 (kf1 to kf10).
FunctionKeys describedFunctionKeys() {
    FunctionKeys keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string cap = "kf" + std::to_string(i + 1);
        const char* seq = tigetstr(cap.c_str());
        if (seq == nullptr || seq == reinterpret_cast<const char*>(-1)) continue;
        for (const char* c = seq; *c; ++c)
            keys[i].push_back(char32_t(static_cast<unsigned char>(*c)));
    }
    return keys;
}

// Sets curses up on standard input and output; a terminal that cannot show the program is
// put back as it was and refused.
SCREEN* openScreen() {
    SCREEN* s = newterm(nullptr, stdout, stdin);
    if (!s)
        throw TerminalUnusable(text(u8"Das Terminal (TERM=") + termName() +
                               text(u8") ist unbekannt."));
    std::string why = unusable();
    if (why.empty()) return s;
    endwin();
    delscreen(s);
    throw TerminalUnusable(why);
}

// Whether standard input has ended, after curses found no key: hung up, or readable with
// nothing to read (end of file). A key that arrived meanwhile counts as input.
bool inputEnded() {
    pollfd pfd{fileno(stdin), POLLIN, 0};
    if (::poll(&pfd, 1, 0) <= 0) return false;
    if (pfd.revents & (POLLERR | POLLNVAL)) return true;
    int waiting = 0;
    return ::ioctl(pfd.fd, FIONREAD, &waiting) != 0 || waiting <= 0;
}

CursesTerminal::CursesTerminal() {
    useUtf8Characters();
    screen_ = openScreen();
    signals_.arm();
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    fkeys_ = describedFunctionKeys();
    setupColors();
}

// Pairs 1..256 for 16 x 16 colours when the terminal has them, else 1..64 for 8 x 8
// (bright foreground as bold, bright background as blink).
void CursesTerminal::setupColors() {
    color_ = has_colors();
    if (!color_) return;
    start_color();
    bright_ = COLORS >= 16 && COLOR_PAIRS > 256;
    int n = bright_ ? 16 : 8;
    for (int bg = 0; bg < n; ++bg)
        for (int fg = 0; fg < n; ++fg)
            init_pair(short(1 + bg * n + fg), short(kCursesColor[fg & 7] + (fg & 8)),
                      short(kCursesColor[bg & 7] + (bg & 8)));
}

short CursesTerminal::pairOf(Attr a, attr_t& extra) const {
    int fg = attr::fg(a), bg = attr::bg(a);
    extra = (a & attr::Underline) ? A_UNDERLINE : A_NORMAL;
    if (!color_) {
        if (bg == W && fg != W) extra |= A_REVERSE;
        return 0;
    }
    if (bright_) return short(1 + bg * 16 + fg);
    if (fg & 8) extra |= A_BOLD;
    if (bg & 8) extra |= A_BLINK;
    return short(1 + (bg & 7) * 8 + (fg & 7));
}

void CursesTerminal::drawRow(const Screen& s, int r) {
    cchar_t line[Screen::Cols];
    for (int c = 0; c < Screen::Cols; ++c) {
        const Cell& cell = s.at(r, c);
        bool blank = cell.ch == 0xFF || (cell.attr & attr::Hidden);  // code 255 shows as a blank
        wchar_t wc[2] = {blank ? L' ' : wchar_t(cp850ToUnicode(cell.ch)), 0};
        attr_t extra;
        short pair = pairOf(cell.attr, extra);
        setcchar(&line[c], wc, extra, pair, nullptr);
    }
    mvadd_wchnstr(r, 0, line, Screen::Cols);
}

void CursesTerminal::showTooSmall() {
    erase();
    curs_set(0);
    std::string msg = reinterpret_cast<const char*>(
        u8"Terminal zu klein: bitte mindestens 80 x 25 Zeichen (jetzt ");
    msg += std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
    mvaddnstr(0, 0, msg.c_str(), -1);
    refresh();
}

void CursesTerminal::flush(Screen& s) {
    last_ = &s;
    if (!fits()) {
        showTooSmall();
        s.clean();
        return;
    }
    for (int r = 0; r < Screen::Rows; ++r)
        if (s.dirty(r)) drawRow(s, r);
    bool visible = s.cursor() != 0 && s.row() >= 0 && s.row() < Screen::Rows;
    curs_set(visible ? 1 : 0);
    if (visible) move(s.row(), std::min(std::max(s.col(), 0), Screen::Cols - 1));
    refresh();
    s.clean();
}

// Reads one code point within timeoutMs (< 0: without limit). A resize redraws and counts
// as no input.
bool CursesTerminal::readChar(int timeoutMs, char32_t& c) {
    timeout(timeoutMs);
    wint_t wc = 0;
    int r = get_wch(&wc);
    if (r == ERR) {
        if (inputEnded()) throw InputEnded{};
        return false;
    }
    if (r == KEY_CODE_YES) {
        if (wc == KEY_RESIZE && last_) {
            clear();
            last_->markAllDirty();
            flush(*last_);
        }
        return false;
    }
    c = char32_t(wc);
    return true;
}

int CursesTerminal::readKey(int timeoutMs) {
    for (;;) {
        char32_t c;
        if (pending_.empty()) {
            if (!readChar(timeoutMs, c)) {
                if (timeoutMs >= 0) return kNoKey;
                continue;
            }
            pending_.push_back(c);
        }
        Decoded d = decodeInput(pending_, true, fkeys_);
        while (d.used == 0) {  // an escape sequence not complete yet
            if (!readChar(kSequenceMs, c)) {
                d = decodeInput(pending_, false, fkeys_);
                break;
            }
            pending_.push_back(c);
            d = decodeInput(pending_, true, fkeys_);
        }
        pending_.erase(0, d.used);
        if (d.key != kNoKey && fits()) return d.key;  // keys typed blind are dropped
        if (timeoutMs >= 0 && pending_.empty()) return kNoKey;
    }
}

}  // namespace

std::unique_ptr<Terminal> makeCursesTerminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace platform

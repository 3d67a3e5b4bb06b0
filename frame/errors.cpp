// errors — the error handler `zverror` and `errormessa`. See errors.h for what it owns.
#include "frame/errors.h"

#include <vector>

#include "platform/alert.h"
#include "platform/funcs.h"
#include "platform/memo_text.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

// A number as text without leading blanks (STR, then LTRIM).
std::string number(double n) { return platform::ltrim(platform::str(platform::Settings{}, n)); }

// Puts the handler's own callback back when zverror leaves, however it leaves.
class PreviousCallbackInForce {
  public:
    explicit PreviousCallbackInForce(Program& p) : p_(p), own_(p.rt.err.errorblock(p.syserrorbl)) {}
    ~PreviousCallbackInForce() { p_.rt.err.errorblock(std::move(own_)); }
    PreviousCallbackInForce(const PreviousCallbackInForce&) = delete;
    PreviousCallbackInForce& operator=(const PreviousCallbackInForce&) = delete;

  private:
    Program& p_;
    platform::ErrorHook::Block own_;
};

std::vector<std::string> choicesFor(const platform::ErrorInfo& e) {
    std::vector<std::string> c{"Abbrechen", "Verlassen"};
    if (e.canretry) c.push_back("Wiederholen");
    if (e.candefault) c.push_back("Ignorieren");
    return c;
}

// Shows the alert until a choice is made (Esc shows it again); returns the chosen text.
std::string chooseInAlert(Program& p, const platform::ErrorInfo& e, const std::string& msg) {
    std::string text = msg;
    if (e.oscode != 0) text += ";(DOS Fehler " + number(e.oscode) + ")";
    std::vector<std::string> choices = choicesFor(e);
    int n = 0;
    while (n == 0) n = platform::alert(p.rt, text, choices);
    return choices[n - 1];
}

// Writes the message from the next row on, over as many rows as it needs, broken between
// words where it can: a file name or an error code at its end is never cut off.
void printWrapped(Program& p, const std::string& msg) {
    platform::MemoText lines(msg, platform::Screen::Cols, true);
    std::string_view text = lines.text();
    for (size_t i = 0; i < lines.lineCount(); ++i)
        platform::qout6(p.rt, text.substr(lines.line(i).start, lines.line(i).len));
}

// "Abbrechen" and "Verlassen": the message on a cleared screen, a key, exit code 1. The
// message also goes to main, which repeats it on standard error after the terminal is
// restored.
[[noreturn]] void endProgram(Program& p, const platform::ErrorInfo& e, std::string msg) {
    if (e.oscode != 0) msg += " (DOS Error " + number(e.oscode) + ") ";
    platform::scroll(p.rt, 0, 0, 24, 79);
    platform::setpos(p.rt, 0, 0);
    printWrapped(p, msg);
    platform::wait_(p.rt);
    p.rt.err.errorlevel(1);
    // __quit
    throw platform::QuitException{1, msg};
}

}  // namespace

Value zverror(Program& p, platform::ErrorInfo& e) {
    std::string choice;
    std::string msg;
    {
        PreviousCallbackInForce guard(p);
        if (e.gencode == platform::eg::Io && e.oscode == 32) p.rt.err.neterr(true);
        if (e.gencode == 998 && e.candefault) p.rt.err.neterr(true);
        msg = errormessa(e);
        choice = chooseInAlert(p, e, msg);
    }
    if (choice == "Wiederholen") return Value(true);
    if (choice == "Ignorieren") return e.gencode == 411 ? Value(0) : Value(false);
    endProgram(p, e, msg);
}

std::string errormessa(const platform::ErrorInfo& e) {
    std::string s = e.severity > 901 ? "Fehler " : "Warnung ";
    s += e.subsystem.isChar() ? e.subsystem.str() : "???";
    s += e.subcode.isNumber() ? "/" + number(e.subcode.number()) : "/???";
    s += "  " + e.descriptio;
    if (!platform::empty(Value(e.filename)))
        s += ": " + e.filename;
    else if (!platform::empty(Value(e.operation)))
        s += ": " + e.operation;
    if (e.gencode == platform::eg::Io && e.oscode == 0) s += " Druckerfehler ist wahrscheinlich!";
    return s;
}

void installErrorHandler(Program& p) {
    p.syserrorbl = p.rt.err.errorblock([&p](platform::ErrorInfo& e) { return zverror(p, e); });
}

}  // namespace frame

// setting — SET by number: a getter and a setter, each one switch with one case per `Set`
// naming its Settings field. Neither switch has a default, so a setting added to `Set` and
// forgotten in either is a compiler warning; a number that names no setting is refused
// after the getter's switch.
#include "platform/setting.h"

#include <string>

#include "platform/cp850.h"
#include "platform/printer.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Raises the wrong-argument error for SET(n, v); nothing is changed.
void badArgument(Runtime& rt, Set n) {
    ErrorInfo e = makeError(eg::Arg, int(n), "Falsches Argument", {}, "SET");
    e.candefault = true;
    rt.err.raise(std::move(e));
}

// A switch: a logical, or the text "ON"/"OFF" in any case.
bool toSwitch(Runtime& rt, Set n, const Value& v, bool& out) {
    if (v.isLogical()) return out = v.logical(), true;
    if (v.isChar() && (asciiUpper(v.str()) == "ON" || asciiUpper(v.str()) == "OFF"))
        return out = asciiUpper(v.str()) == "ON", true;
    badArgument(rt, n);
    return false;
}

bool toNumber(Runtime& rt, Set n, const Value& v, int& out) {
    if (v.isNumber()) return out = int(v.number()), true;
    badArgument(rt, n);
    return false;
}

bool toText(Runtime& rt, Set n, const Value& v, std::string& out) {
    if (v.isChar()) return out = v.str(), true;
    badArgument(rt, n);
    return false;
}

// Set::Device: "PRINTER" directs positioned output to the printer, anything else to the screen.
void setDevice(Runtime& rt, const Value& v) {
    std::string device;
    if (toText(rt, Set::Device, v, device))
        rt.set.deviceToPrinter = asciiUpper(device) == "PRINTER";
}

void setPort(Runtime& rt, const Value& v) {
    std::string port;
    if (!toText(rt, Set::PrinterPort, v, port)) return;
    rt.set.printerFile = port;
    setPrinterPort(rt, port);
}

}  // namespace

Value set_(Runtime& rt, Set n) {
    Settings& s = rt.set;
    switch (n) {
        case Set::Decimals:
            return s.decimals;
        case Set::DateFormat:
            return s.dateFormat;
        case Set::Epoch:
            return s.epoch;
        case Set::DeletedHidden:
            return s.deletedHidden;
        case Set::Console:
            return s.console;
        case Set::Device:
            return s.deviceToPrinter ? "PRINTER" : "SCREEN";
        case Set::Printer:
            return s.printer;
        case Set::PrinterPort:
            return s.printerFile;
        case Set::Scoreboard:
            return s.scoreboard;
        case Set::Delimiters:
            return s.delimiters;
        case Set::DelimiterChars:
            return s.delimiterChars;
        case Set::Ansi:
            return s.ansi;
        case Set::OpenErrorReport:
            return s.openErrorReport;
    }
    badArgument(rt, n);
    return {};
}

Value set_(Runtime& rt, Set n, const Value& v) {
    Value old = set_(rt, n);
    Settings& s = rt.set;
    switch (n) {
        case Set::Decimals:
            toNumber(rt, n, v, s.decimals);
            break;
        case Set::DateFormat:
            toText(rt, n, v, s.dateFormat);
            break;
        case Set::Epoch:
            toNumber(rt, n, v, s.epoch);
            break;
        case Set::DeletedHidden:
            toSwitch(rt, n, v, s.deletedHidden);
            break;
        case Set::Console:
            toSwitch(rt, n, v, s.console);
            break;
        case Set::Device:
            setDevice(rt, v);
            break;
        case Set::Printer:
            toSwitch(rt, n, v, s.printer);
            break;
        case Set::PrinterPort:
            setPort(rt, v);
            break;
        case Set::Scoreboard:
            toSwitch(rt, n, v, s.scoreboard);
            break;
        case Set::Delimiters:
            toSwitch(rt, n, v, s.delimiters);
            break;
        case Set::DelimiterChars:
            toText(rt, n, v, s.delimiterChars);
            break;
        case Set::Ansi:
            toSwitch(rt, n, v, s.ansi);
            break;
        case Set::OpenErrorReport:
            toSwitch(rt, n, v, s.openErrorReport);
            break;
    }
    return old;
}

}  // namespace platform

// setting — SET by number: one flat table from numbers to Settings fields.
#include "platform/setting.h"

#include <string>

#include "platform/cp850.h"
#include "platform/printer.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Raises the wrong-argument error for SET(n, v); nothing is changed.
void badArgument(Runtime& rt, int n) {
    ErrorInfo e = makeError(eg::Arg, n, "Falsches Argument", {}, "SET");
    e.candefault = true;
    rt.err.raise(std::move(e));
}

// A switch: a logical, or the text "ON"/"OFF" in any case.
bool toSwitch(Runtime& rt, int n, const Value& v, bool& out) {
    if (v.isLogical()) return out = v.logical(), true;
    if (v.isChar() && (asciiUpper(v.str()) == "ON" || asciiUpper(v.str()) == "OFF"))
        return out = asciiUpper(v.str()) == "ON", true;
    badArgument(rt, n);
    return false;
}

bool toNumber(Runtime& rt, int n, const Value& v, int& out) {
    if (v.isNumber()) return out = int(v.number()), true;
    badArgument(rt, n);
    return false;
}

bool toText(Runtime& rt, int n, const Value& v, std::string& out) {
    if (v.isChar()) return out = v.str(), true;
    badArgument(rt, n);
    return false;
}

// Setting 20: "PRINTER" directs positioned output to the printer, anything else to the screen.
void setDevice(Runtime& rt, const Value& v) {
    std::string device;
    if (toText(rt, 20, v, device)) rt.set.deviceToPrinter = asciiUpper(device) == "PRINTER";
}

void setPort(Runtime& rt, const Value& v) {
    std::string port;
    if (!toText(rt, 24, v, port)) return;
    rt.set.printerFile = port;
    setPrinterPort(rt, port);
}

}  // namespace

Value set_(Runtime& rt, int n) {
    Settings& s = rt.set;
    switch (n) {
        case 3:
            return s.decimals;
        case 4:
            return s.dateFormat;
        case 5:
            return s.epoch;
        case 11:
            return s.deletedHidden;
        case 17:
            return s.console;
        case 20:
            return s.deviceToPrinter ? "PRINTER" : "SCREEN";
        case 23:
            return s.printer;
        case 24:
            return s.printerFile;
        case 32:
            return s.scoreboard;
        case 33:
            return s.delimiters;
        case 34:
            return s.delimiterChars;
        case 72:
            return s.ansi;
        case 80:
            return s.openErrorReport;
        default:
            badArgument(rt, n);
            return {};
    }
}

Value set_(Runtime& rt, int n, const Value& v) {
    Value old = set_(rt, n);
    Settings& s = rt.set;
    switch (n) {
        case 3:
            toNumber(rt, n, v, s.decimals);
            break;
        case 4:
            toText(rt, n, v, s.dateFormat);
            break;
        case 5:
            toNumber(rt, n, v, s.epoch);
            break;
        case 11:
            toSwitch(rt, n, v, s.deletedHidden);
            break;
        case 17:
            toSwitch(rt, n, v, s.console);
            break;
        case 20:
            setDevice(rt, v);
            break;
        case 23:
            toSwitch(rt, n, v, s.printer);
            break;
        case 24:
            setPort(rt, v);
            break;
        case 32:
            toSwitch(rt, n, v, s.scoreboard);
            break;
        case 33:
            toSwitch(rt, n, v, s.delimiters);
            break;
        case 34:
            toText(rt, n, v, s.delimiterChars);
            break;
        case 72:
            toSwitch(rt, n, v, s.ansi);
            break;
        case 80:
            toSwitch(rt, n, v, s.openErrorReport);
            break;
    }
    return old;
}

}  // namespace platform

// cmdline — the check of the command line and the usage text.
#include "frame/cmdline.h"

#include <cctype>

namespace frame {

namespace {

// Whether an argument is made of the colour switches only ("/C", "/m", "/C/M"); an empty
// argument counts as none given.
bool onlySwitches(const std::string& arg) {
    for (size_t i = 0; i < arg.size(); i += 2) {
        char sw =
            char(std::toupper(static_cast<unsigned char>(i + 1 < arg.size() ? arg[i + 1] : 0)));
        if (arg[i] != '/' || (sw != 'C' && sw != 'M')) return false;
    }
    return true;
}

}  // namespace

ArgumentCheck checkArguments(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help") return {CommandLine::Help, {}};
    for (const std::string& a : args)
        if (!onlySwitches(a)) return {CommandLine::Refused, "unbekanntes Argument \"" + a + "\""};
    if (args.size() > 2) return {CommandLine::Refused, "zu viele Argumente"};
    return {};
}

std::string usage() {
    return reinterpret_cast<const char*>(
        u8"Aufruf: tervan [/C | /M]\n"
        u8"Startet TERVAN im aktuellen Verzeichnis, das die Wissensbasen und Tabellen hält.\n"
        u8"  /C      Farbdarstellung (ein Terminal ohne Farben zeigt sie wie /M)\n"
        u8"  /M      Schwarzweiß-Darstellung\n"
        u8"  --help  diese Hilfe\n"
        u8"Ohne Schalter wählt das Terminal. Bei zwei Argumenten gilt nur das erste\n"
        u8"(\"/C /M\" zeigt Farben); in einem Argument gewinnt /M (\"/C/M\").\n");
}

}  // namespace frame

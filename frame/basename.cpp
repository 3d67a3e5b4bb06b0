// basename — which names may name a knowledge base. See basename.h.
#include "frame/basename.h"

#include <algorithm>
#include <array>

#include "frame/messages.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/funcs.h"

namespace frame {

namespace {

// The program's own files by their base part: the memory files of the settings and the
// passwords, the protocol, printer-setup, driver, report-head and catalogue tables, and the
// work files of creating a base and of the reorganisation. A test holds the delivered data
// set and the README to this list.
constexpr std::array<std::string_view, 11> kReserved = {
    "UDAT",  "UPASS", "TPROTO", "DRUART", "TREIBER", "GAFMT",
    "GBFMT", "GCFMT", "SORIL",  "TEMP",   "$TEMP$",
};

// Why `name` is not a plain name of the current directory; "" when it is.
std::string plainNameFault(std::string_view name) {
    if (name.empty()) return "kein Name";
    if (name.front() == ' ') return "Leerzeichen am Anfang";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "Steuerzeichen im Namen";
    if (name.find_first_of("/\\:") != std::string_view::npos) return "Pfad im Namen";
    if (name.find_first_of("*?") != std::string_view::npos) return "Platzhalter im Namen";
    if (name.find('.') != std::string_view::npos) return "Punkt im Namen";
    return {};
}

}  // namespace

bool reservedBaseName(std::string_view name) {
    std::string up = platform::upper(platform::trim(name));
    return std::find(kReserved.begin(), kReserved.end(), up) != kReserved.end();
}

std::span<const std::string_view> reservedBaseNames() { return kReserved; }

bool plainFileName(std::string_view name) { return plainNameFault(name).empty(); }

std::string baseNameFault(std::string_view name) {
    if (platform::cp850ToUtf8(name).size() > kMaxBaseName) return "Name zu lang";
    std::string fault = plainNameFault(name);
    if (fault.empty() && reservedBaseName(name)) return "Name einer Programmdatei";
    return fault;
}

bool validBaseName(std::string_view name) { return baseNameFault(name).empty(); }

std::string currentBaseName(Program& p) {
    std::string name = platform::alltrim(p.v.mfdatei.get().strOr());
    return validBaseName(name) ? name : std::string();
}

namespace {

// The reason that tellNoBase shows.
std::string whyNoBase(Program& p) {
    std::string base = currentBaseName(p);
    if (base.empty()) return platform::cp850(u8"Kein Kontextbaum geöffnet!");
    std::string memo = base + ".DBT";
    if (!platform::file(p.rt, memo))
        return "Memodatei " + memo + " fehlt: Kontextbaum " + base + " ist nicht offen!";
    return "Kontextbaum " + base + " ist nicht offen!";
}

}  // namespace

void tellNoBase(Program& p) {
    meldung(p, msg::ShowAndWait, whyNoBase(p));
    meldung(p, msg::Show, "");
}

}  // namespace frame

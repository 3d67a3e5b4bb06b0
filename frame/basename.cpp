// basename — which names may name a knowledge base. See basename.h.
#include "frame/basename.h"

#include <algorithm>
#include <array>

#include "platform/funcs.h"

namespace frame {

namespace {

// The program's own files by their base part: the memory files of the settings and the
// passwords, the protocol, printer-setup, driver, report-head and catalogue tables, and the
// work files of creating a base and of the reorganisation.
constexpr std::array<std::string_view, 11> kReserved = {
    "UDAT",  "UPASS", "TPROTO", "DRUART", "TREIBER", "GAFMT",
    "GBFMT", "GCFMT", "SORIL",  "TEMP",   "$TEMP$",
};

}  // namespace

bool reservedBaseName(std::string_view name) {
    std::string up = platform::upper(platform::trim(name));
    return std::find(kReserved.begin(), kReserved.end(), up) != kReserved.end();
}

bool plainFileName(std::string_view name) {
    if (name.empty() || name.front() == ' ') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return name.find_first_of("/\\:*?.") == std::string_view::npos;
}

bool validBaseName(std::string_view name) { return plainFileName(name) && !reservedBaseName(name); }

std::string currentBaseName(Program& p) { return platform::alltrim(p.v.mfdatei.get().strOr()); }

}  // namespace frame

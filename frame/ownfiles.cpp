// ownfiles — which files are the program's own. See ownfiles.h.
#include "frame/ownfiles.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/cp850.h"
#include "platform/filename.h"

namespace frame {

namespace {

// The extensions of the program's files: tables and their memo files (knowledge bases are
// ".dbf" with any name), memory files, tables of its own (".omb"), indexes, the side file of
// a base, and the temporary file every writer renames into place.
constexpr std::array<std::string_view, 9> kOwnExtensions = {
    "dbf", "dbt", "mem", "omb", "idx", "ntx", "ndx", "tbk", "tvtmp",
};

// Work files without one of those extensions: the markers of the reorganisation (tind, and
// of earlier versions) and the structure table of a new base (kbtable).
constexpr std::array<std::string_view, 3> kOwnNames = {"tind.neu.ok", "temp.ok", "$temp$.tmp"};

template <size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view s) {
    for (std::string_view x : list)
        if (x == s) return true;
    return false;
}

// Whether a file name of the current directory (on disk) is one of the program's.
bool ownName(const std::string& fileName) {
    std::string n = platform::asciiLower(fileName);
    if (among(kOwnNames, n)) return true;
    // The printer port files lpt1.prn to lpt9.prn.
    if (n.size() == 8 && n.starts_with("lpt") && n[3] >= '1' && n[3] <= '9' && n.ends_with(".prn"))
        return true;
    return among(kOwnExtensions, platform::extensionOf(n));
}

std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The full path of the file that `path` reaches: itself with links followed when it exists,
// else its directory's full path and its name; "" when its directory does not exist.
std::string reached(const std::string& path) {
    if (std::string full = realPath(path); !full.empty()) return full;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return realPath(".") + "/" + path;
    std::string dir = realPath(slash == 0 ? "/" : path.substr(0, slash));
    return dir.empty() ? dir : dir + path.substr(slash);
}

}  // namespace

bool programFile(Program& p, const std::string& name) {
    std::string full = reached(platform::diskName(p.rt.set, name, ""));
    size_t slash = full.rfind('/');
    if (slash == std::string::npos) return false;
    std::string dir = full.substr(0, slash == 0 ? 1 : slash);
    return dir == realPath(".") && ownName(full.substr(slash + 1));
}

}  // namespace frame

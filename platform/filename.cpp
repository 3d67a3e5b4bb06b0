// filename — program names to disk names and back.
#include "platform/filename.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/cp850.h"

namespace platform {

namespace {

size_t fileStart(std::string_view name) {
    size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The lower case of a character: ASCII and the Latin-1 capitals (À to Þ but ×), which hold
// every capital letter of the code page.
char32_t lowerCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

std::u32string lowered(std::u32string s) {
    for (char32_t& c : s) c = lowerCase(c);
    return s;
}

// The characters of a program name: ASCII bytes as they are (a name holds no display
// glyphs), the others through the code page.
std::u32string fromProgram(std::string_view name) {
    std::u32string out;
    for (unsigned char b : name) out.push_back(b < 0x80 ? char32_t(b) : cp850ToUnicode(b));
    return out;
}

// The characters of a name on disk: UTF-8 when it is well-formed, else CP850 bytes (a file
// named by an older version or copied from DOS).
std::u32string fromDisk(std::string_view name) {
    std::u32string out;
    return decodeUtf8(name, out) ? out : fromProgram(name);
}

std::string toUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

// How a part of a program name is written on disk, lower-cased when `lower` is set.
using Encoding = std::string (*)(std::string_view part, bool lower);

// The disk encoding: UTF-8.
std::string utf8Part(std::string_view part, bool lower) {
    std::u32string cs = fromProgram(part);
    return toUtf8(lower ? lowered(cs) : cs);
}

// The bytes unchanged: how a listed name that the code page cannot show comes back.
std::string bytesPart(std::string_view part, bool lower) {
    return lower ? asciiLower(part) : std::string(part);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The existing directory that `dir` (ending in a separator) reaches when each of its parts
// may differ in case; "" when there is none.
std::string directoryInAnyCase(const std::string& dir) {
    std::string found;
    size_t at = 0;
    if (!dir.empty() && dir[0] == '/') found = "/", at = 1;
    while (at < dir.size()) {
        size_t end = dir.find('/', at);
        if (end == std::string::npos) end = dir.size();
        found = existingCase(found + dir.substr(at, end - at));
        if (!isDirectory(found)) return {};
        found += '/';
        at = end + 1;
    }
    return found;
}

// The directory part of a name on disk: as written when that directory exists; else, under
// `pathlower`, in lower case when that one exists, else the directory whose parts differ from
// the written ones only in case, else in lower case. A directory is someone's, named as its
// owner wrote it: only the program's own names follow its case rule.
std::string directoryPart(const Settings& s, std::string_view dir, Encoding enc) {
    std::string typed = enc(dir, false);
    if (dir.empty() || !s.pathlower || isDirectory(typed)) return typed;
    std::string lower = enc(dir, true);
    if (isDirectory(lower)) return lower;
    std::string found = directoryInAnyCase(typed);
    return found.empty() ? lower : found;
}

// The settings' rules applied to `name`, its parts written with `enc`.
std::string applyRules(const Settings& s, std::string_view name, std::string_view defaultExt,
                       Encoding enc) {
    size_t start = fileStart(name);
    std::string n =
        directoryPart(s, name.substr(0, start), enc) + enc(name.substr(start), s.lowerfiles);
    std::string ext = asciiLower(extensionOf(n));
    if (ext.empty() && !defaultExt.empty()) {
        n = withExtension(n, s.lowerfiles ? asciiLower(defaultExt) : std::string(defaultExt));
    } else if (s.translext && (ext == "ntx" || ext == "ndx")) {
        n = withExtension(n, "idx");
    }
    return n;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether `n` matches `p`: * any run of characters, ? any one character.
bool glob(std::u32string_view p, std::u32string_view n) {
    while (!p.empty()) {
        if (p.front() == U'*') {
            for (size_t k = 0; k <= n.size(); ++k)
                if (glob(p.substr(1), n.substr(k))) return true;
            return false;
        }
        if (n.empty() || (p.front() != U'?' && p.front() != n.front())) return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
    size_t start = fileStart(name);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < start) return {};
    return name.substr(dot + 1);
}

std::string withExtension(std::string_view name, std::string_view ext) {
    size_t start = fileStart(name);
    size_t dot = name.rfind('.');
    std::string base(dot == std::string_view::npos || dot < start ? name : name.substr(0, dot));
    return base + "." + std::string(ext);
}

std::string diskName(const Settings& s, std::string_view name, std::string_view defaultExt) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string n = applyRules(s, name, defaultExt, utf8Part);
    if (n.find_first_of("*?") != std::string::npos) return n;
    std::string found = existingCase(n);
    if (exists(found)) return found;
    // A listed name that the code page cannot show reaches the program as its bytes.
    std::string raw = applyRules(s, name, defaultExt, bytesPart);
    std::u32string check;
    if (raw != n && decodeUtf8(raw, check)) {
        std::string other = existingCase(raw);
        if (exists(other)) return other;
    }
    return n;
}

std::string existingCase(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    size_t start = fileStart(path);
    std::string dir = start == 0 ? std::string(".") : path.substr(0, start);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return path;
    std::u32string want = lowered(fromDisk(std::string_view(path).substr(start)));
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry = e->d_name;
        if (lowered(fromDisk(entry)) == want && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best.empty() ? path : path.substr(0, start) + best;
}

std::string programName(std::string_view diskFileName) {
    std::u32string cs;
    if (!decodeUtf8(diskFileName, cs)) return std::string(diskFileName);
    std::string out;
    for (char32_t c : cs) {
        int b = unicodeToCp850(c);
        if (b < 0 || (c >= 0x80 && b < 0x80)) return std::string(diskFileName);
        out.push_back(char(b));
    }
    return out;
}

bool nameMatches(std::string_view pattern, std::string_view entry) {
    return glob(lowered(fromDisk(pattern)), lowered(fromDisk(entry)));
}

}  // namespace platform

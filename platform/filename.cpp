// filename — program names to disk names.
#include "platform/filename.h"

#include <algorithm>
#include <cctype>

namespace platform {

static size_t fileStart(std::string_view name) {
    size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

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

static std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string diskName(const Settings& s, std::string_view name, std::string_view defaultExt) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string n(name);
    size_t start = fileStart(n);
    if (s.pathlower) n = lower(n.substr(0, start)) + n.substr(start);
    if (s.lowerfiles) n = n.substr(0, start) + lower(n.substr(start));
    std::string ext = lower(std::string(extensionOf(n)));
    if (ext.empty() && !defaultExt.empty()) {
        n = withExtension(n, s.lowerfiles ? lower(std::string(defaultExt)) : defaultExt);
    } else if (s.translext && (ext == "ntx" || ext == "ndx")) {
        n = withExtension(n, "idx");
    }
    return n;
}

}  // namespace platform

// files_ops — the program's file operations: FILE, ADIR, ferase, frename, __copyfile,
// diskspace, memoread, memowrit, and the removal of unfinished writes' temporary files. Every
// name passes through diskName; every write goes to a temporary name first and is renamed
// into place, so a reader never sees half a file.
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/filename.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// Directory and file-name pattern of a program-given name.
std::pair<std::string, std::string> splitPattern(const Runtime& rt, const std::string& pattern) {
    std::string n = diskName(rt.set, pattern, "");
    size_t slash = n.rfind('/');
    if (slash == std::string::npos) return {".", n};
    return {slash == 0 ? "/" : n.substr(0, slash), n.substr(slash + 1)};
}

std::string readWhole(FileSystem& fs, const std::string& path) {
    DiskFile f(fs, path, DiskFile::Mode::Read);
    std::string text(f.size(), '\0');
    text.resize(f.readAt(text.data(), text.size(), 0));
    return text;
}

void fillArray(const Value& target, size_t i, Value v) {
    if (target.isArray() && i < target.arr().size()) target.arr()[i] = std::move(v);
}

}  // namespace

// FILE
bool file(Runtime& rt, const std::string& pattern) {
    auto [dir, pat] = splitPattern(rt, pattern);
    return !rt.files.list(dir, pat).empty();
}

// ADIR
int adir(Runtime& rt, const std::string& pattern, const Value& names, const Value& sizes) {
    auto [dir, pat] = splitPattern(rt, pattern);
    auto found = rt.files.list(dir, pat);
    for (size_t i = 0; i < found.size(); ++i) {
        fillArray(names, i, Value(programName(found[i].first)));
        fillArray(sizes, i, Value(double(found[i].second)));
    }
    return int(found.size());
}

// ferase
int ferase(Runtime& rt, const std::string& name) {
    try {
        return rt.files.remove(diskName(rt.set, name, "")) ? 0 : -1;
    } catch (const Fault&) {
        return -1;
    }
}

// frename
int frename(Runtime& rt, const std::string& from, const std::string& to) {
    std::string src = diskName(rt.set, from, ""), dst = diskName(rt.set, to, "");
    if (!rt.files.exists(src)) return -1;
    try {
        rt.files.rename(src, dst);
        return 0;
    } catch (const Fault&) {
        return -1;
    }
}

// __copyfile
void copyfile(Runtime& rt, const std::string& from, const std::string& to) {
    std::string src = diskName(rt.set, from, ""), dst = diskName(rt.set, to, "");
    guard(rt.err, 0, [&] {
        auto from = rt.files.identity(src);
        if (from && from == rt.files.identity(dst)) return 0;  // onto itself: nothing to do
        rt.files.replace(dst, readWhole(rt.files, src));
        return 0;
    });
}

// diskspace
double diskspace(Runtime& rt) { return rt.files.freeSpace("."); }

// memoread
std::string memoread(Runtime& rt, const std::string& name) {
    try {
        return readWhole(rt.files, diskName(rt.set, name, ""));
    } catch (const Fault&) {
        return {};
    }
}

// memoread with a limit and the reason of a failure
std::string readHead(Runtime& rt, const std::string& name, size_t limit, int& err) {
    try {
        DiskFile f(rt.files, diskName(rt.set, name, ""), DiskFile::Mode::Read);
        std::string text(std::min<uint64_t>(limit, f.size()), '\0');
        text.resize(f.readAt(text.data(), text.size(), 0));
        err = 0;
        return text;
    } catch (const Fault& f) {
        err = f.err != 0 ? f.err : EIO;
        return {};
    }
}

// memowrit
bool memowrit(Runtime& rt, const std::string& name, const std::string& text) {
    try {
        rt.files.replace(diskName(rt.set, name, ""), text);
        return true;
    } catch (const Fault&) {
        return false;
    }
}

// The temporary files of writes that did not finish
int eraseUnfinishedWrites(Runtime& rt) {
    int erased = 0;
    for (const auto& [name, size] : rt.files.list(".", FileSystem::tempName("*")))
        erased += rt.files.remove(name) ? 1 : 0;
    return erased;
}

}  // namespace platform

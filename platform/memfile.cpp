// memfile — encoding and decoding memory files, and saving/restoring them atomically
// (saving through the one file layer, files: FileSystem::replace).
#include "platform/memfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "platform/cp850.h"
#include "platform/error.h"
#include "platform/filename.h"
#include "platform/runtime.h"
#include "platform/vars.h"

namespace platform {

namespace {

// Header offsets (see the table in memfile.h).
constexpr size_t kHeader = 32, kNameField = 11, kType = 11, kLen = 16, kDec = 17;
// The file terminator. Decoding stops at the first 0x1A found where a variable header would start,
// and that byte must be the file's last.
constexpr char kEnd = 0x1A;
// The text length counting its NUL is split over two header bytes, so it cannot exceed 0xFFFF. For
// example, 65,534 bytes plus the NUL gives 65,535.
constexpr size_t kMaxTextWithNul = 0xFFFF;
// readFile refuses larger files with EFBIG, which bounds the memory a restore allocates.
constexpr size_t kMaxFile = 64u << 20;  // far beyond any real memory file
constexpr int kOsNotFound = 2, kOsInvalidData = 13;

// ORDER: type letters and their bytes in the file.
const char kLetters[] = {'C', 'N', 'D', 'L'};
// Paired by position with kLetters: an index found in one array picks the matching entry in the
// other.
const unsigned char kTypeBytes[] = {0xC3, 0xCE, 0xC4, 0xCC};
static_assert(sizeof kLetters == sizeof kTypeBytes);

// Writes the lowest byte first (byte i holds bits >> 8i), so the file is little-endian whatever
// the host's byte order.
void putDouble(std::string& out, double d) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i) out += char((bits >> (8 * i)) & 0xFF);
}

double getDouble(std::string_view b, size_t at) {
    std::uint64_t bits = 0;
    // Walks from byte 7 down to byte 0, shifting left each time, so byte 0 ends up lowest and
    // reverses putDouble.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | (unsigned char)b[at + size_t(i)];
    return std::bit_cast<double>(bits);
}

// The name is cut to 10 bytes and the rest of the header stays NUL, so the 11-byte name field
// always holds a terminating NUL. An unknown letter leaves the type byte 0. Only the low bytes of
// len and dec are stored.
void putHeader(std::string& out, const std::string& name, char letter, size_t len, int dec) {
    std::string h(kHeader, '\0');
    h.replace(0, std::min(name.size(), kNameField - 1), name.substr(0, kNameField - 1));
    for (size_t k = 0; k < sizeof kLetters; ++k)
        if (kLetters[k] == letter) h[kType] = char(kTypeBytes[k]);
    h[kLen] = char(len & 0xFF);
    h[kDec] = char(dec & 0xFF);
    out += h;
}

void putVar(std::string& out, const MemVar& v, int fractionDecimals) {
    const Value& x = v.value;
    if (x.isChar()) {
        size_t len = x.str().size() + 1;
        // The length is split into low and high bytes. For example, a 299-byte text gives len 300
        // = 0x012C, so the length byte is 0x2C and the decimals byte is 0x01.
        putHeader(out, v.name, 'C', len, int(len >> 8));
        out += x.str();
        out += '\0';
    } else if (x.isNumber()) {
        // A whole number records 0 decimals. For example, 2.5 with fractionDecimals 2 records 2,
        // and 3.0 records 0.
        bool whole = x.number() == std::trunc(x.number());
        putHeader(out, v.name, 'N', 10, whole ? 0 : fractionDecimals);
        putDouble(out, x.number());
    } else if (x.isDate()) {
        putHeader(out, v.name, 'D', 8, 0);
        putDouble(out, double(x.date().day));
    } else if (x.isLogical()) {
        putHeader(out, v.name, 'L', 1, 0);
        out += char(x.logical() ? 1 : 0);
    }
}

}  // namespace

// No length check is done here; collect rejects texts that would not fit before this is called.
std::string encodeMemFile(const std::vector<MemVar>& vars, int fractionDecimals) {
    std::string out;
    for (const MemVar& v : vars) putVar(out, v, fractionDecimals);
    out += kEnd;
    return out;
}

// --- decoding ------------------------------------------------------------------------------

namespace {

bool nameValid(std::string_view n) {
    if (n.empty() || !(std::isalpha((unsigned char)n[0]) || n[0] == '_')) return false;
    for (char c : n)
        if (!(std::isalnum((unsigned char)c) || c == '_')) return false;
    return true;
}

// Reads one variable at `at`; advances `at`. Returns an empty reason on success.
std::string readVar(std::string_view b, size_t& at, MemVar& v) {
    // This subtraction cannot wrap, because the caller only calls with at below b.size().
    if (b.size() - at < kHeader)
        return cp850(u8"Variablenkopf unvollständig bei Byte ") + std::to_string(at);
    std::string_view h = b.substr(at, kHeader);
    // The name must end with a NUL within the 11-byte field; 11 non-NUL bytes count as an invalid
    // name.
    size_t nul = h.substr(0, kNameField).find('\0');
    if (nul == std::string_view::npos || !nameValid(h.substr(0, nul)))
        return cp850(u8"Ungültiger Variablenname bei Byte ") + std::to_string(at);
    v.name = std::string(h.substr(0, nul));
    size_t k = 0;
    while (k < sizeof kTypeBytes && (unsigned char)h[kType] != kTypeBytes[k]) ++k;
    if (k == sizeof kTypeBytes) return "Unbekannter Typ von " + v.name;
    at += kHeader;
    // Only 'C' takes its length from the header. 'N' and 'D' always read 8 bytes, so the 10 stored
    // for 'N' is ignored here.
    size_t len = kLetters[k] == 'C'   ? (unsigned char)h[kLen] | (unsigned char)h[kDec] << 8
                 : kLetters[k] == 'L' ? 1
                                      : 8;
    // A length of 0 can only come from a 'C' header; a text that lacks even its NUL is damaged.
    if (len == 0 || b.size() - at < len)
        return "Wert von " + v.name + cp850(u8" reicht über das Dateiende");
    std::string_view data = b.substr(at, len);
    at += len;
    switch (kLetters[k]) {
        case 'C':
            if (data.back() != '\0') return "Text von " + v.name + " ohne Endezeichen";
            // Everything before the final NUL becomes the text, including any NUL bytes inside it.
            v.value = Value(std::string(data.substr(0, len - 1)));
            return {};
        case 'L':
            v.value = Value(data[0] != 0);
            return {};
        default:
            break;
    }
    double d = getDouble(data, 0);
    if (!std::isfinite(d)) return "Zahl von " + v.name + " ist nicht endlich";
    if (kLetters[k] == 'N') {
        v.value = Value(d);
        return {};
    }
    // A date must be a whole day number from 0 to 10,000,000; a fraction or a negative value is
    // damaged.
    if (d != std::trunc(d) || d < 0 || d > 1e7)
        return "Datum von " + v.name + cp850(u8" außerhalb des gültigen Bereichs");
    v.value = Value(Date{long(d)});
    return {};
}

}  // namespace

bool decodeMemFile(std::string_view bytes, std::vector<MemVar>& out, std::string& why) {
    out.clear();
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != kEnd) {
        MemVar v;
        why = readVar(bytes, at, v);
        if (!why.empty()) return false;
        out.push_back(std::move(v));
    }
    // The comma operator stores the reason and then returns false.
    if (at >= bytes.size()) return why = "Endezeichen 0x1A fehlt", false;
    if (at + 1 != bytes.size()) return why = "Bytes hinter dem Endezeichen", false;
    return true;
}

// --- files ---------------------------------------------------------------------------------

namespace {

// Raises an error about `path` that allows retry and default; true when the caller should
// try again.
bool raiseRetry(Runtime& rt, int gencode, std::string what, const std::string& path, int oscode,
                const char* op) {
    ErrorInfo e = makeError(gencode, gencode, std::move(what), path, op, oscode);
    // Both flags are set so the error callback may choose retry or default; only Retry makes this
    // return true.
    e.canretry = true;
    e.candefault = true;
    return rt.err.raise(std::move(e)) == Outcome::Retry;
}

// The variables to save; raises for a text that the layout cannot hold. False: save nothing.
bool collect(Runtime& rt, std::string_view skeleton, bool like, const std::string& path,
             std::vector<MemVar>& vars) {
    // Nil and array values are skipped without notice. A single overlong text aborts the whole
    // save before any byte is written.
    for (const std::string& name : rt.vars.namesMatching(skeleton, like)) {
        const Value* v = rt.vars.find(name);
        if (!v || v->isNil() || v->isArray()) continue;
        if (v->isChar() && v->str().size() + 1 > kMaxTextWithNul) {
            ErrorInfo e = makeError(eg::Write, eg::Write,
                                    "Text von " + name + cp850(u8" zu lang für eine Speicherdatei"),
                                    path, "__msave");
            e.candefault = true;
            rt.err.raise(std::move(e));
            return false;
        }
        vars.push_back({name, *v});
    }
    return true;
}

// The bytes of the file, or its reason (files.h: openRegular); a file beyond kMaxFile reads
// as damaged (EFBIG).
int readFile(const std::string& path, std::string& out) {
    int err = 0;
    int fd = openRegular(path, O_RDONLY, err);
    if (fd < 0) return err;
    struct stat st {};
    // A failed fstat is also reported as EFBIG, so mrestore treats it like an oversized file and
    // returns Damaged.
    if (::fstat(fd, &st) != 0 || size_t(st.st_size) > kMaxFile) {
        ::close(fd);
        return EFBIG;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        // An interrupted read is retried. End of file or any other error stops the loop, and out
        // is cut to the bytes received; a short file then usually fails decoding for lack of 0x1A.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    out.resize(got);
    ::close(fd);
    return 0;
}

// Refuses to replace a memory file that this run could not read; true when it refused.
bool keptUnread(Runtime& rt, const std::string& path) {
    // Membership is keyed by the diskName path, the same key that mrestore records.
    if (!rt.unreadMemFiles.contains(path)) return false;
    ErrorInfo e = makeError(eg::Write, eg::Write,
                            cp850(u8"Speicherdatei war nicht lesbar und bleibt unverändert"), path,
                            "__msave");
    e.candefault = true;
    rt.err.raise(std::move(e));
    return true;
}

}  // namespace

// __msave
void msave(Runtime& rt, std::string_view file, std::string_view skeleton, bool like,
           Access access) {
    std::string path = diskName(rt.set, file, "mem");
    std::vector<MemVar> vars;
    // The unread check runs first, so a blocked file reports that and not a long text.
    if (keptUnread(rt, path) || !collect(rt, skeleton, like, path, vars)) return;
    std::string bytes = encodeMemFile(vars, rt.set.decimals);
    // Replacing is repeated as long as the error callback answers Retry; any other answer returns
    // with nothing saved.
    for (;;) {
        try {
            rt.files.replace(path, bytes, access);
            return;
        } catch (const Fault& f) {
            // Only eg::Create gets the "cannot be created" text; every other generic code is
            // reported as a write failure.
            bool create = f.info.gencode == eg::Create;
            const char* what = create ? "Speicherdatei kann nicht angelegt werden"
                                      : "Speicherdatei kann nicht geschrieben werden";
            if (!raiseRetry(rt, f.info.gencode, what, path, f.info.oscode, "__msave")) return;
        }
    }
}

// __mrestore
MemRead mrestore(Runtime& rt, std::string_view file, bool additive) {
    std::string path = diskName(rt.set, file, "mem");
    std::vector<MemVar> vars;
    for (;;) {
        std::string bytes, why;
        int err = readFile(path, bytes);
        if (err == 0 && decodeMemFile(bytes, vars, why)) break;
        // ENOENT maps to 2, a decoding failure or EFBIG maps to 13, and other errno values are
        // translated by dosError.
        int os = err == ENOENT              ? kOsNotFound
                 : err == 0 || err == EFBIG ? kOsInvalidData
                                            : dosError(err);
        std::string what = err == ENOENT ? "Speicherdatei nicht gefunden"
                           : err == 0    ? cp850(u8"Speicherdatei beschädigt: ") + why
                                      : "Speicherdatei kann nicht gelesen werden: " + osReason(err);
        // A retry reads the file again from scratch, so a file mended in the meantime is picked
        // up.
        if (raiseRetry(rt, eg::Io, what, path, os, "__mrestore")) continue;
        if (err == ENOENT) return MemRead::Missing;
        // Damaged and unreadable files are marked so that msave refuses to overwrite them; a
        // missing file is not marked.
        rt.unreadMemFiles.insert(path);
        return err == 0 || err == EFBIG ? MemRead::Damaged : MemRead::Unreadable;
    }
    // A successful read lifts an earlier mark, so saving to that file is allowed again.
    rt.unreadMemFiles.erase(path);
    // Publics are released only after the whole file decoded, so a failed restore leaves every
    // variable as it was.
    if (!additive) rt.vars.releasePublics();
    for (MemVar& v : vars) rt.vars.assignPublic(v.name, std::move(v.value));
    return MemRead::Read;
}

// The same diskName mapping as msave and mrestore yields the same key in unreadMemFiles.
bool memFileUnread(Runtime& rt, std::string_view file) {
    return rt.unreadMemFiles.contains(diskName(rt.set, file, "mem"));
}

}  // namespace platform

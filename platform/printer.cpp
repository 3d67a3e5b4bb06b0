// printer — port file, byte stream and row/column counting of the printer device.
#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace platform {

// Output gathered before it is written: large enough that a report goes out in few writes.
constexpr size_t kFlushAt = 64 * 1024;

Printer::~Printer() { close(); }

int Printer::open(const std::string& path) {
    close();
    path_ = path;
    // A new printer file follows the umask like every new file; an existing one (or the
    // printer device a link leads to) keeps its mode.
    // The port may be a link to a device, or a FIFO a spooler reads; the open never waits
    // (a FIFO nobody reads fails at once), the writes then wait as a printer would.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                 0666);
    if (fd_ < 0) return errno;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return 0;
}

void Printer::close() {
    writePending();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int Printer::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(size_t(n));
    }
    return 0;
}

int Printer::writePending() {
    if (pending_.empty()) return 0;
    if (fd_ < 0) return EBADF;
    int err = write(pending_);
    if (err == 0) pending_.clear();
    return err;
}

namespace {

// Raises the printer's I/O error; returns true when the callback asks to try again. When
// it asks to skip, the port counts as failed and the bytes not written are dropped.
bool raisePrinterError(Runtime& rt, int subcode, std::string text, int oscode) {
    ErrorInfo e = makeError(eg::Io, subcode, std::move(text), rt.printer.path(), "PRINTER", oscode);
    e.canretry = true;
    e.candefault = true;
    if (rt.err.raise(std::move(e)) == Outcome::Retry) return true;
    rt.printer.setFailed(true);
    rt.printer.dropPending();
    return false;
}

// Opens the port file; on failure raises until it opens or the callback gives up.
bool openPort(Runtime& rt, const std::string& path) {
    for (;;) {
        int oserr = rt.printer.open(path);
        if (oserr == 0) return true;
        if (!raisePrinterError(rt, eg::Open,
                               cp850(u8"Drucker kann nicht geöffnet werden: ") + osReason(oserr),
                               oserr))
            return false;
    }
}

// Gathers raw bytes; a failed port takes nothing.
void send(Runtime& rt, std::string_view bytes) {
    if (rt.printer.failed()) return;
    rt.printer.put(bytes);
    if (rt.printer.pending().size() >= kFlushAt) printerFlush(rt);
}

// "LPT" + one digit -> "lptn.prn"; other names as given, lower-cased.
std::string portFile(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool lpt = lower.size() == 4 && lower.starts_with("lpt") && std::isdigit(lower[3]);
    return lpt ? lower + ".prn" : lower;
}

}  // namespace

void setPrinterPort(Runtime& rt, std::string_view name) {
    rt.printer.setFailed(false);
    if (name.empty()) return rt.printer.close();
    openPort(rt, portFile(name));
}

// Writes the buffer, opening the port on first use. A write failure reports the operating
// system's reason, in words and as its code.
void printerFlush(Runtime& rt) {
    Printer& p = rt.printer;
    while (!p.failed() && !p.pending().empty()) {
        if (!p.isOpen() && !openPort(rt, p.path())) return;
        int oserr = p.writePending();
        if (oserr == 0) return;
        if (!raisePrinterError(rt, eg::Write, "Schreibfehler am Drucker: " + osReason(oserr),
                               oserr))
            return;
    }
}

void printerPos(Runtime& rt, int row, int col) {
    Printer& p = rt.printer;
    std::string bytes;
    int r = p.row(), c = p.col();
    if (row < r) bytes += "\f\r", r = 0, c = 0;
    for (; r < row; ++r) bytes += "\r\n", c = 0;
    if (col < c) bytes += '\r', c = 0;
    if (col > c) bytes.append(size_t(col - c), ' ');
    send(rt, bytes);
    p.setprc(row, std::max(col, 0));
}

void printerOut(Runtime& rt, std::string_view bytes) {
    send(rt, bytes);
    rt.printer.setprc(rt.printer.row(), rt.printer.col() + int(bytes.size()));
}

void printerNewline(Runtime& rt) {
    send(rt, "\r\n");
    rt.printer.setprc(rt.printer.row() + 1, 0);
}

int prow(Runtime& rt) { return rt.printer.row(); }

int pcol(Runtime& rt) { return rt.printer.col(); }

void setprc(Runtime& rt, int row, int col) { rt.printer.setprc(row, col); }

void eject(Runtime& rt) {
    send(rt, "\f\r");
    rt.printer.setprc(0, 0);
    printerFlush(rt);
}

}  // namespace platform

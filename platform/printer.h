// printer — the printer device: a raw byte sink with a row and column counter.
//
// Owns: the port file ("LPTn" writes to `lptn.prn` in the current directory, opened for
// appending, so the file may be a link to a real printer device), the printer row and
// column (`PROW`, `PCOL`), and the byte rules of positioned output:
//   row goes back          -> form feed, carriage return (row and column 0)
//   each row down          -> carriage return, line feed (column 0)
//   column goes back       -> carriage return (column 0)
//   then                   -> blanks up to the column.
// The counters follow only what the printer itself is told to do: line breaks inside a
// text sent to it do not count (callers correct the column with `setprc`).
// Does not own: routing of output by the settings console/printer/device (screen_ops) or
// the settings themselves (settings, setting).
//
// Output is buffered: the bytes reach the port file at an eject (the end of a page and of a
// copy), when the buffer is large, when the port is closed or changed, and before any error
// is reported through the error hook, so nothing printed is lost when the error handler
// ends the program.
// A port that cannot be opened or written raises general code 101 (eg::Io) through the
// error callback; "Wiederholen" tries again, "Ignorieren" drops the bytes and marks the
// port failed: until the port is set again (the next print run) every output to it is
// dropped without a further error, and the printing that runs can ask `failed` to stop.
// Calls below: platform cp850, files, runtime.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Runtime;

class Printer {
  public:
    Printer() = default;
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The file the port writes to ("lpt1.prn" until a port is chosen).
    const std::string& path() const { return path_; }
    bool isOpen() const { return fd_ >= 0; }
    // Opens `path` for appending, closing the file held before (its bytes written first).
    // Returns 0 or the errno.
    int open(const std::string& path);
    // Writes what is buffered (ignoring a failure) and closes the file.
    void close();
    // Writes all bytes to the open file, unbuffered. Returns 0 or the errno.
    int write(std::string_view bytes);

    // The buffer: bytes given to the port and not yet written.
    void put(std::string_view bytes) { pending_ += bytes; }
    const std::string& pending() const { return pending_; }
    // Writes the buffer when the file is open; it is emptied once written. Returns 0, the
    // errno, or EBADF while no file is open.
    int writePending();
    void dropPending() { pending_.clear(); }

    // A port error was skipped ("Ignorieren"): output to the port is dropped from now on.
    bool failed() const { return failed_; }
    void setFailed(bool on) { failed_ = on; }

    int row() const { return row_; }
    int col() const { return col_; }
    void setprc(int row, int col) { row_ = row, col_ = col; }

  private:
    std::string path_ = "lpt1.prn";
    int fd_ = -1;
    std::string pending_;
    bool failed_ = false;
    int row_ = 0, col_ = 0;
};

// Sets the printer port: "LPT" and a digit opens `lptn.prn` (any other name opens that
// name, lower-cased); an empty name closes the port. Either way the port is no longer
// failed.
void setPrinterPort(Runtime& rt, std::string_view name);

// Positioned output: moves the printer to (row, col) by the rules above.
void printerPos(Runtime& rt, int row, int col);
// Unpositioned output: sends the bytes and advances the column by their number.
void printerOut(Runtime& rt, std::string_view bytes);
// A new line: carriage return and line feed, next row, column 0.
void printerNewline(Runtime& rt);

// PROW
int prow(Runtime& rt);
// PCOL
int pcol(Runtime& rt);
// setprc
void setprc(Runtime& rt, int row, int col);
// __eject: form feed and carriage return; row and column 0. Writes the buffer.
void eject(Runtime& rt);
// Writes the buffer to the port; a failure goes through the error hook as any output does.
void printerFlush(Runtime& rt);

}  // namespace platform

// files — the runtime's one door to the disk, and the file operations of the program.
//
// Owns: the file interface every table, memo and index access goes through (DiskFile with
// read-at, write-at, truncate, sync, early write-back; rename and remove), the fault injection that
// tests use to fail every write in turn, the disk-space figure (injectable), the Fault exception
// that low layers throw for a failed or damaged file, and the operations FILE, ADIR, ferase,
// frename, __copyfile, diskspace, memoread, memowrit, and removing the temporary files of
// writes that an earlier run did not finish.
// Does not own: table and memo layout (dbf), index layout (index), file-name rules (filename).
// Calls below: platform cp850, filename, runtime.
// Also calls: POSIX (open, pread, pwrite, fsync, fdatasync, rename, statvfs, glob) and Linux
// (sync_file_range, copy_file_range).
//
// Errors: low layers throw Fault with a filled error object; the operation that the program
// called catches it in `guard` and raises it through the error hook, from that one place, so
// the program's callback can answer retry or default.
//
// Writing a file anew: every writer writes a temporary file beside its target
// (tempName: "<target>.tvtmp") and renames it over the target. The temporary file is
// created new and exclusively, never through a symbolic link (O_CREAT | O_EXCL |
// O_NOFOLLOW), after a stale file or link of that name is removed: whoever may write the
// directory cannot make the program write through a link planted there. Permission bits
// (Access): a new file follows the umask; a replacement keeps those of the regular file it
// replaces, never more than a new file's; a file holding secrets is its owner's only (0600).
//
// Reading: only regular files are opened (openRegular); a FIFO, directory or device in the
// place of a file is refused at once with its reason, never waited on.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/value.h"

namespace platform {

class Runtime;

// --- Faults ------------------------------------------------------------------------------

// A failed or damaged file, on its way up to the operation the program called.
struct Fault {
    ErrorInfo info;
    int err = 0;  // the operating system's reason (errno or kNotRegular), 0 = none
};

// The one place where faults start (a breakpoint here catches every disk error).
// `offset` < 0 leaves the offset out of the description. `err` is the operating system's
// reason (errno, or kNotRegular): the description ends with it in German, and the error
// object carries its DOS error code (dosError).
[[noreturn]] void fault(int gencode, std::string description, const std::string& file,
                        long long offset = -1, int err = 0);

// --- The operating system's reasons ---------------------------------------------------------

// The reason for a name that is there but is no regular file (a FIFO, a directory, a device):
// the program reads and writes only regular files, and opening anything else could block.
inline constexpr int kNotRegular = -1;

// The DOS error code the error object gives for `err` (2 file not found, 3 path not found,
// 5 access denied, 19 write-protected, 112 disk full, ...); 0 for 0.
int dosError(int err);
// The reason `err` in German (CP850), as the program's messages give it.
std::string osReason(int err);

// 0 when `path` names a regular file (a link to one included), else why not: the errno of
// looking it up (ENOENT when there is nothing), EISDIR or kNotRegular.
int regularFileError(const std::string& path);

// The directory part of `path`: "." for a plain name, "/" for a name at the root.
std::string directoryOf(const std::string& path);
// Opens the existing regular file `path` with `flags` (O_RDONLY or O_RDWR; O_CLOEXEC is
// added) without ever waiting: a name that is no regular file is refused before and after the
// open, which itself does not block (O_NONBLOCK). Returns the descriptor, or -1 with the
// reason in `err`.
int openRegular(const std::string& path, int flags, int& err);

// Runs `fn`; a Fault is raised through the error hook: retry runs `fn` again, default
// returns `dflt`. Any other answer ends in ErrorException (see error.h).
template <class T, class F>
T guard(ErrorHook& hook, T dflt, F&& fn) {
    for (;;) {
        try {
            return fn();
        } catch (Fault& f) {
            if (hook.raise(f.info) == Outcome::Default) return dflt;
        }
    }
}

// --- The file interface ------------------------------------------------------------------

class FileSystem;

// Who may use a file the program writes anew (see the file header).
enum class Access {
    Kept,   // new: 0666 less the umask; a replacement: the bits of the replaced file within those
    Owner,  // 0600, new or replacing (a file that holds secrets, such as password hashes)
};

// An open file. Every call that fails throws Fault naming the file; writes, truncation and
// sync count as mutations for fault injection.
class DiskFile {
  public:
    // Create makes a new empty temporary file as the file header says: a stale file or link
    // of that name is removed, the new one is created exclusively and never through a link.
    // Its permission bits: 0666 less the umask, or 0600 for Access::Owner.
    enum class Mode { Read, ReadWrite, Create };

    DiskFile() = default;
    DiskFile(FileSystem& fs, std::string path, Mode mode, Access access = Access::Kept);
    ~DiskFile();
    DiskFile(DiskFile&& o) noexcept;
    DiskFile& operator=(DiskFile&& o) noexcept;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // Reads up to `n` bytes at `off`; returns how many were there (fewer only at end of file).
    size_t readAt(void* buf, size_t n, uint64_t off) const;
    void writeAt(const void* buf, size_t n, uint64_t off);
    // Writes the parts one after another from `off` on, in as few calls as the system allows.
    void writeAt(const std::vector<std::string_view>& parts, uint64_t off);
    // Copies `n` bytes at `from` of `src` to `off` inside the kernel (copy_file_range), without
    // passing them through the program's memory. False, with nothing written, when the kernel
    // cannot copy between these two files; the caller then writes the bytes itself.
    bool copyFrom(const DiskFile& src, uint64_t from, size_t n, uint64_t off);
    void truncate(uint64_t size);
    void sync();
    // Forces the file's bytes and size to the disk (not its times): what a rename of the file
    // into place needs.
    void syncData();
    // Asks the kernel to start writing `n` bytes at `off` to the disk without waiting, so that
    // a later sync of a file written from start to end finds little left to do. A hint only:
    // it changes no byte and never fails.
    void startWriteBack(uint64_t off, uint64_t n);
    // syncData for a sync on another thread beside this file's writes (EarlySync): neither
    // counted as a mutation nor thrown; returns 0 or the errno of the failure.
    int syncDataBeside() const;
    uint64_t size() const;
    void close();

  private:
    FileSystem* fs_ = nullptr;
    int fd_ = -1;
    std::string path_;
};

class FileSystem {
  public:
    // --- disk space
    // The free bytes of the file system holding `dir`, or the figure a test has set.
    double freeSpace(const std::string& dir) const;
    void setFreeSpace(std::optional<double> bytes) { freeSpace_ = bytes; }

    // --- fault injection (tests)
    // After `okMutations` more successful mutations (write, truncate, sync, rename, create),
    // every further one fails as if the disk were full; a removal counts as a mutation but
    // never fails, as on a full disk. -1 switches faults off.
    void failAfter(long okMutations) { failAfter_ = okMutations; }
    // Mutations performed since the runtime started (tests size their fault loops with it).
    long mutations() const { return mutations_; }
    // Makes every sync beside the writes (DiskFile::syncDataBeside) fail with EIO, as a disk
    // that loses written bytes would.
    void failSyncsBeside(bool on) { failSyncsBeside_ = on; }
    bool syncsBesideFail() const { return failSyncsBeside_; }

    // --- names
    // Replaces `to` by `from` in one atomic step (rename(2)), then syncs the directory. A `to`
    // that the user could not write himself is not replaced (a Fault, access denied): the
    // rename would get round its permission bits. With Access::Kept the file `from` first
    // takes the permission bits of the regular file `to` it replaces, limited to those of a
    // new file (0666 less the umask); what is no regular file gives none.
    // With Access::Owner it keeps its own. The content of a large file
    // that is replaced is freed by releaseReplaced, so the caller does not wait while the
    // kernel frees its blocks.
    void rename(const std::string& from, const std::string& to, Access access = Access::Kept);
    // Writes `bytes` as the whole new content of `path`: a temporary file (Mode::Create),
    // synced, renamed over `path`. A failure removes the temporary file and throws the
    // Fault, so `path` is either the old file or the complete new one.
    void replace(const std::string& path, const std::string& bytes, Access access = Access::Kept);
    // Forces the names of the directory holding `path` to the disk: a file created under its
    // final name is found after a crash only once this has returned.
    void syncDirectoryOf(const std::string& path);
    // Removes a file; returns false when there was none.
    bool remove(const std::string& path);
    bool exists(const std::string& path) const;
    // (device, inode) of an existing file: tells whether two names reach the same file.
    std::optional<std::pair<uint64_t, uint64_t>> identity(const std::string& path) const;
    // The name under which a replacement of `path` is written before it is renamed into place
    // (same directory, so the rename is atomic).
    static std::string tempName(const std::string& path) { return path + ".tvtmp"; }
    // Files of `dir` whose names match `pattern` (* and ?) without regard to case, sorted;
    // with their sizes.
    std::vector<std::pair<std::string, uint64_t>> list(const std::string& dir,
                                                       const std::string& pattern) const;

    // Counts a mutation and throws the injected fault when its turn has come.
    void mutation(const std::string& path, const char* what);

    // Frees the content of the large files that renames have replaced since the last call
    // (see rename) on a thread of its own; the keyboard calls it while the program waits for a
    // key, which it reads at once, however long the kernel takes to free the blocks.
    void releaseReplaced();
    // Waits until the content handed over by releaseReplaced is freed.
    void waitReleased();

    FileSystem() = default;
    ~FileSystem();  // releases what is still held
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

  private:
    std::vector<int> replaced_;  // descriptors of replaced large files, still to be closed
    std::thread releasing_;      // closing the ones handed over last
    std::optional<double> freeSpace_;
    long failAfter_ = -1;
    long mutations_ = 0;
    std::atomic<bool> failSyncsBeside_{false};  // read by the syncing thread
};

// Throws the Fault of a failed sync of `path` (errno `err`).
[[noreturn]] void syncFailed(const std::string& path, int err);

// --- File operations of the program (names pass through diskName) -------------------------

// FILE: true when a file matches `pattern` (wildcards * and ?).
bool file(Runtime& rt, const std::string& pattern);
// ADIR: the number of files matching `pattern`; fills `names` and `sizes` (when they are
// arrays) from their first element on, as far as they reach. Names sorted by the directory.
int adir(Runtime& rt, const std::string& pattern, const Value& names = {}, const Value& sizes = {});
// ferase: 0 on success, -1 when the file could not be removed.
int ferase(Runtime& rt, const std::string& name);
// frename: replaces `to` by `from` atomically; 0 on success, -1 on failure.
int frename(Runtime& rt, const std::string& from, const std::string& to);
// __copyfile: copies a file (written under a temporary name, then renamed into place).
// Copying a file onto itself does nothing. A missing source or failed write raises an error.
void copyfile(Runtime& rt, const std::string& from, const std::string& to);
// diskspace: free bytes of the current drive.
double diskspace(Runtime& rt);
// memoread: the whole file as text; "" when it cannot be read.
std::string memoread(Runtime& rt, const std::string& name);
// memoread's careful form: at most `limit` bytes from the start of the file `name`, with
// `err` 0; or "" with the reason the file could not be read in `err` (as Fault::err).
std::string readHead(Runtime& rt, const std::string& name, size_t limit, int& err);
// memowrit: writes the text as the whole file (atomically); false on failure.
bool memowrit(Runtime& rt, const std::string& name, const std::string& text);
// Removes the temporary files (tempName) that writes of an earlier run left in the current
// directory when the run was cut off during them; call it only while nothing is written.
// Returns how many were removed.
int eraseUnfinishedWrites(Runtime& rt);

}  // namespace platform

// early_sync — forcing files that are being written from start to end to the disk while the
// writing goes on, on a thread of its own.
//
// Owns: the thread, when it syncs, the first failure it met.
// Does not own: the files (the caller keeps them open until finish or destruction), the last
// sync after all the writes, which alone makes a new file durable (the caller's, through
// DiskFile::syncData).
// Calls below: platform files (DiskFile::syncDataBeside).
//
// Why: on a disk whose own cache is emptied by every sync, the last sync of a large new file
// takes as long as writing all its bytes, however early their write-back was started. Syncing
// every few megabytes beside the writing overlaps that time with the copying, so the last sync
// finds little left. A background sync that fails is kept and thrown by finish: the system
// reports a failed write-back only once, so the last sync alone could report success.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace platform {

class EarlySync {
  public:
    // Bytes written between two background syncs of the same files.
    static constexpr uint64_t kBatch = 16u << 20;

    explicit EarlySync(uint64_t batch = kBatch) : batch_(batch) {}
    ~EarlySync();  // waits for the sync in progress; a failure is dropped (see finish)
    EarlySync(const EarlySync&) = delete;
    EarlySync& operator=(const EarlySync&) = delete;

    // Tells that `n` more bytes of `f` were handed to the system; once a batch is, the files
    // written since the last background sync are synced beside the writing.
    void written(const DiskFile& f, uint64_t n);
    // Waits for the background sync in progress; throws the Fault of the first one that
    // failed, naming its file. Call before the last sync of the files.
    void finish();

  private:
    void run();
    void stop();

    uint64_t batch_;
    uint64_t pending_ = 0;                // bytes written since the last batch was handed over
    std::vector<const DiskFile*> since_;  // files written since then
    std::mutex m_;
    std::condition_variable wake_;
    std::vector<const DiskFile*> due_;  // files the thread is to sync next
    bool stopping_ = false;
    int error_ = 0;
    std::string errorPath_;
    std::thread thread_;
};

}  // namespace platform

// early_sync — background syncs beside a sequential write; see early_sync.h.
#include "platform/early_sync.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {

namespace {
void addOnce(std::vector<const DiskFile*>& files, const DiskFile* f) {
    if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
}
}  // namespace

EarlySync::~EarlySync() { stop(); }

void EarlySync::written(const DiskFile& f, uint64_t n) {
    addOnce(since_, &f);
    pending_ += n;
    if (pending_ < batch_) return;
    {
        std::lock_guard<std::mutex> l(m_);
        for (const DiskFile* g : since_) addOnce(due_, g);
    }
    since_.clear();
    pending_ = 0;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the last sync does it all, as without one
        }
    }
    wake_.notify_one();
}

// Syncs the files handed over, one batch after another, until told to stop; a batch handed
// over while one is being synced is synced next, and one handed over before the stop is
// still synced, so that its failure is not missed.
void EarlySync::run() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        wake_.wait(l, [this] { return stopping_ || !due_.empty(); });
        if (due_.empty()) return;
        std::vector<const DiskFile*> files;
        files.swap(due_);
        l.unlock();
        for (const DiskFile* f : files) {
            int err = f->syncDataBeside();
            if (err != 0) {
                std::lock_guard<std::mutex> g(m_);
                if (error_ == 0) {
                    error_ = err;
                    errorPath_ = f->path();
                }
            }
        }
        l.lock();
    }
}

void EarlySync::stop() {
    {
        std::lock_guard<std::mutex> l(m_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void EarlySync::finish() {
    stop();
    if (error_ != 0) syncFailed(errorPath_, error_);
}

}  // namespace platform

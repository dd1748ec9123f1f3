/*
 * Waits for the image lock with short retries and backoff; the wait limit is shared by every
 * caller.
 */
#include "core/image/ImageLock.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <thread>

namespace kelt {
namespace {

// Atomic so a test can change the limit while other threads read it.
std::atomic<std::int64_t> waitMs{10'000};

}  // namespace

std::chrono::milliseconds LockWait() { return std::chrono::milliseconds(waitMs.load()); }
void SetLockWait(std::chrono::milliseconds wait) { waitMs.store(wait.count()); }

int WaitForLock(FileSystem& fs, FileSystem::Handle h, FileSystem::Lock kind) {
    const std::chrono::milliseconds wait = LockWait();
    int rc = fs.TryLock(h, kind);
    if (rc != -EAGAIN) return rc;
    // Drops the shared lock held while waiting, so another reader wanting to write can finish.
    if (kind == FileSystem::Lock::Exclusive) fs.TryLock(h, FileSystem::Lock::None);
    const auto until = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(pause);
        // Pauses double from 1 ms and are capped at 50 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
        rc = fs.TryLock(h, kind);
        if (rc != -EAGAIN) return rc;
    }
    return -EAGAIN;
}

std::string BusyText(const std::string& imagePath) {
    return NameOf(imagePath) + " is being written by another program; try again";
}

}  // namespace kelt

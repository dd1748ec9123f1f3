#pragma once
// The image's lock, waited for: one writer at a time, across processes.
// Readers share it; a writing action and a recovery hold it alone.
#include <chrono>
#include <string>

#include "core/image/FileSystem.hpp"

namespace kelt {

// How long an action waits for another program's lock before giving up:
// 10 seconds, unless a test that holds the lock on purpose asks for less.
std::chrono::milliseconds LockWait();
void SetLockWait(std::chrono::milliseconds wait);

// Takes the lock of kind on h, trying again until `wait` has passed. 0, or
// -EAGAIN when the wait ran out, or another negative error. A shared lock
// that is to become exclusive is let go while waiting, so that two readers
// who both want to write cannot stop each other for the whole wait: whoever
// gets the lock first writes, and the other reads again what it planned
// from.
int WaitForLock(FileSystem& fs, FileSystem::Handle h, FileSystem::Lock kind);

// "TEST.SMC is being written by another program; try again"
std::string BusyText(const std::string& imagePath);

}  // namespace kelt

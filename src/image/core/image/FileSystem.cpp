// What both file layers share: whole transfers built of the partial ones.
#include <cerrno>

#include "core/image/FileSystem.hpp"

namespace kelt {
namespace {

template <typename Transfer>
int Fully(std::size_t length, int noProgress, Transfer transfer) {
    std::size_t done = 0;
    // A transfer of 0 bytes would loop forever, so it ends with noProgress (-ENODATA for a read,
    // -EIO for a write). A negative result is passed on as it is. Reading 100 bytes as 60 and then
    // 40 gives 0.
    while (done < length) {
        const std::int64_t n = transfer(done);
        if (n < 0) return static_cast<int>(n);
        if (n == 0) return noProgress;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int ReadFully(FileSystem& fs, FileSystem::Handle h, void* buffer, std::size_t length, std::int64_t offset) {
    auto* p = static_cast<std::uint8_t*>(buffer);
    return Fully(length, -ENODATA, [&](std::size_t done) {
        // Each try asks for the rest of the length, at the offset plus what is already done.
        return fs.ReadAt(h, p + done, length - done, offset + static_cast<std::int64_t>(done));
    });
}

int WriteFully(FileSystem& fs, FileSystem::Handle h, const void* buffer, std::size_t length, std::int64_t offset) {
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    return Fully(length, -EIO, [&](std::size_t done) {
        return fs.WriteAt(h, p + done, length - done, offset + static_cast<std::int64_t>(done));
    });
}

}  // namespace kelt

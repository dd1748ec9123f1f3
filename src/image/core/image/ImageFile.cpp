/*
 * Tells an image's copier header from its length and compares two file stamps.
 */
#include "core/image/ImageFile.hpp"

namespace kelt {

int CopierHeaderSizeFor(std::int64_t size) {
    constexpr std::int64_t kBank = 32768;
    const std::int64_t header = size % kBank;
    // For example, 3,146,240 % 32768 = 512, leaving a 3,145,728-byte ROM, so 512 is returned.
    if (header != 0 && header != kCopierHeaderSize) return -1;
    const std::int64_t rom = size - header;
    if (rom < kSmallestRom || rom > kLargestRom) return -1;
    return static_cast<int>(header);
}

bool SameFile(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs &&
           a.changedNs == b.changedNs;
}

}  // namespace kelt

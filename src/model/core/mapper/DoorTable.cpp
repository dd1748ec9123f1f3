/*
 * Reads the whole door list from one span of bank $83 bytes and writes a single line back.
 */
#include "core/mapper/DoorTable.hpp"

#include <algorithm>

#include "core/image/RomImage.hpp"

namespace kelt {

std::vector<DoorEntry> ReadDoorList(RomImage& image) {
    const auto span = image.ReadRecord(kDoorSpanStart, kDoorSpanEnd - kDoorSpanStart);
    std::vector<DoorEntry> lines(kDoorLineCount);
    for (int k = 0; k < kDoorScanSteps; ++k) {
        // Step k's window A starts at p and window B two bytes before it. For step 0, A reads from
        // 0x181FE with position 0x181FF, and B reads from 0x181FC, the span's first byte, with
        // position 0x181FD.
        const std::int64_t p = kDoorScanStart + 12 * static_cast<std::int64_t>(k);
        const auto a = span.begin() + (p - kDoorSpanStart);
        DoorEntry& windowA = lines[2 * static_cast<std::size_t>(k)];
        DoorEntry& windowB = lines[2 * static_cast<std::size_t>(k) + 1];
        std::copy_n(a, kDoorWindowSize, windowA.bytes.begin());
        windowA.position = static_cast<std::int32_t>(p + 1);
        std::copy_n(a - 2, kDoorWindowSize, windowB.bytes.begin());
        windowB.position = static_cast<std::int32_t>(p - 1);
    }
    return lines;
}

void WriteDoorLine(RomImage& image, std::int32_t position, const DoorBytes& bytes) {
    // The position is the offset plus one, so one is taken off before writing.
    image.WriteRecord(static_cast<std::int64_t>(position) - 1, bytes);
}

}  // namespace kelt

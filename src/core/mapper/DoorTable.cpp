/*
 * Builds the door list from one read of bank $83, filters it by a four-character room key, and
 * writes an edited line back. PutDigits formats both the list entries and DoorLineText, so the two
 * always give the same digits.
 */
#include "core/mapper/DoorTable.hpp"

#include "core/image/RomImage.hpp"

namespace kelt {

namespace {

// HexByteText's form, byte by byte, into out.
void PutDigits(std::span<const std::uint8_t> window, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < window.size(); ++i) {
        // The high nibble comes first, so byte 0x3A gives '3' then 'A'.
        out[2 * i] = kDigits[window[i] >> 4];
        out[2 * i + 1] = kDigits[window[i] & 0xF];
    }
}

DoorEntry Entry(std::span<const std::uint8_t> window, std::int64_t position) {
    DoorEntry e;
    PutDigits(window, e.digits.data());
    e.position = static_cast<std::int32_t>(position);
    return e;
}

}  // namespace

std::string DoorLineText(std::span<const std::uint8_t> window) {
    std::string text(window.size() * 2, '0');
    PutDigits(window, text.data());
    return text;
}

std::vector<DoorEntry> ReadDoorList(RomImage& image) {
    const auto span = image.ReadRecord(kDoorSpanStart, kDoorSpanEnd - kDoorSpanStart);
    const std::span<const std::uint8_t> bytes(span);
    std::vector<DoorEntry> lines;
    lines.reserve(kDoorLineCount);
    for (int k = 0; k < kDoorScanSteps; ++k) {
        const std::int64_t p = kDoorScanStart + 12 * static_cast<std::int64_t>(k);
        // The span starts 2 bytes before kDoorScanStart, so a is at least 2 and a - 2 never wraps.
        // At step 1, p = 0x1820A and a = 14. A is the window at 0x1820A (position 0x1820B), and B
        // is the one at 0x18208 (position 0x18209).
        const auto a = static_cast<std::size_t>(p - kDoorSpanStart);
        lines.push_back(Entry(bytes.subspan(a, kDoorWindowSize), p + 1));
        lines.push_back(Entry(bytes.subspan(a - 2, kDoorWindowSize), p - 1));
    }
    return lines;
}

std::string DoorListKey(std::string_view roomIdText) {
    std::string key(roomIdText.substr(0, 4));
    // A shorter text is padded with blanks, so "12" becomes "12  ".
    key.resize(4, ' ');
    return key;
}

std::vector<DoorEntry> FilterDoorList(const std::vector<DoorEntry>& all, std::string_view roomIdText) {
    const std::string key = DoorListKey(roomIdText);
    std::vector<DoorEntry> kept;
    for (const DoorEntry& e : all)
        if (e.line().substr(0, 4) == key) kept.push_back(e);
    return kept;
}

void WriteDoorLine(RomImage& image, std::int32_t position, const DoorBytes& bytes) {
    image.WriteRecord(static_cast<std::int64_t>(position) - 1, bytes);
}

}  // namespace kelt

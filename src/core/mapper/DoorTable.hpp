#pragma once
// The door table as the door pane lists it: 971 scan steps over bank $83,
// each giving an 8-byte window on the 12-byte grid and one two bytes before
// it, because the table's second run sits 10 bytes off the first run's grid.
// Nothing tells a door entry from other data; the room filter picks lines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelt {

class RomImage;

constexpr std::int64_t kDoorScanStart = 0x181FE;
constexpr int kDoorScanSteps = 971;
constexpr int kDoorLineCount = 2 * kDoorScanSteps;
constexpr std::int64_t kDoorWindowSize = 8;
// The whole span the windows cover: B of step 0 .. end of A of step 970.
constexpr std::int64_t kDoorSpanStart = kDoorScanStart - 2;
constexpr std::int64_t kDoorSpanEnd = kDoorScanStart + 12 * (kDoorScanSteps - 1) + kDoorWindowSize;

using DoorBytes = std::array<std::uint8_t, kDoorWindowSize>;

// One line of the door list: the DoorLine text (16 upper-case hex digits,
// the window's bytes in image order) and its DoorPosition (the window's
// offset plus one). The digits are kept in place rather than in a string:
// the scan makes 1942 lines each time, and a heap text apiece was most of
// its cost.
struct DoorEntry {
    DoorEntry() = default;
    DoorEntry(std::string_view text, std::int32_t pos) : position(pos) {
        text.copy(digits.data(), std::min(text.size(), digits.size()));
    }
    std::array<char, 2 * kDoorWindowSize> digits{};
    std::int32_t position = 0;
    std::string_view line() const { return {digits.data(), digits.size()}; }
    bool operator==(const DoorEntry&) const = default;
};

std::string DoorLineText(std::span<const std::uint8_t> window);

// The scan in list order: A of step 0, B of step 0, A of step 1, ... Reads
// the span in one piece; throws ImageError when the image is too short.
std::vector<DoorEntry> ReadDoorList(RomImage& image);

// The List step's key: the Room ID text cut to, or filled with blanks up to,
// four characters. Lines whose first four characters equal it (case counts)
// are kept, in order.
std::string DoorListKey(std::string_view roomIdText);
std::vector<DoorEntry> FilterDoorList(const std::vector<DoorEntry>& all, std::string_view roomIdText);

// Writes the 8 bytes of a door line back at its DoorPosition (offset + 1).
// Refused (ImageError) when any byte would lie outside the image.
void WriteDoorLine(RomImage& image, std::int32_t position, const DoorBytes& bytes);

}  // namespace kelt

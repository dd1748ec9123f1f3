#pragma once
// The door table as the door pane lists it: 971 scan steps over bank $83,
// each giving an 8-byte window on the 12-byte grid and one two bytes before
// it, because the table's second run sits 10 bytes off the first run's grid.
// Nothing tells a door entry from other data; the room filter picks lines.
#include <array>
#include <cstdint>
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

// One line of the door list: the window's 8 bytes in image order and its
// DoorPosition (the window's offset plus one). Plain values and no heap: the
// scan makes 1942 lines each time it runs, after every Place Door too. How a
// line reads as text is up to whoever shows it (the door pane's rules are in
// core/boxtext/DoorListText.hpp).
struct DoorEntry {
    DoorBytes bytes{};
    std::int32_t position = 0;
    bool operator==(const DoorEntry&) const = default;
};

// The scan in list order: A of step 0, B of step 0, A of step 1, ... Reads
// the span in one piece; throws ImageError when the image is too short.
std::vector<DoorEntry> ReadDoorList(RomImage& image);

// Writes the 8 bytes of a door line back at its DoorPosition (offset + 1).
// Refused (ImageError) when any byte would lie outside the image.
void WriteDoorLine(RomImage& image, std::int32_t position, const DoorBytes& bytes);

}  // namespace kelt

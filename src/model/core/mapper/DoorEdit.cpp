#include "core/mapper/DoorEdit.hpp"

#include <algorithm>

#include "core/image/HexText.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {

std::optional<DoorCapPlace> DoorCapPlaceOf(int sideDigit) {
    switch (sideDigit) {
        case 4:
            return DoorCapPlace{0x1, 0x6};
        case 5:
            return DoorCapPlace{0xE, 0x6};
        case 2:
            return DoorCapPlace{0x6, 0x1};
        case 6:
            return DoorCapPlace{0x6, 0x3};
        case 7:
            return DoorCapPlace{0x6, 0xE};
        default:
            return std::nullopt;
    }
}

DoorBytes ReadDoorLine(RomImage& image, std::int32_t position) {
    const auto read = image.ReadRecord(std::int64_t{position} - 1, kDoorWindowSize);
    DoorBytes bytes{};
    std::copy(read.begin(), read.end(), bytes.begin());
    return bytes;
}

std::optional<DoorBytes> PlacedDoorLine(const DoorBytes& loaded, const DoorBytes& wanted, std::string& why) {
    // "Appear at" is read-only but for its last two digits, which only the
    // four side options change.
    if (wanted[2] != loaded[2]) {
        why = "byte 2 (elevator properties) stays " + HexByteText(loaded[2]) + ": the door editor cannot change it";
        return std::nullopt;
    }
    if (wanted[3] != loaded[3] && (wanted[3] < 4 || wanted[3] > 7)) {
        why = "byte 3 (the side) is 04, 05, 06 or 07 (left, right, top, bottom), or stays " + HexByteText(loaded[3]);
        return std::nullopt;
    }
    DoorBytes placed = wanted;
    if (const auto cap = DoorCapPlaceOf(wanted[3] & 0xF)) {
        // The game's own doors put many caps a block off the table's place
        // (most top and bottom doors): a side that stays keeps its line's
        // place in the cell, and a door that does not move at all keeps its
        // bytes, so placing a line unchanged writes it back as it was.
        const bool sameSide = wanted[3] == loaded[3];
        const bool sameCell = sameSide && wanted[6] == loaded[6] && wanted[7] == loaded[7];
        const int first = sameSide ? loaded[4] & 0xF : cap->first;
        const int second = sameSide ? loaded[5] & 0xF : cap->second;
        placed[4] = sameCell ? loaded[4] : static_cast<std::uint8_t>((wanted[6] & 0xF) << 4 | first);
        placed[5] = sameCell ? loaded[5] : static_cast<std::uint8_t>((wanted[7] & 0xF) << 4 | second);
    } else {
        placed[4] = loaded[4];
        placed[5] = loaded[5];
    }
    return placed;
}

}  // namespace kelt

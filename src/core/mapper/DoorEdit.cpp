/*
 * Reads the 8-byte door window at a DoorPosition and checks an edited line against the loaded one.
 * PlacedDoorLine refuses a changed byte 2, and a byte 3 changed to anything but 04..07, and says
 * why in `why`. Otherwise it rebuilds the line from the wanted field texts, with the third field
 * worked out by FigureDoorCap from the old third field and the wanted second and fourth.
 */
#include "core/mapper/DoorEdit.hpp"

#include <algorithm>

#include "core/image/HexText.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/DoorFields.hpp"

namespace kelt {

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
    // An unchanged byte 3 passes whatever its value.
    if (wanted[3] != loaded[3] && (wanted[3] < 4 || wanted[3] > 7)) {
        why = "byte 3 (the side) is 04, 05, 06 or 07 (left, right, top, bottom), or stays " + HexByteText(loaded[3]);
        return std::nullopt;
    }
    const DoorFieldTexts have = SplitDoorLine(DoorLineText(loaded));
    const DoorFieldTexts want = SplitDoorLine(DoorLineText(wanted));
    const DoorFieldTexts placed = {want[0], want[1], FigureDoorCap(want[1], have[2], want[3]), want[3]};
    return DoorBytesOf(placed);
}

}  // namespace kelt

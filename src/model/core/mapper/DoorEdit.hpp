#pragma once
// One door line as Place Door can change it. Starting from the line as
// loaded, the user types the Room ID, picks one of the four sides (which
// keeps byte 2 and makes byte 3 04..07), double-clicks the room cell on the
// preview, and Place Door figures the door cap pair from the side and the
// cell. Tools that edit door lines outside the window keep to the same.
#include <cstdint>
#include <optional>
#include <string>

#include "core/mapper/DoorTable.hpp"

namespace kelt {

// The 8 bytes of the door line at a DoorPosition (offset plus one).
DoorBytes ReadDoorLine(RomImage& image, std::int32_t position);

// Where the door cap sits in the room cell, by the side the door faces (the
// low hex digit of byte 3): Place Door makes byte 4 the cell's X digit then
// `first`, byte 5 its Y digit then `second`. nullopt for a side without a
// place, where the line keeps its own pair.
struct DoorCapPlace {
    int first, second;
};
std::optional<DoorCapPlace> DoorCapPlaceOf(int sideDigit);

// What Place Door writes for a line loaded as `loaded` once the fields hold
// the Room ID, side and room cell of `wanted`. nullopt, with the reason in
// `why`, when the window cannot make `wanted`'s byte 2 or side.
std::optional<DoorBytes> PlacedDoorLine(const DoorBytes& loaded, const DoorBytes& wanted, std::string& why);

}  // namespace kelt

#pragma once
// Which enemy list a selected room edits: the list of the chosen state of the
// room's own header when the header reads as one, otherwise the list at the
// room shape's Tag, with the reason the header was not found. One opening of
// the image reads the header, its states and the 20 rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/mapper/Population.hpp"
#include "core/mapper/RoomHeader.hpp"

namespace kelt {

struct RoomListRead {
    RoomHeaderRead read;  // the header, or why there is none
    int state = -1;       // the state shown (index into the header's states); -1 on the Tag
    std::int32_t population = 0;
    PopulationView view;
    // The other rooms and states that use the list shown (header found only).
    std::vector<ListUser> alsoUsedBy;
    bool FromHeader() const { return read.header.has_value(); }
};

// The list of room `room` of mapper area `area`, for state `state` (the room's
// first state when nullopt or out of range). Throws ImageError when the rows
// cannot be read.
RoomListRead ReadRoomList(RomImage& image, const RoomIdTable& ids, int area, int room,
                          std::optional<int> state = std::nullopt);

// What the mapper's bar says of it: where the list comes from.
std::string RoomListNotice(const RoomListRead& list);

}  // namespace kelt

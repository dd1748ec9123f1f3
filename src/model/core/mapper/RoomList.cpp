/*
 * ReadRoomList works out which enemy list a mapper room edits and reads its rows, and
 * RoomListNotice turns that result into the bar's text. The read tries the room's own header,
 * found through the id table, first. When the header is found, the chosen state supplies the list
 * address, and every other state or room that shares that address is gathered. Without a header,
 * the room shape's Tag serves as the population offset. RoomListNotice indexes the header's states
 * by the stored state, so it expects a RoomListRead built by ReadRoomList.
 */
#include "core/mapper/RoomList.hpp"

#include "core/image/HexText.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {

RoomListRead ReadRoomList(RomImage& image, const RoomIdTable& ids, int area, int room, std::optional<int> state) {
    RoomListRead list;
    // The Tag is read before the header so it can serve both as the fallback offset and as a hint
    // to FirstStateShown.
    const std::int32_t tag = RoomShapeTable(area)[static_cast<std::size_t>(room)].populationOffset;
    list.read = ReadRoomHeader(image, ids.Lookup(area, room), area);
    if (const auto& header = list.read.header) {
        const int count = static_cast<int>(header->states.size());
        // A requested state is used only when it indexes an existing state: 5 with three states
        // falls back to FirstStateShown.
        list.state = state && *state >= 0 && *state < count ? *state : FirstStateShown(*header, tag);
        const RoomState& shown = header->states[static_cast<std::size_t>(list.state)];
        list.population = PopulationOffsetOfList(shown.listAddress);
        // Its own states first, then the other rooms.
        for (int s = 0; s < count; ++s)
            if (s != list.state && header->states[static_cast<std::size_t>(s)].listAddress == shown.listAddress)
                list.alsoUsedBy.push_back({area, room, StateName(header->states[static_cast<std::size_t>(s)])});
        // Asked for this one address, so at() finds its entry; this room's own hits are skipped
        // below because its states were already listed with their names.
        const auto users = ListUsers(image, ids, {shown.listAddress});
        for (const ListUser& user : users.at(shown.listAddress))
            if (user.area != area || user.room != room) list.alsoUsedBy.push_back(user);
    } else {
        // No header: the Tag is read directly and state stays -1.
        list.population = tag;
    }
    // Both branches end here, so the rows are always read.
    list.view = ReadPopulation(image, list.population);
    return list;
}

std::string RoomListNotice(const RoomListRead& list) {
    if (!list.FromHeader())
        return "Room header not found: " + list.read.reason + ". The enemy list at the map's offset " +
               HexDigits(std::int64_t{list.population}) + " is shown.";
    const RoomState& shown = list.read.header->states[static_cast<std::size_t>(list.state)];
    // Singular "enemy" only for a length of exactly 1.
    std::string notice = "Enemy list $A1:" + HexWordText(shown.listAddress) + ", " + std::to_string(shown.listLength) +
                         (shown.listLength == 1 ? " enemy" : " enemies");
    if (!list.alsoUsedBy.empty()) {
        notice += "; also used by: ";
        for (std::size_t i = 0; i < list.alsoUsedBy.size(); ++i)
            notice += (i ? ", " : "") + ListUserText(list.alsoUsedBy[i]);
    }
    return notice + ".";
}

}  // namespace kelt

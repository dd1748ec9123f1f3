/*
 * Builds the room-id table once per RoomIdTable. kAssigned lists every room's id in area order,
 * and the constructor deals them out to index area * 100 + room, leaving the gaps between areas as
 * four NUL characters. Search scans all entries for the first exact match, and FindRoom splits
 * that index back into area and room.
 */
#include "core/mapper/RoomIdTable.hpp"

#include "core/mapper/RoomShapes.hpp"

// Tables laid out by hand, ten rooms a line: the formatter leaves them as they are.
// clang-format off
namespace kelt {
namespace {

// In area order, rooms 0..LastRoomIndex of each.
constexpr std::string_view kAssigned[] = {
    // Crateria
    "5C97", "BA96", "FD92", "E298", "7998", "0498", "0D99", "BD99", "6999", "8C94",
    "FE93", "B392", "5B96", "6194", "FD94", "5295", "7D95", "AA93", "F891", "F999",
    "3899", "EDA5", "6AA6", "909A", "449A", "D593", "9499", "B597", "D495", "2A96",
    "FF95", "A895", "CC94",
    // Brinstar
    "21A5", "119F", "649F", "9F9E", "D99A", "9D9B", "C89B", "5E9C", "B39C", "199D",
    "9C9D", "C79D", "5B9B", "A4A0", "30A1", "D2A0", "529E", "BA9F", "53A2", "F7A2",
    "22A3", "7CA3", "AEA3", "93A2", "DDA3", "08A4", "71A4", "DAA4", "6BA5", "B1A4",
    "119E", "E59F", "11A0", "ADA1", "9FA5", "E2A6", "359C", "899C", "51A0", "2AA2",
    "01A2", "079C", "84A1", "5BA1", "CEA2", "07A1", "D8A1", "34A7", "18A6", "47A4",
    "A1A6", "0BA7", "41A6",
    // WreckedShip
    "8BCB", "5CCD", "F6CA", "6FCC", "A8CD", "F1CD", "52CA", "AECA", "D5CB", "27CC",
    "8EC9", "40CE", "08CA", "8ACE", "CBCC", "13CD",
    // Maridia
    "C9CF", "B9D0", "17D0", "8AD0", "80CF", "1CD2", "52D2", "61D4", "C2D4", "46D6",
    "9AD6", "55D0", "04D1", "A3D1", "DDD1", "6DD1", "3BD1", "A7D5", "FDD6", "4DD5",
    "7AD5", "17D6", "E4D7", "98D8", "13D9", "2AD7", "AAD2", "7ED2", "87D3", "40D3",
    "33D4", "6ED8", "D9D2", "0BD3", "ECD5", "FED9", "2BDA", "C5D8", "54CF", "FBCE",
    "D2CE", "65D7", "1ED5", "EFD4", "B6D3", "8ED4", "D0D6", "DFD3", "5ED9", "45D8",
    "1AD8", "D4D9", "8FD7", "60DA", "AAD9",
    // Norfair
    "DEA7", "07AE", "B3A7", "41AA", "0EAA", "88A7", "A3AF", "B3AC", "83AC", "5AAC",
    "7AB0", "F0AC", "5EAD", "ADAD", "32AE", "74AE", "B4AE", "14AF", "3FAF", "FBAF",
    "51B0", "72AF", "39B1", "06B1", "15A8", "5DA7", "B9A8", "65A8", "F8A8", "23A9",
    "CEAF", "8DA9", "82AA", "07AB", "64AB", "3BAB", "8FAB", "D2AB", "E5B1", "36B2",
    "A5B3", "0AB4", "83B2", "DAB2", "ADB4", "E5B4", "85B5", "EEB6", "10B5", "56B6",
    "D5B5", "2BB6", "82B4", "7AB3", "B4B0", "E5A9", "67B1", "DDB0", "1BAD", "DEAD",
    "DFAE", "26B0", "92B1", "DEAA", "B5AA", "2BAC", "00AC", "90A8", "BBB1", "C1B6",
    "05B3", "57B4", "5AB5", "41B7", "2EB3", "98B6",
    // Tourian
    "AEDA", "E1DA", "31DB", "7DDB", "CDDB", "19DC", "65DC", "B1DC", "F3DD", "58DD",
    "4DDE", "A7DE", "1BDF", "FFDC", "2EDD", "C4DD", "7ADE", "DEDE", "23DE",
    // Ceres
    "B5E0", "6BE0", "21E0", "D7DF", "8DDF", "45DF",
};
// The list must hold exactly kRoomCount ids, so a room added to the shapes without an id, or an
// extra id, stops the build.
static_assert(std::size(kAssigned) == kRoomCount);

}  // namespace

RoomIdTable::RoomIdTable() {
    // Gap entries stay four characters long, so At always returns a four-character text.
    entries_.fill(std::string(4, '\0'));
    // next keeps running across areas, so each area's ids must sit in kAssigned in area order and
    // number exactly its kLastRoomIndex + 1.
    std::size_t next = 0;
    for (int area = 0; area < kAreaCount; ++area)
        for (int room = 0; room <= kLastRoomIndex[static_cast<std::size_t>(area)]; ++room)
            entries_[static_cast<std::size_t>(area * 100 + room)] = std::string(kAssigned[next++]);
}

// Scans all 611 entries in order; a duplicate id resolves to its lowest index.
std::optional<int> RoomIdTable::Search(std::string_view id) const {
    for (int i = 0; i < kRoomIdTableSize; ++i)
        if (entries_[static_cast<std::size_t>(i)] == id) return i;
    return std::nullopt;
}

std::optional<RoomRef> RoomIdTable::FindRoom(std::string_view id) const {
    // The index splits back by hundreds: 205 becomes area 2, room 5.
    if (auto i = Search(id)) return RoomRef{*i / 100, *i % 100};
    return std::nullopt;
}

// clang-format on
}  // namespace kelt

#pragma once
// The door table names rooms by a two-byte identifier; this table gives the
// identifier of every room rectangle, as four hex digits in image byte order
// ("F891" is room $91F8), at index area * 100 + room index.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelt {

constexpr int kRoomIdTableSize = 611;

struct RoomRef {
    int area;
    int room;
};

class RoomIdTable {
public:
    RoomIdTable();

    // The four-character entry at an index; never-assigned entries are four
    // characters of code 0, which equal no text of hex digits.
    const std::string& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    const std::string& Lookup(int area, int room) const { return At(area * 100 + room); }

    // First index, ascending, whose entry equals the text exactly.
    std::optional<int> Search(std::string_view id) const;
    std::optional<RoomRef> FindRoom(std::string_view id) const;

private:
    std::array<std::string, kRoomIdTableSize> entries_;
};

}  // namespace kelt

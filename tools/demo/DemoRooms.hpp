#pragma once
// The room headers, states and enemy lists of the demo image, at the game's
// own addresses (the headers, states and list places are the game's; what
// the lists hold is made up).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelt::demo {

struct DemoCondition {
    std::uint16_t code = 0;  // 0: no condition
    std::uint8_t parameter = 0;
    std::uint16_t state = 0, list = 0;  // bank $8F, bank $A1
};

struct DemoRoom {
    std::uint16_t header;  // bank $8F
    int gameArea;
    std::uint16_t doorList, defaultState, defaultList;
    int conditionCount;
    std::array<DemoCondition, 3> conditions;
};

// All 263 headers of the game, in bank order.
std::span<const DemoRoom> GameRooms();

// Every list address any state names, ascending; the lists lie packed one
// after another, each up to the next.
std::vector<std::uint16_t> GameListAddresses();
// Where the game's enemy lists end (free space follows).
constexpr std::uint16_t kListsEnd = 0xEBD0;

// Writes every header, state and list into img (a headered image): each list
// gets as many made-up entries as fit before the next, its end mark and,
// where it fits, a kill count. `seed` makes the entries.
void LayOutRooms(std::vector<std::uint8_t>& img, std::uint32_t seed);

}  // namespace kelt::demo

#pragma once
// The door list as the door pane shows it: each line as 16 hex digits, and
// the List step, which keeps the lines that begin with the Room ID box's text.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapper/DoorTable.hpp"

namespace kelt {

// The DoorLine text: two upper-case hex digits a byte, in image order.
std::string DoorLineText(std::span<const std::uint8_t> bytes);
// The same digits without a heap text of their own, for filling the pane's
// 1942 lines at once.
std::array<char, 2 * kDoorWindowSize> DoorLineDigits(const DoorBytes& bytes);

// The List step: the lines whose first four characters equal the Room ID
// text cut to, or filled with blanks up to, four characters (case counts),
// in order.
std::vector<DoorEntry> FilterDoorList(const std::vector<DoorEntry>& all, std::string_view roomIdText);

}  // namespace kelt

#pragma once
#include <cstdint>

namespace kelt {

// Where the intro text's 780 records begin in the image: the row byte of
// the first record (the editor's six-byte window starts there, one byte
// into the game's own record).
inline constexpr std::int32_t kIntroTextOffset = 0x6458E;

}  // namespace kelt

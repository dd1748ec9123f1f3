#pragma once
// The suit-loading effect keeps, besides the copy at a suit's copy address,
// four more plain copies of the suit's 16 colours. The effect flashes through
// all five, so a colour changed in one copy only shows the old colour in the
// others.
#include <array>
#include <cstdint>
#include <optional>

namespace kelt {

inline constexpr int kSuitFurtherCopies = 4;

// The four further copies of the suit whose loading copy lies at
// copyAddress (as kSuitTable gives it), or none for an unknown address.
std::optional<std::array<std::int32_t, kSuitFurtherCopies>> SuitFurtherCopies(std::int32_t copyAddress);

}  // namespace kelt

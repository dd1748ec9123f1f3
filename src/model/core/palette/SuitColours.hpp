#pragma once
// A suit's colours as a whole, for tools that show or compare every colour
// at once rather than the one the Palettes page has chosen.
#include <array>
#include <cstdint>

#include "core/palette/SuitTable.hpp"

namespace kelt {

class RomImage;

// The 16 colour words of a suit (bit 15 included, as stored), in one read.
std::array<int, kSuitColourCount> ReadSuitColours(RomImage& image, const SuitAddresses& suit);

// Every place "Set Color" writes colour `index` of a suit: the colour
// itself, its seven further palettes, then the suit-loading copy.
inline constexpr int kSuitColourPlaces = 1 + kSuitPaletteCopies + 1;
std::array<std::int32_t, kSuitColourPlaces> SuitColourPlaces(const SuitAddresses& suit, int index);

}  // namespace kelt

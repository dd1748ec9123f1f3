/*
 * Reads a suit's 16 colour words in one record and lists the nine addresses one colour is written
 * to: the colour base, the seven palettes 32 bytes apart, then the loading copy.
 */
#include "core/palette/SuitColours.hpp"

#include "core/image/RomImage.hpp"

namespace kelt {

std::array<int, kSuitColourCount> ReadSuitColours(RomImage& image, const SuitAddresses& suit) {
    const auto bytes = image.ReadRecord(suit.colourBase, 2 * kSuitColourCount);
    std::array<int, kSuitColourCount> words{};
    // Low byte first: bytes 0x1F, 0x7C give 0x7C1F.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
    return words;
}

std::array<std::int32_t, kSuitColourPlaces> SuitColourPlaces(const SuitAddresses& suit, int index) {
    std::array<std::int32_t, kSuitColourPlaces> places{};
    places[0] = suit.colourBase + 2 * index;
    for (int k = 0; k < kSuitPaletteCopies; ++k)
        places[static_cast<std::size_t>(1 + k)] = suit.palettesBase + kSuitPaletteStride * k + 2 * index;
    places[kSuitColourPlaces - 1] = suit.copyAddress + 2 * index;
    return places;
}

}  // namespace kelt

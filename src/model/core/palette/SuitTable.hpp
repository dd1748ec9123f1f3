#pragma once
// Where each suit's colours live, and the colour being edited.
//
// A suit's 16 colours sit at its colour base; seven further palettes of the
// same suit (the flashes and the charge glow) follow from its palettes base in
// 32-byte steps, and the suit-loading effect keeps one more copy at the copy
// address. Every place holds colour i at + 2 * i.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelt {

struct SuitAddresses {
    std::string_view name;  // the text of the suit list
    std::int32_t colourBase;
    std::int32_t palettesBase;
    std::int32_t copyAddress;
};

inline constexpr std::array<SuitAddresses, 3> kSuitTable{{
    {"Samus", 0xD9600, 0xD9A20, 0x6DEA4},
    {"Varia", 0xD9720, 0xD9B20, 0x6E00A},
    {"Gravity", 0xD9A00, 0xD9C20, 0x6E170},
}};

inline constexpr int kSuitColourCount = 16;
inline constexpr int kSuitPaletteCopies = 7;  // seven, not eight
inline constexpr int kSuitPaletteStride = 32;

std::optional<SuitAddresses> FindSuit(std::string_view name);

struct SuitSelection {
    std::int32_t SuitColourIndex = 0;
    std::int32_t SuitColourAddress = 0;  // 0 while no suit is chosen
    std::int32_t SuitPalettesBase = 0;
    std::int32_t SuitCopyAddress = 0;
    // The channels last set by SplitColourWord, 0..31 each.
    int red = 0, green = 0, blue = 0;

    bool Chosen() const { return SuitColourAddress != 0; }
};

// The selection for a suit's name and a colour index. An index outside
// 0..15 is pinned into that range so that no address leaves the suit's
// palette. An unknown suit name gives a selection that is not Chosen(). The
// channels are carried over from `previous`.
SuitSelection SelectSuitColour(const SuitSelection& previous, std::string_view suit, int index);

}  // namespace kelt

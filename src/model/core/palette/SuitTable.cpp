/*
 * Finds a suit by exact name and builds a selection from it, clamping the index so that every
 * derived address stays within the suit's 16 colours.
 */
#include "core/palette/SuitTable.hpp"

#include <algorithm>

namespace kelt {

std::optional<SuitAddresses> FindSuit(std::string_view name) {
    for (const SuitAddresses& s : kSuitTable)
        if (s.name == name) return s;
    return std::nullopt;
}

SuitSelection SelectSuitColour(const SuitSelection& previous, std::string_view suit, int index) {
    SuitSelection sel = previous;
    sel.SuitColourIndex = std::clamp(index, 0, kSuitColourCount - 1);
    const auto found = FindSuit(suit);
    if (!found) {
        // Zeroing the colour address makes Chosen() false, which the palette writers refuse.
        sel.SuitColourAddress = sel.SuitPalettesBase = sel.SuitCopyAddress = 0;
        return sel;
    }
    sel.SuitPalettesBase = found->palettesBase;
    sel.SuitCopyAddress = found->copyAddress;
    // Gravity with index 20 clamps to 15: 0xD9A00 + 30 = 0xD9A1E.
    sel.SuitColourAddress = found->colourBase + 2 * sel.SuitColourIndex;
    return sel;
}

}  // namespace kelt

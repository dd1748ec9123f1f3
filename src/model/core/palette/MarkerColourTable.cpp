/*
 * Maps a marker pixel's colour to its palette index by a linear search, and an index back to its
 * entry at index minus one; 0 means no match, and out_of_range guards the reverse.
 */
#include "core/palette/MarkerColourTable.hpp"

#include <stdexcept>

namespace kelt {

int MarkerIndexOf(int red, int green, int blue) {
    for (const MarkerColour& m : kMarkerColourTable)
        if (m.red == red && m.green == green && m.blue == blue) return m.index;
    return 0;
}

MarkerColour MarkerColourOf(int index) {
    if (index < 1 || index > static_cast<int>(kMarkerColourTable.size()))
        throw std::out_of_range("marker colour index");
    return kMarkerColourTable[static_cast<std::size_t>(index - 1)];
}

}  // namespace kelt

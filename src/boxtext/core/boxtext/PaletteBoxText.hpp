#pragma once
// The Palettes page's index list as text: whatever its box holds, typed or
// chosen, names a colour index.
#include <string_view>

namespace kelt {

// The number the text begins with ("" and a text without one give 0);
// SelectSuitColour pins it into the palette.
int SuitColourIndexOfText(std::string_view text);

}  // namespace kelt

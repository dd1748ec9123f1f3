/*
 * Reads the index box's leading number as a colour index.
 */
#include "core/boxtext/PaletteBoxText.hpp"

#include "core/image/HexText.hpp"

namespace kelt {

int SuitColourIndexOfText(std::string_view text) { return ToInt32Saturating(TextNumber(text)); }

}  // namespace kelt

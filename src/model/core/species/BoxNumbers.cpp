/*
 * Turns editor box texts into the clamp replacement and the collected numbers, building on the
 * HexText readers.
 */
#include "core/species/BoxNumbers.hpp"

#include <algorithm>
#include <cmath>

#include "core/image/HexText.hpp"
#include "core/species/GameSettings.hpp"

namespace kelt {

std::string ClampedText(std::string_view text, int bound) {
    // A text at or below the bound, or any text under kNoClamp, stays as typed, which the empty
    // result signals.
    if (bound == kNoClamp || !(TextNumber(text) > bound)) return {};
    return DecimalText(bound);
}

std::int32_t CollectedWord(std::string_view text) { return ToInt32Saturating(std::fabs(TextNumber(text))); }

std::uint8_t CollectedTimerByte(std::string_view text) {
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(HexTextValue(text)));
    return static_cast<std::uint8_t>(std::min<std::int64_t>(v, 255));
}

}  // namespace kelt

/*
 * Converts between 15-bit colour words and 0x00BBGGRR page colours by dividing or multiplying each
 * 8-bit channel by 8, so a round trip drops each channel's low three bits.
 */
#include "core/palette/ColourWord.hpp"

namespace kelt {

// The blue % 32 drops bit 15.
ColourChannels SplitColourWord(int v) { return {v % 32, (v / 32) % 32, (v / 1024) % 32}; }

int ColourWordOf(std::uint32_t c) {
    const std::uint32_t red = (c & 0xFF) / 8;
    const std::uint32_t green = ((c >> 8) & 0xFF) / 8;
    const std::uint32_t blue = ((c >> 16) & 0xFF) / 8;
    return static_cast<int>(blue * 1024 + green * 32 + red);
}

std::uint32_t ChannelsToColour(const ColourChannels& ch) {
    return static_cast<std::uint32_t>(8 * ch.red) | static_cast<std::uint32_t>(8 * ch.green) << 8 |
           static_cast<std::uint32_t>(8 * ch.blue) << 16;
}

}  // namespace kelt

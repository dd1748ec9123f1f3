#pragma once
// The game's 15-bit colour words and the 24-bit colours of the page.
// A word holds red in bits 0-4, green in 5-9 and blue in 10-14; bit 15 is
// not part of the colour: it is dropped when read and 0 when written.
#include <cstdint>

namespace kelt {

struct ColourChannels {
    int red = 0, green = 0, blue = 0;  // 0..31 each
    bool operator==(const ColourChannels&) const = default;
};

ColourChannels SplitColourWord(int v);

// c is 0x00BBGGRR; each component keeps its top five bits: the word,
// 0..0x7FFF.
int ColourWordOf(std::uint32_t c);

// The page colour for a word's channels: each channel times 8 (0..248),
// packed 0x00BBGGRR.
std::uint32_t ChannelsToColour(const ColourChannels& ch);

}  // namespace kelt

/*
 * Tests the conversion between 15-bit colour words and 24-bit page colours, and the lookup between
 * marker colours and their indices. A word keeps red in bits 0–4, green in 5–9 and blue in 10–14,
 * and bit 15 is ignored.
 */
#include <gtest/gtest.h>

#include "core/image/HexText.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/MarkerColourTable.hpp"

namespace kelt {
namespace {

TEST(ColourWord, SplitsWordsIntoChannels) {
    struct Case {
        int word;
        ColourChannels ch;
    };
    // For example, 0x1234 gives red 0x14 = 20, green (0x1234 >> 5) & 0x1F = 17 and blue 0x1234 >>
    // 10 = 4.
    const Case cases[] = {
        {0x0000, {0, 0, 0}},    {0x001F, {31, 0, 0}},   {0x03E0, {0, 31, 0}},
        {0x7C00, {0, 0, 31}},   {0x7FFF, {31, 31, 31}}, {0x8421, {1, 1, 1}},
        {0xFFFF, {31, 31, 31}}, {0x1234, {20, 17, 4}},  {0x8000, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitColourWord(c.word), c.ch) << std::hex << c.word;
}

TEST(ColourWord, PageColoursToWordText) {
    struct Case {
        std::uint32_t colour;
        const char* text;
    };
    // Only the top five bits of each byte count, with red in the low byte, so 0x000007 gives 0000
    // and 0x0000F8 gives 001F.
    const Case cases[] = {
        {0x000000, "0000"}, {0xF8F8F8, "7FFF"}, {0xFFFFFF, "7FFF"}, {0x080808, "0421"},   {0x000007, "0000"},
        {0x0000F8, "001F"}, {0x00F800, "03E0"}, {0xF80000, "7C00"}, {0xFF000000, "0000"},  // nothing above the 24
                                                                                           // colour bits reaches the
                                                                                           // word
    };
    for (const Case& c : cases) EXPECT_EQ(HexWordText(ColourWordOf(c.colour)), c.text) << std::hex << c.colour;
}

TEST(ColourWord, EveryWordSurvivesTheBarsAndThePageColour) {
    // A colour read, put on the bars and the page, and set again comes back
    // as the same word without bit 15.
    for (int v = 0; v <= 0xFFFF; ++v) {
        const ColourChannels ch = SplitColourWord(v);
        ASSERT_TRUE(ch.red <= 31 && ch.green <= 31 && ch.blue <= 31);
        ASSERT_EQ(ColourWordOf(ChannelsToColour(ch)), v & 0x7FFF) << v;
    }
}

TEST(ColourWord, MarkerColoursNameTheirIndex) {
    for (const MarkerColour& m : kMarkerColourTable) {
        EXPECT_EQ(MarkerIndexOf(m.red, m.green, m.blue), m.index);
        EXPECT_EQ(MarkerColourOf(m.index).red, m.red);
    }
    // A colour matches only on all three channels exactly; anything else gives index 0.
    EXPECT_EQ(MarkerIndexOf(96, 0, 0), 15);
    EXPECT_EQ(MarkerIndexOf(0, 0, 0), 0);   // the background
    EXPECT_EQ(MarkerIndexOf(96, 0, 1), 0);  // a near miss is no marker
    EXPECT_EQ(MarkerIndexOf(255, 255, 255), 0);
}

}  // namespace
}  // namespace kelt

/*
 * Tests of the suit colour chooser. SelectSuitColour turns a suit name and a colour index into
 * three addresses: the colour's own word, the base of seven 32-byte palettes and a copy address.
 * WriteSuitColour and ReadSuitColour then use those addresses on a temporary image. The cases pin
 * the addresses, keep the index inside 0..15, and check that a write changes exactly nine
 * little-endian words. They also check that a stored bit 15 is read but dropped on a round trip
 * through the channels, and that a refused read or write leaves every byte of the image as it was.
 */
#include <gtest/gtest.h>

#include "TempFile.hpp"
#include "core/boxtext/PaletteBoxText.hpp"
#include "core/image/ImageError.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"

namespace kelt {
namespace {

using test::TempFile;

// Just long enough for the last palette copy of every suit.
std::vector<std::uint8_t> SmallImage(std::size_t size = 0xDA000) {
    std::vector<std::uint8_t> b(size);
    // The pattern i*7+3 puts varied values at neighbouring bytes instead of zeros, so writing a
    // word of almost any value changes what the whole-image comparisons see.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// The offsets where a colour and its copies lie: the colour, seven palettes, the copy address.
std::vector<std::int64_t> NinePlaces(std::int64_t colour, std::int64_t palettes, std::int64_t copy, int i) {
    // Each colour is a two-byte word, so index i sits 2i bytes past every base. For example, Samus
    // with i=15 gives 0xD9600+30=0xD961E, the palette places 0xD9A3E up to
    // 0xD9A20+6*32+30=0xD9AFE, and the copy at 0x6DEC2.
    std::vector<std::int64_t> at{colour + 2 * i};
    for (int k = 0; k < 7; ++k) at.push_back(palettes + 32 * k + 2 * i);
    at.push_back(copy + 2 * i);
    return at;
}

TEST(PaletteChooser, SelectionAddresses) {
    struct Case {
        const char* suit;
        const char* index;
        int i;
        // Here colour is the selected word's address with 2i already added, while palettes and
        // copy stay as bases.
        std::int32_t colour, palettes, copy;
    };
    const Case cases[] = {
        {"Samus", "15", 15, 0xD961E, 0xD9A20, 0x6DEA4},
        {"Gravity", "0", 0, 0xD9A00, 0xD9C20, 0x6E170},
        {"Varia", "1", 1, 0xD9722, 0xD9B20, 0x6E00A},
        {"Varia", "", 0, 0xD9720, 0xD9B20, 0x6E00A},     // no index chosen yet
        {"Samus", "99", 15, 0xD961E, 0xD9A20, 0x6DEA4},  // never past the palette
        {"Samus", "-3", 0, 0xD9600, 0xD9A20, 0x6DEA4},
    };
    for (const Case& c : cases) {
        // The index comes through the text parser, so "99" is held at 15, "-3" at 0, and empty
        // text gives 0.
        const SuitSelection s = SelectSuitColour({}, c.suit, SuitColourIndexOfText(c.index));
        EXPECT_TRUE(s.Chosen());
        EXPECT_EQ(s.SuitColourIndex, c.i) << c.suit << c.index;
        EXPECT_EQ(s.SuitColourAddress, c.colour) << c.suit << c.index;
        EXPECT_EQ(s.SuitPalettesBase, c.palettes);
        EXPECT_EQ(s.SuitCopyAddress, c.copy);
    }
    // With no suit nothing is chosen, but the index asked for is kept as given.
    const SuitSelection none = SelectSuitColour({}, "", 4);
    EXPECT_FALSE(none.Chosen());
    EXPECT_EQ(none.SuitColourIndex, 4);
}

TEST(PaletteChooser, SetColourWritesNinePlacesAndNothingElse) {
    struct Case {
        const char* suit;
        int i;
        std::int64_t colour, palettes, copy;
        int word;
        std::uint8_t lo, hi;
    };
    const Case cases[] = {
        {"Samus", 15, 0xD9600, 0xD9A20, 0x6DEA4, 0x7FFF, 0xFF, 0x7F},
        {"Gravity", 0, 0xD9A00, 0xD9C20, 0x6E170, 0x0421, 0x21, 0x04},
        {"Varia", 7, 0xD9720, 0xD9B20, 0x6E00A, 0x1234, 0x34, 0x12},
    };
    for (const Case& c : cases) {
        const auto before = SmallImage();
        TempFile f(before);
        WriteSuitColour(f.Image(), SelectSuitColour({}, c.suit, c.i), c.word);
        // Expected starts as a full copy and only the nine words are patched in, so the
        // whole-image comparison also proves that no other byte moved.
        auto expected = before;
        for (const std::int64_t at : NinePlaces(c.colour, c.palettes, c.copy, c.i)) {
            expected[static_cast<std::size_t>(at)] = c.lo;
            expected[static_cast<std::size_t>(at) + 1] = c.hi;
        }
        EXPECT_EQ(f.Bytes(), expected) << c.suit;
    }
}

TEST(PaletteChooser, StoredBit15IsDroppedOnTheWayBack) {
    auto bytes = SmallImage();
    // Samus index 3 is at 0xD9600+6. Its stored word 0x8421 has bit 15 set, and its copy address
    // is 0x6DEA4+6=0x6DEAA.
    bytes[0xD9606] = 0x21;
    bytes[0xD9607] = 0x84;
    TempFile f(bytes);
    const SuitSelection s = SelectSuitColour({}, "Samus", 3);
    const int word = ReadSuitColour(f.Image(), s);
    EXPECT_EQ(word, 0x8421);
    // After splitting the word into channels and joining them again, the written word is 0x0421.
    // Bit 15 is gone at both the colour and the copy.
    WriteSuitColour(f.Image(), s, ColourWordOf(ChannelsToColour(SplitColourWord(word))));
    const auto after = f.Bytes();
    EXPECT_EQ(after[0xD9606], 0x21);
    EXPECT_EQ(after[0xD9607], 0x04);
    EXPECT_EQ(after[0x6DEAA], 0x21);
    EXPECT_EQ(after[0x6DEAB], 0x04);
}

TEST(PaletteChooser, RefusedWritesLeaveTheImageAlone) {
    // No suit: the addresses would be 0 + 2i, inside the copier header.
    {
        const auto before = SmallImage();
        TempFile f(before);
        EXPECT_THROW(WriteSuitColour(f.Image(), SelectSuitColour({}, "", 2), 0x7FFF), ImageError);
        EXPECT_THROW(ReadSuitColour(f.Image(), SelectSuitColour({}, "", 2)), ImageError);
        EXPECT_EQ(f.Bytes(), before);
    }
    // An image that ends inside the palette copies: not even the colour itself is written.
    {
        // At 0xD9A40 bytes, Samus palette 0 at 0xD9A20 still fits but palette 1 at 0xD9A40 does
        // not. The refusal therefore has to come before the colour at 0xD9600, which is inside the
        // image, gets written.
        const auto before = SmallImage(0xD9A40);
        TempFile f(before);
        EXPECT_THROW(WriteSuitColour(f.Image(), SelectSuitColour({}, "Samus", 0), 0x7FFF), ImageError);
        EXPECT_EQ(f.Bytes(), before);
    }
}

}  // namespace
}  // namespace kelt

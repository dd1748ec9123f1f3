// "Set Color" and the suit-loading effect's four further copies: each takes
// the colour only where it held the same 16 colours as the loading copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "TempFile.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "core/palette/SuitLoadingCopies.hpp"

namespace kelt {
namespace {

// Patterned bytes, with every suit's further copies made equal to its
// loading copy, as the game has them.
std::vector<std::uint8_t> AgreeingImage() {
    std::vector<std::uint8_t> b(0xDA000);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (const SuitAddresses& s : kSuitTable) {
        const auto further = SuitFurtherCopies(s.copyAddress);
        for (const std::int32_t at : *further) std::copy_n(b.begin() + s.copyAddress, 32, b.begin() + at);
    }
    return b;
}

TEST(SuitLoadingCopies, TheFiveCopiesOfEachSuitLieApart) {
    for (const SuitAddresses& s : kSuitTable) {
        const auto further = SuitFurtherCopies(s.copyAddress);
        ASSERT_TRUE(further) << s.name;
        std::vector<std::int32_t> all(further->begin(), further->end());
        all.push_back(s.copyAddress);
        std::sort(all.begin(), all.end());
        for (std::size_t k = 1; k < all.size(); ++k) EXPECT_GE(all[k] - all[k - 1], 32) << s.name;
    }
    EXPECT_FALSE(SuitFurtherCopies(0x6DEA5));
}

TEST(SuitLoadingCopies, SetColorFollowsOnlyTheCopiesThatAgree) {
    struct Case {
        const char* what;
        const char* suit;
        int index;
        std::vector<int> differing;  // further copies changed beforehand, at another colour
        int written;                 // loading copies "Set Color" reports
    };
    const Case cases[] = {
        {"all agree", "Samus", 4, {}, 5},
        {"one differs", "Varia", 0, {2}, 4},
        {"a difference at the colour itself", "Gravity", 15, {0, 3}, 3},
        {"none agrees", "Samus", 9, {0, 1, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        auto bytes = AgreeingImage();
        const SuitAddresses suit = *FindSuit(c.suit);
        const auto further = *SuitFurtherCopies(suit.copyAddress);
        for (const int k : c.differing) {
            // The colour index itself for the third case, another one otherwise.
            const int at = further[static_cast<std::size_t>(k)] + 2 * (c.index == 15 ? 15 : (c.index + 1) % 16);
            bytes[static_cast<std::size_t>(at)] ^= 0x01;
        }
        test::TempFile f(bytes);
        const int word = 0x1234;
        const int written = WriteSuitColour(f.Image(), SelectSuitColour({}, c.suit, c.index), word);
        EXPECT_EQ(written, c.written) << c.what;

        auto expected = bytes;
        const auto put = [&](std::int64_t at) {
            expected[static_cast<std::size_t>(at)] = 0x34;
            expected[static_cast<std::size_t>(at + 1)] = 0x12;
        };
        put(suit.colourBase + 2 * c.index);
        for (int k = 0; k < kSuitPaletteCopies; ++k) put(suit.palettesBase + kSuitPaletteStride * k + 2 * c.index);
        put(suit.copyAddress + 2 * c.index);
        for (int k = 0; k < kSuitFurtherCopies; ++k)
            if (std::find(c.differing.begin(), c.differing.end(), k) == c.differing.end())
                put(further[static_cast<std::size_t>(k)] + 2 * c.index);
        EXPECT_TRUE(f.Bytes() == expected) << c.what;
    }
}

}  // namespace
}  // namespace kelt

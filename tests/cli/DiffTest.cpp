// diff: nothing for the same image; the windows' edits in the game's terms;
// the other bytes counted.
#include "cli/ChosenImage.hpp"
#include "CliFixture.hpp"
#include "core/gamemodel/DiffModels.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/EnemyRowText.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"

namespace kelt::cli::test {
namespace {

TEST(CliDiff, AnImageAgainstItself) {
    DemoFolder demo;
    const DiffResult r = DiffImages(ChooseForCli(demo.Image()), ChooseForCli(demo.Image()));
    EXPECT_FALSE(r.differ);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(demo.Untouched());
}

TEST(CliDiff, NamesWhatTheWindowsChanged) {
    DemoFolder a, b;
    // A colour set on the Palettes page, an enemy moved and a door line placed in the mapper.
    WriteSuitColour(b.File(), SelectSuitColour({}, "Samus", 4), ColourWordOf(ChannelsToColour({31, 0, 0})));
    WithImage(b.File(), [](RomImage& image) {
        PopulationTexts rows = PopulationTextsOf(ReadPopulation(image, 0x108ACB).rows);
        rows[1].text[ColumnX] = "0040";
        WritePopulation(image, 0x108ACB, PopulationRowsOf(rows));
        WriteDoorLine(image, 98815, DoorBytesOf(SplitDoorLine("F891000401060000")));
    });
    const DiffResult r = DiffImages(ChooseForCli(a.Image()), ChooseForCli(b.Image()));
    EXPECT_TRUE(r.differ);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "Samus colour 4: (11, 7, 2) \u2192 (31, 0, 0)",
                           "Crateria room 1, enemy 1: x 0140 \u2192 0040",
                           "door line 98815: 5C970007162E0102 \u2192 F891000401060000",
                           "door line 98813: FFFF5C970007162E \u2192 FFFFF89100040106",
                       }));
}

// A further copy of the suit-loading effect is named, not counted outside.
TEST(CliDiff, NamesTheSuitLoadingCopies) {
    DemoFolder a, b;
    auto bytes = b.Bytes();
    bytes[0x6DD6B + 8] ^= 1;  // Power's first further copy, colour 4
    kelt::test::TempFile edited(bytes);
    EXPECT_EQ(DiffImages(ChooseForCli(a.Image()), ChooseForCli(edited.Path())).lines,
              std::vector<std::string>{"Samus colour 4: its further copies in the suit-loading effect differ"});
}

TEST(CliDiff, CountsBytesOutsideWhatKeltEdits) {
    DemoFolder a, b;
    auto bytes = b.Bytes();
    bytes[0x300000] ^= 1;
    bytes[0x300001] ^= 1;
    bytes[0x105F03] = 40;  // species 2's hit points: named, not counted
    kelt::test::TempFile edited(bytes);
    const DiffResult r = DiffImages(ChooseForCli(a.Image()), ChooseForCli(edited.Path()));
    EXPECT_EQ(r.lines, (std::vector<std::string>{"species 2 Porcupine: hit points 15 \u2192 40",
                                                 "2 bytes differ outside what KELT edits"}));
    // An image expanded by one bank: the new bank's bytes differ outside.
    bytes.resize(bytes.size() + 32768, 0xFF);
    kelt::test::TempFile expanded(bytes);
    const auto lines = DiffImages(ChooseForCli(edited.Path()), ChooseForCli(expanded.Path())).lines;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "image size: 3146240 \u2192 3179008 bytes");
    EXPECT_EQ(lines.back(), "32768 bytes differ outside what KELT edits");
}

TEST(CliDiff, KnownRangesAreMergedAndCounted) {
    const std::vector<std::uint8_t> a(100, 0);
    std::vector<std::uint8_t> b = a;
    for (int i : {5, 10, 19, 20, 99}) b[static_cast<std::size_t>(i)] = 1;
    // [10, 20) is known: 10 and 19 are inside, 20 just past it.
    EXPECT_EQ(DifferingBytesOutside(a, b, MergedRanges({{12, 20}, {10, 14}})), 3);
    EXPECT_EQ(DifferingBytesOutside(a, b, {}), 5);
}

}  // namespace
}  // namespace kelt::cli::test

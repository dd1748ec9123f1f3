// The names the steps of the windows' actions carry: the game's terms with
// the values as the windows show them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

#include "DemoImage.hpp"
#include "WindowlessBoxes.hpp"
#include "TempFile.hpp"
#include "core/image/History.hpp"
#include "core/introtext/IntroStepName.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/MapperStepNames.hpp"
#include "core/palette/SuitStepName.hpp"
#include "core/species/EditorChanges.hpp"
#include "core/species/EditorCycle.hpp"

namespace kelt {
namespace {

TEST(StepNames, EditorWritesNameTheSpeciesAndEveryValueChangedOrNothing) {
    EditorValues before;
    before.SpeciesHitPoints[57] = 300;
    before.SettingWords[StartEnergy] = 99;
    EditorValues hp = before;
    hp.SpeciesHitPoints[57] = 1234;
    EditorValues setting = before;
    setting.SettingWords[StartEnergy] = 199;
    EditorValues other = before;
    other.SpeciesDamage[3] = 7;  // another species: not this write's
    const struct {
        const EditorValues& after;
        const char* name;
    } cases[] = {
        {hp, "Species 57 Dragoon: hit points 300 -> 1234"},
        {setting, "starting energy 99 -> 199"},
        {before, ""},
        {other, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorChangeText(before, c.after, 57), c.name);
}

// The intro's pages start at the script's records (as the game's do at
// records 172 and 329): a step names the pages whose records it changed.
TEST(StepNames, IntroTextStepsNameThePagesTheyChanged) {
    std::vector<std::uint8_t> region(static_cast<std::size_t>(kIntroRegionSize));
    for (std::size_t r = 0; r < static_cast<std::size_t>(kIntroRecordCount); ++r) {
        region[r * 6 + 1] = 0x85;  // 'A'
        region[r * 6 + 2] = 0xD6;
    }
    for (const std::size_t script : {172u, 329u}) region[script * 6 + 1] = region[script * 6 + 2] = 0;
    const auto changed = [&](std::initializer_list<std::size_t> records) {
        std::vector<std::uint8_t> after = region;
        for (const std::size_t r : records) after[r * 6 + 1] = 0x8B;  // 'B'
        return IntroTextStepName(region, after);
    };
    EXPECT_EQ(changed({0}), "Intro text page 1");
    EXPECT_EQ(changed({171}), "Intro text page 1");
    EXPECT_EQ(changed({173, 200}), "Intro text page 2");
    EXPECT_EQ(changed({0, 400}), "Intro text pages 1 and 3");
    EXPECT_EQ(changed({5, 180, 779}), "Intro text pages 1, 2 and 3");
    EXPECT_EQ(IntroTextStepName(region, region), "Intro text");
}

TEST(StepNames, ColourTextRoomAndDoorAreNamedAsTheWindowsShowThem) {
    EXPECT_EQ(SuitColourStepName("Varia", 3), "Suit colour 3 of the Varia suit");
    EXPECT_EQ(EnemiesStepName("91F8"), "Enemies of room 91F8");
    EXPECT_EQ(EnemiesStepName("91F8", "Zebes awake"), "Enemies of room 91F8, state Zebes awake");

    // Two lines lead to F891, one elsewhere between them: the second F891
    // line is that room's door 2.
    std::vector<DoorEntry> lines(3);
    lines[0].bytes = {0xF8, 0x91, 0, 0, 0, 0, 0, 0};
    lines[0].position = 100;
    lines[1].bytes = {0x12, 0x34, 0, 0, 0, 0, 0, 0};
    lines[1].position = 112;
    lines[2].bytes = {0xF8, 0x91, 1, 2, 3, 4, 5, 6};
    lines[2].position = 124;
    EXPECT_EQ(DoorStepName(lines, 100), "Door 1 of room F891");
    EXPECT_EQ(DoorStepName(lines, 124), "Door 2 of room F891");
    EXPECT_EQ(DoorStepName(lines, 112), "Door 1 of room 1234");
    EXPECT_EQ(DoorStepName(lines, 4000), "Door line at offset 4000 (0xFA0)");
}

using test::Boxes;

// The species editor's writes name their steps by what the file held and
// what it holds after: a click, "Set Properties"; a write that changes
// nothing records no step.
TEST(StepNames, TheEditorCycleRecordsItsWritesUnderTheirNames) {
    test::TempFile file(demo::BuildDemoImage());
    file.Image().KeepHistory();
    const auto offsets = SpeciesOffsetTable();
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    Boxes boxes;
    EditorSession session{file.Image(), offsets, values, current, shown};
    SelectSpecies(session, boxes, 0);
    const std::string hp = boxes.texts[Boxes::Key({BoxKind::Prop, 0})];
    boxes.texts[Boxes::Key({BoxKind::Prop, 0})] = "1234";
    SelectSpecies(session, boxes, 1);  // writes species 0
    SelectSpecies(session, boxes, 0);  // writes species 1 as it was: no step
    boxes.texts[Boxes::Key({BoxKind::Prop, 1})] = "77";
    SetProperties(session, boxes);

    const History h = ReadHistory(file.Image());
    ASSERT_EQ(h.steps.size(), 2u);
    EXPECT_EQ(h.steps[0].name,
              "Species 0 " + std::string(SpeciesCatalogue()[0].name) + ": hit points " + hp + " -> 1234");
    EXPECT_EQ(h.steps[1].name.rfind("Species 0 " + std::string(SpeciesCatalogue()[0].name) + ": damage ", 0), 0u)
        << h.steps[1].name;
}

}  // namespace
}  // namespace kelt

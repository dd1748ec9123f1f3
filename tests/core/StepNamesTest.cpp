// The names the steps of the windows' actions carry: the game's terms with
// the values as the windows show them.
#include <gtest/gtest.h>

#include "core/introtext/IntroStepName.hpp"
#include "core/mapper/MapperStepNames.hpp"
#include "core/palette/SuitStepName.hpp"
#include "core/species/EditorChanges.hpp"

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

TEST(StepNames, ColourTextRoomAndDoorAreNamedAsTheWindowsShowThem) {
    EXPECT_EQ(SuitColourStepName("Varia", 3), "Suit colour 3 of the Varia suit");
    EXPECT_EQ(IntroTextStepName("HELLO"), "Intro text (5 characters)");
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

}  // namespace
}  // namespace kelt

// What a status line says after the editor's write: the values that changed,
// in the game's words, with the file; or that nothing did.
#include <gtest/gtest.h>

#include "core/boxtext/StatusText.hpp"

namespace kelt {
namespace {

TEST(StatusText, NamesEveryChangedValueAndTheFileOrSaysNothingChanged) {
    EditorValues before;
    before.SpeciesHitPoints[57] = 300;
    before.SpeciesDamage[57] = 40;
    before.SettingWords[StartEnergy] = 99;
    before.TimerBytes[CeresTimer] = {0x00, 0x01};

    EditorValues hp = before;
    hp.SpeciesHitPoints[57] = 1234;
    EditorValues two = hp;
    two.SpeciesHeight[57] = 16;
    EditorValues setting = before;
    setting.SettingWords[StartEnergy] = 1499;
    setting.TimerBytes[CeresTimer] = {0x30, 0x02};
    EditorValues both = hp;
    both.SettingWords[PickupMissiles] = 5;
    // Another species' change is not this write's.
    EditorValues other = before;
    other.SpeciesHitPoints[3] = 9;

    const struct {
        const EditorValues& after;
        const char* text;
    } cases[] = {
        {hp, "Species 57 Dragoon: hit points 300 -> 1234 written to TEST.SMC"},
        {two, "Species 57 Dragoon: hit points 300 -> 1234, height 0 -> 16 written to TEST.SMC"},
        {setting, "starting energy 99 -> 1499, Ceres escape timer 01:00 -> 02:30 written to TEST.SMC"},
        {both, "Species 57 Dragoon: hit points 300 -> 1234, missile pick-up 0 -> 5 written to TEST.SMC"},
        {before, "Species 57 Dragoon: nothing changed in TEST.SMC"},
        {other, "Species 57 Dragoon: nothing changed in TEST.SMC"},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorWriteStatus(before, c.after, 57, "TEST.SMC"), c.text);
}

}  // namespace
}  // namespace kelt

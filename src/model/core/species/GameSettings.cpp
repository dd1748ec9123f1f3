#include "core/species/GameSettings.hpp"

namespace kelt {
namespace {

// Offsets include the 512-byte copier header. Words are low byte first; the
// timers hold BCD seconds at the lower and minutes at the higher offset.
constexpr std::array<GameSetting, kSettingCount> kSettings = {{
    {"StartEnergy", SettingKind::Word, 0xB4CE},
    {"StartSuperMissiles", SettingKind::Word, 0xB4E0},
    {"StartPowerBombs", SettingKind::Word, 0xB4E9},
    {"CeresTimer", SettingKind::Timer, 0x200E},
    {"ZebesTimer", SettingKind::Timer, 0x2021},
    {"FakeRidleyHits", SettingKind::Word, 0x1328ED},
    {"PickupEnergy", SettingKind::Word, 0x372CB},
    {"PickupSmallEnergy", SettingKind::Word, 0x372BC},
    {"PickupMissiles", SettingKind::Word, 0x372E9},
    {"PickupSuperMissiles", SettingKind::Word, 0x372F8},
    {"PickupPowerBombs", SettingKind::Word, 0x372DA},
}};

// Minutes stand left of seconds, so the left box of a timer pair holds the
// byte at the higher offset.
constexpr std::array<StatsBox, kStatsBoxCount> kBoxes = {{
    {StartEnergy, -1, 1499, 4, "Max of 1499"},       // Stats(0)
    {StartSuperMissiles, -1, 99, 2, "Max of 99"},    // Stats(1)
    {StartPowerBombs, -1, 99, 2, "Max of 99"},       // Stats(2)
    {CeresTimer, 1, 59, 2, "Max of 99"},             // Stats(3)
    {CeresTimer, 0, 59, 2, "Max of 99"},             // Stats(4)
    {ZebesTimer, 1, 59, 2, "Max of 99"},             // Stats(5)
    {ZebesTimer, 0, 59, 2, "Max of 99"},             // Stats(6)
    {PickupEnergy, -1, 1499, 3, ""},                 // Stats(7)
    {PickupMissiles, -1, kNoClamp, 3, ""},           // Stats(8)
    {PickupSuperMissiles, -1, kNoClamp, 3, ""},      // Stats(9)
    {PickupPowerBombs, -1, kNoClamp, 3, ""},         // Stats(10)
    {PickupSmallEnergy, -1, 1499, 3, ""},            // Stats(11)
    {FakeRidleyHits, -1, kNoClamp, 3, "Max of 99"},  // Stats(12)
}};

constexpr std::array<StatsLabel, kStatsLabelCount> kLabels = {{
    {0, "Energy", ""},                    // Label3(0)
    {1, "S. Missile", ""},                // Label3(1)
    {2, "P. Bomb", ""},                   // Label3(2)
    {3, "Ceres", ""},                     // Label3(3)
    {5, "Zebes", ""},                     // Label3(4)
    {9, "S. Missile", ""},                // Label3(5)
    {8, "Missile", ""},                   // Label3(6)
    {7, "Energy", ""},                    // Label3(7)
    {10, "P. Bombs", ""},                 // Label3(8)
    {11, "Small Energy", ""},             // Label3(9)
    {12, "Fake Ridley", "Hits to kill"},  // Label3(10)
}};

}  // namespace

const std::array<GameSetting, kSettingCount>& GameSettings() { return kSettings; }
const std::array<StatsBox, kStatsBoxCount>& StatsBoxes() { return kBoxes; }
const std::array<StatsLabel, kStatsLabelCount>& StatsLabels() { return kLabels; }

int EnergyLabelOf(int box) { return box == 0 || box == 7 ? box : -1; }

}  // namespace kelt

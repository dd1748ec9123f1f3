#pragma once
// The eleven start-up and pick-up values KELT edits, where they lie in the
// image, and the thirteen Stats boxes that show them. The clamps and the
// "Max of" tooltips disagree on purpose for several rows (the game's timers
// are BCD and stop making sense above 59, whatever the tooltip says); each
// box keeps its own bound and its own tooltip.
#include <array>
#include <cstdint>
#include <string_view>

namespace kelt {

constexpr int kSettingCount = 11;
constexpr int kStatsBoxCount = 13;
constexpr int kNoClamp = -1;

enum SettingRow {
    StartEnergy,
    StartSuperMissiles,
    StartPowerBombs,
    CeresTimer,
    ZebesTimer,
    FakeRidleyHits,
    PickupEnergy,
    PickupSmallEnergy,
    PickupMissiles,
    PickupSuperMissiles,
    PickupPowerBombs,
};

enum class SettingKind { Word, Timer };

struct GameSetting {
    std::string_view name;
    SettingKind kind;
    std::int32_t offset;  // the word's low byte, or the timer's lower byte
};

// In the order every step of the cycle visits them.
const std::array<GameSetting, kSettingCount>& GameSettings();

// What one Stats box shows: a word row, or one byte of a timer row.
struct StatsBox {
    int row;                   // SettingRow
    int timerByte;             // -1 for a word; 0 = lower offset, 1 = higher
    int clamp;                 // kNoClamp or the bound
    int maxLength;             // characters the user may type
    std::string_view tooltip;  // empty: none
};

const std::array<StatsBox, kStatsBoxCount>& StatsBoxes();

// The order in which ShowEditorValues fills the boxes, and the order of the
// clamp step (only the boxes with a bound).
constexpr std::array<int, kStatsBoxCount> kStatsShowOrder = {0, 1, 2, 3, 4, 5, 6, 12, 7, 11, 8, 9, 10};
constexpr std::array<int, 9> kStatsClampOrder = {0, 1, 2, 3, 4, 5, 6, 7, 11};

// The row captions, Label3(0..10), and the box each stands beside (the
// timer labels stand beside the left box of their pair).
struct StatsLabel {
    int box;
    std::string_view caption;
    std::string_view tooltip;
};
constexpr int kStatsLabelCount = 11;
const std::array<StatsLabel, kStatsLabelCount>& StatsLabels();

// Whether a change of Stats(box) rebuilds an energy tooltip, and on which
// Label3 index (-1: none).
int EnergyLabelOf(int box);

}  // namespace kelt

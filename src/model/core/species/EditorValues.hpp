#pragma once
// The values of the editor value cycle in memory: the four fields of every
// species and the game settings.
#include <array>
#include <cstdint>

#include "core/species/GameSettings.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {

struct EditorValues {
    std::array<std::int32_t, kSpeciesCount> SpeciesHitPoints{};
    std::array<std::int32_t, kSpeciesCount> SpeciesDamage{};
    std::array<std::int32_t, kSpeciesCount> SpeciesWidth{};
    std::array<std::int32_t, kSpeciesCount> SpeciesHeight{};
    // By settings row: the word of a word row (0..65535 after a load), and
    // the two bytes of a timer row, [0] at its lower offset.
    std::array<std::int32_t, kSettingCount> SettingWords{};
    std::array<std::array<std::uint8_t, 2>, kSettingCount> TimerBytes{};

    bool operator==(const EditorValues&) const = default;
};

}  // namespace kelt

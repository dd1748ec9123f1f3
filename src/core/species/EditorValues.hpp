#pragma once
// The values of the editor value cycle in memory: the four fields of every
// species and the game settings.
#include <array>
#include <cstdint>

#include "species/SpeciesCatalogue.hpp"

namespace kelt {

struct EditorValues {
    std::array<std::int32_t, kSpeciesCount> SpeciesHitPoints{};
    std::array<std::int32_t, kSpeciesCount> SpeciesDamage{};
    std::array<std::int32_t, kSpeciesCount> SpeciesWidth{};
    std::array<std::int32_t, kSpeciesCount> SpeciesHeight{};
};

}  // namespace kelt

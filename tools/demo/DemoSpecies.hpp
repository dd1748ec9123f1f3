#pragma once
// The species as the game has them: every enemy header's hit points, damage
// and size, and the placed Kagos of the rooms whose enemy list entries some
// species records point into.
#include <cstdint>
#include <vector>

namespace kelt::demo {

// Written over whatever the image holds there, after everything else.
void PutGameSpecies(std::vector<std::uint8_t>& img);

}  // namespace kelt::demo

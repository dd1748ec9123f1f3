#pragma once
// What an editor write changed, in the game's terms and with the values as
// the boxes show them: the name of the step it records, and the heart of
// what the status line says after it.
#include <string>

#include "core/species/EditorValues.hpp"

namespace kelt {

// "Species 57 Kihunter" (the species shown while the write was made).
std::string SpeciesTitle(int species);

// Every field of `species` and every setting whose value differs between
// before and after: "Species 57 Kihunter: hit points 300 -> 1234, starting
// energy 99 -> 199"; settings alone are named without the species. Empty
// when nothing differs.
std::string EditorChangeText(const EditorValues& before, const EditorValues& after, int species);

}  // namespace kelt

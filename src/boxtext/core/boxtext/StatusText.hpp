#pragma once
// What a window's status line says after an action, in the game's terms:
// the values written, with the file, or that nothing changed.
#include <string>
#include <string_view>

#include "core/species/EditorValues.hpp"

namespace kelt {

// After the editor's write of `species` (the species shown before the
// action): every field and setting whose value differs between the values
// read before and after, as "Species 57 Kihunter: hit points 300 -> 1234
// written to TEST.SMC", or that nothing changed.
std::string EditorWriteStatus(const EditorValues& before, const EditorValues& after, int species,
                              std::string_view fileName);

// "... written to FILE" for an action that writes one thing.
std::string WrittenStatus(std::string_view what, std::string_view fileName);

// The line after a failure: what failed, and that nothing was written.
std::string FailedStatus(std::string_view failure);

}  // namespace kelt

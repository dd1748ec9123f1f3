#pragma once
// Values of the game that lie in the same bytes: door lines that overlap,
// species that share a record, rooms that share an enemy list. An import
// that changes one changes them all, and its report says so.
#include <string>
#include <vector>

#include "core/gamemodel/ImageModel.hpp"

namespace kelt::cli {

// Every value whose bytes differ between `before` and `written`, worded as
// diff words it, each value that shares its bytes with others marked with
// them ("... (one record with species 65)", "... (shares bytes with door
// line 98823)"), and any other value that changes only because its bytes
// lie under another's (it changes otherwise than `planned`, the values the
// document gives) marked as such.
std::vector<std::string> ChangesWithSharing(const ImageModel& before, const ImageModel& planned,
                                            const ImageModel& written);

}  // namespace kelt::cli

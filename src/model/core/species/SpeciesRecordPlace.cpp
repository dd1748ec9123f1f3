/*
 * Decides, from a record's offset alone, how many of its fields belong to the species.
 */
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt {

int SpeciesFieldsOwned(std::int32_t recordOffset) {
    // The end is computed in 64 bits, so offset + 8 cannot overflow near INT32_MAX.
    const std::int64_t end = static_cast<std::int64_t>(recordOffset) + 2 * kSpeciesFieldCount;
    if (recordOffset >= kEnemyHeaderTableFirst && end <= kEnemyHeaderTableEnd) return kSpeciesFieldCount;
    // (16 - 12) / 2 gives 2 words.
    return (kListEntrySize - kListEntryRecordAt) / 2;
}

}  // namespace kelt

/*
 * Finds the end marker among a room's enemy rows, reads and sets the kill count kept beside it,
 * and works out which image bytes the rows cover.
 */
#include "core/mapper/EnemyList.hpp"

namespace kelt {

int EndRowOf(const PopulationRows& rows) {
    for (int j = 0; j < kPopulationRows; ++j)
        if (rows[static_cast<std::size_t>(j)].species == kPopulationEndMarker) return j;
    return kPopulationRows;
}

std::optional<int> KillCount(const PopulationRows& rows) {
    const int end = EndRowOf(rows);
    if (end == kPopulationRows) return std::nullopt;
    return rows[static_cast<std::size_t>(end)].x & 0xFF;
}

void SetKillCount(PopulationRows& rows, int markerRow, int count) {
    std::uint16_t& x = rows.at(static_cast<std::size_t>(markerRow)).x;
    // Only X's low byte changes and its high byte is kept. Counts past 255 wrap, so 300 is stored
    // as 44. A markerRow outside the rows makes at() throw std::out_of_range.
    x = static_cast<std::uint16_t>((x & 0xFF00) | (count & 0xFF));
}

PopulationSpan PopulationSpanOf(std::int32_t p) {
    const std::int64_t first = std::int64_t{p} + kSpeciesAt;
    const std::int64_t last = std::int64_t{p} + kPopulationEntrySize * (kPopulationRows - 1) + kSpeedAt + 1;
    // last is the final byte itself, so the length counts both ends.
    return {first, last - first + 1};
}

}  // namespace kelt

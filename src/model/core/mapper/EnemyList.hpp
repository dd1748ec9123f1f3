#pragma once
// A room's enemy list as a whole: where it ends, the kill count after its
// end marker, and the bytes its 20 rows cover. Built on the rows the mapper
// shows, so a tool that edits the list through them writes what the enemy
// pane would.
#include <cstdint>
#include <optional>

#include "core/mapper/Population.hpp"

namespace kelt {

// The first row whose species reads FFFF; kPopulationRows when none does.
int EndRowOf(const PopulationRows& rows);

// The list ends with FFFF and one byte: the number of enemies to kill before
// the room's gates open. That byte is the low byte of the marker row's X, so
// the mapper shows it there. nullopt when no row holds the marker.
std::optional<int> KillCount(const PopulationRows& rows);
void SetKillCount(PopulationRows& rows, int markerRow, int count);

// The image bytes the 20 rows of the population whose Tag is p read and
// write: from row 0's species to row 19's speed.
struct PopulationSpan {
    std::int64_t first;
    std::int64_t length;
};
PopulationSpan PopulationSpanOf(std::int32_t p);

}  // namespace kelt

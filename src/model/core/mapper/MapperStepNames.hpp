#pragma once
// The names of the steps the mapper's writes record, with the room as the
// mapper shows it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapper/DoorTable.hpp"

namespace kelt {

// "Enemies of room 91F8", or with the state shown when the room has
// several: "Enemies of room 91F8, state Zebes awake".
std::string EnemiesStepName(std::string_view roomId, std::string_view stateName = {});

// "Door 2 of room 91F8": the line at `position` counted among the scanned
// lines that carry the same room ID (the first four hex digits of the line).
// A line not in the scan is named by its offset.
std::string DoorStepName(const std::vector<DoorEntry>& scanned, std::int32_t position);

}  // namespace kelt

/*
 * Names the undo steps of enemy and door edits in the mapper's terms.
 */
#include "core/mapper/MapperStepNames.hpp"

#include <span>

#include "core/image/HexText.hpp"

namespace kelt {

std::string EnemiesStepName(std::string_view roomId, std::string_view stateName) {
    std::string name = "Enemies of room " + std::string(roomId);
    if (!stateName.empty()) name += ", state " + std::string(stateName);
    return name;
}

std::string DoorStepName(const std::vector<DoorEntry>& scanned, std::int32_t position) {
    for (const DoorEntry& line : scanned) {
        if (line.position != position) continue;
        // The room ID as the door line shows it: its first two bytes' digits.
        const std::string id = HexBytesText(std::span(line.bytes).first(2));
        // n counts lines with the same first two bytes up to and including this one, in scan
        // order, so it is 1-based: the third such line is Door 3.
        int n = 0;
        for (const DoorEntry& other : scanned) {
            if (other.bytes[0] == line.bytes[0] && other.bytes[1] == line.bytes[1]) ++n;
            if (&other == &line) break;
        }
        return "Door " + DecimalText(n) + " of room " + id;
    }
    // When no scanned line has the position, the name falls back to the position in decimal and
    // hex.
    return "Door line at offset " + DecimalText(position) + " (0x" + HexDigits(std::int64_t{position}) + ")";
}

}  // namespace kelt

#pragma once
// A room's enemy population: 16-byte entries from the room's Tag - 2, ended
// by an entry whose species is FFFF. The mapper shows and edits the first 20
// entries in place: nothing is ever moved or inserted. The rows travel as
// numbers; the texts the mapper's boxes show are in core/boxtext.
#include <array>
#include <cstdint>
#include <vector>

namespace kelt {

class RomImage;

constexpr int kPopulationRows = 20;
constexpr int kPopulationEntrySize = 16;
constexpr int kPopulationEndMarker = 0xFFFF;

// The fields as the mapper uses them, relative to the Tag P (not to the
// entry's first byte, which is P - 2). Bytes 6..8, 10, 11, 14 and 15 of an
// entry are never touched.
constexpr int kSpeciesAt = -2;
constexpr int kXAt = 0;
constexpr int kYAt = 2;
constexpr int kPropertyAt = 7;  // entry byte 9
constexpr int kSpeedAt = 10;    // entry bytes 12, 13

// The fields of a row in the order of the mapper's columns: TextX, TextY,
// TextSpecies, TextSpeed, TextPropX.
enum PopulationColumn { ColumnX = 0, ColumnY, ColumnSpecies, ColumnSpeed, ColumnPropX, kPopulationColumns };

// One entry's fields that the mapper edits.
struct EnemyRow {
    std::uint16_t x = 0, y = 0, species = 0, speed = 0;
    std::uint8_t property = 0;
    bool operator==(const EnemyRow&) const = default;
};
using PopulationRows = std::array<EnemyRow, kPopulationRows>;

// A field by its column. Setting one keeps the value's lowest 16 bits (8 for
// the property byte), as the bytes it becomes would.
int RowField(const EnemyRow& row, PopulationColumn column);
void SetRowField(EnemyRow& row, PopulationColumn column, int value);

struct PopulationView {
    PopulationRows rows;
    int endRow = kPopulationRows;  // the first row whose species reads FFFF; 20 when none
    bool Live(int row) const { return row < endRow; }
};

// Row backgrounds, 0x00BBGGRR: white, white, pale yellow, pale blue, pale green
// for live rows; red for the end marker's row, the rows after it, and no room.
constexpr std::array<std::uint32_t, kPopulationColumns> kLiveRowColours = {0x00FFFFFF, 0x00FFFFFF, 0x0096FFFF,
                                                                           0x00FF9696, 0x0096FF96};
constexpr std::uint32_t kEndedRowColour = 0x000000FF;

// Reads the 20 rows of the population whose Tag is p.
PopulationView ReadPopulation(RomImage& image, std::int32_t p);

// Queues the 20 rows' bytes, words low byte first, for the population whose
// Tag is p. All offsets are checked before the first write is queued, so a
// failure writes nothing. The bytes between the fields are written back as
// they are. With `onlyRows`, the other rows keep what the file holds.
// Nothing is written past the list's end mark as the file holds it: of the
// mark's row only the kill count (the low byte of its X), of the rows after
// it nothing; so a list can shrink but never grow over what follows it.
using PopulationRowMask = std::array<bool, kPopulationRows>;
void WritePopulation(RomImage& image, std::int32_t p, const PopulationRows& rows,
                     const PopulationRowMask* onlyRows = nullptr);

struct EnemyBox {
    int x, y;  // preview twips, 0..65535
};
// The live rows' positions, where the preview outlines them.
std::vector<EnemyBox> EnemyBoxes(const PopulationView& view);

}  // namespace kelt

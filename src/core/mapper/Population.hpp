#pragma once
// A room's enemy population: 16-byte entries from the room's Tag - 2, ended
// by an entry whose species is FFFF. The mapper shows and edits the first 20
// entries as hex texts, in place: nothing is ever moved or inserted.
#include <array>
#include <cstdint>
#include <string>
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

// The column order of a row: TextX, TextY, TextSpecies, TextSpeed, TextPropX.
enum PopulationColumn { ColumnX = 0, ColumnY, ColumnSpecies, ColumnSpeed, ColumnPropX, kPopulationColumns };

struct EnemyRowText {
    std::array<std::string, kPopulationColumns> text;  // 4, 4, 4, 4 and 2 hex digits
};
using PopulationTexts = std::array<EnemyRowText, kPopulationRows>;

struct PopulationView {
    PopulationTexts rows;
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

// Queues the 20 rows' bytes for the population whose Tag is p. A word text
// is taken by its last four characters (missing ones count as 0), a byte text
// by its last two; each pair of characters is read as hex. All offsets are
// checked before the first write is queued, so a failure writes nothing.
// The bytes between the fields are written back as they are. With
// `onlyRows`, the other rows keep what the file holds.
using PopulationRowMask = std::array<bool, kPopulationRows>;
void WritePopulation(RomImage& image, std::int32_t p, const PopulationTexts& rows,
                     const PopulationRowMask* onlyRows = nullptr);
// The rows whose texts differ between two sets of rows.
PopulationRowMask ChangedRows(const PopulationTexts& shown, const PopulationTexts& now);

struct EnemyBox {
    int x, y;  // preview twips, 0..65535
};
// The live rows' positions, where the preview outlines them.
std::vector<EnemyBox> EnemyBoxes(const PopulationView& view);

}  // namespace kelt

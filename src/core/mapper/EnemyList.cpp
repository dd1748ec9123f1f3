/*
 * Works on the 20 rows as texts. It finds the end-marker row, reads or sets the low byte of that
 * row's X text as a kill count, and gives the byte span covered by the population at Tag p.
 */
#include "core/mapper/EnemyList.hpp"

#include "core/image/HexText.hpp"

namespace kelt {

int EndRowOf(const PopulationTexts& rows) {
    for (int j = 0; j < kPopulationRows; ++j)
        if ((HexTextValue(rows[static_cast<std::size_t>(j)].text[ColumnSpecies]) & 0xFFFF) == kPopulationEndMarker)
            return j;
    // No row reads FFFF, so there is no marker row, and KillCount gives nullopt.
    return kPopulationRows;
}

std::optional<int> KillCount(const PopulationTexts& rows) {
    const int end = EndRowOf(rows);
    if (end == kPopulationRows) return std::nullopt;
    return HexTextValue(rows[static_cast<std::size_t>(end)].text[ColumnX]) & 0xFF;
}

void SetKillCount(PopulationTexts& rows, int markerRow, int count) {
    std::string& x = rows.at(static_cast<std::size_t>(markerRow)).text[ColumnX];
    // The high byte is kept: X 12AB with count 5 becomes the word 0x1205.
    x = HexWordText((HexTextValue(x) & 0xFF00) | (count & 0xFF));
}

PopulationSpan PopulationSpanOf(std::int32_t p) {
    const std::int64_t first = std::int64_t{p} + kSpeciesAt;
    const std::int64_t last = std::int64_t{p} + kPopulationEntrySize * (kPopulationRows - 1) + kSpeedAt + 1;
    return {first, last - first + 1};
}

}  // namespace kelt

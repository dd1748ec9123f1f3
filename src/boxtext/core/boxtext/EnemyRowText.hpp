#pragma once
// The enemy rows as the mapper's boxes hold them: four hex digits for each
// word, two for the property byte. A box may hold whatever was typed or
// pasted into it, so reading one back never fails: it follows the rules
// below, and the bytes Place Enemies writes are the ones they give.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/mapper/Population.hpp"

namespace kelt {

struct EnemyRowText {
    std::array<std::string, kPopulationColumns> text;  // by PopulationColumn
};
using PopulationTexts = std::array<EnemyRowText, kPopulationRows>;

// Upper-case hex, zero-filled to four digits (two for the property byte).
EnemyRowText RowText(const EnemyRow& row);
PopulationTexts PopulationTextsOf(const PopulationRows& rows);

// A word text is taken by its last four characters (missing ones count as
// 0), a byte text by its last two; each pair of characters is read as hex,
// its leading hex digits, 0 when it has none. So "7" is 0007, "12345" is
// 2345 and "1G2" is 0100.
std::uint16_t WordOfBoxText(std::string_view text);
std::uint8_t ByteOfBoxText(std::string_view text);
EnemyRow RowOfText(const EnemyRowText& row);
PopulationRows PopulationRowsOf(const PopulationTexts& rows);

// The rows whose texts differ. Texts, not values: a row whose "0123" was
// retyped as "123" was edited, and over another program's change to the
// file an edited row goes back as the boxes show it.
PopulationRowMask ChangedRows(const PopulationTexts& shown, const PopulationTexts& now);

}  // namespace kelt

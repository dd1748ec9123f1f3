/*
 * Converts the population rows between field values and the mapper's box texts, for single rows
 * and for whole tables. RowText and RowOfText go column by column through RowField and
 * SetRowField, with ColumnPropX as the only byte-wide column and every other column a word.
 * ChangedRows compares two tables of texts row by row.
 */
#include "core/boxtext/EnemyRowText.hpp"

#include "core/image/HexText.hpp"

namespace kelt {
namespace {

bool IsWordColumn(int column) { return column != ColumnPropX; }

// Two characters at most, so never more than FF.
std::uint8_t PairValue(std::string_view two) { return static_cast<std::uint8_t>(HexTextValue(two) & 0xFF); }

}  // namespace

EnemyRowText RowText(const EnemyRow& row) {
    EnemyRowText t;
    for (int c = 0; c < kPopulationColumns; ++c) {
        const int value = RowField(row, static_cast<PopulationColumn>(c));
        t.text[static_cast<std::size_t>(c)] = IsWordColumn(c) ? HexWordText(value) : HexByteText(value);
    }
    return t;
}

PopulationTexts PopulationTextsOf(const PopulationRows& rows) {
    PopulationTexts texts;
    for (std::size_t j = 0; j < rows.size(); ++j) texts[j] = RowText(rows[j]);
    return texts;
}

std::uint16_t WordOfBoxText(std::string_view text) {
    // Each half of the four characters is read on its own, so a non-hex character zeroes only its
    // own pair and the other byte survives.
    const std::string digits = LastDigits(text, 4);
    const std::string_view d(digits);
    return static_cast<std::uint16_t>(PairValue(d.substr(0, 2)) << 8 | PairValue(d.substr(2, 2)));
}

std::uint8_t ByteOfBoxText(std::string_view text) { return PairValue(LastDigits(text, 2)); }

EnemyRow RowOfText(const EnemyRowText& row) {
    EnemyRow r;
    for (int c = 0; c < kPopulationColumns; ++c) {
        const std::string& t = row.text[static_cast<std::size_t>(c)];
        SetRowField(r, static_cast<PopulationColumn>(c), IsWordColumn(c) ? WordOfBoxText(t) : ByteOfBoxText(t));
    }
    return r;
}

PopulationRows PopulationRowsOf(const PopulationTexts& rows) {
    PopulationRows values;
    for (std::size_t j = 0; j < rows.size(); ++j) values[j] = RowOfText(rows[j]);
    return values;
}

PopulationRowMask ChangedRows(const PopulationTexts& shown, const PopulationTexts& now) {
    PopulationRowMask changed{};
    // A row counts as changed once any of its column texts differs, even where both texts give the
    // same value.
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = shown[i].text != now[i].text;
    return changed;
}

}  // namespace kelt

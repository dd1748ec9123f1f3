// The enemy rows' box texts: how the values show, and what any text typed or
// pasted into a box reads back as.
#include <gtest/gtest.h>

#include "core/boxtext/EnemyRowText.hpp"

namespace kelt {
namespace {

TEST(EnemyRowText, WordAndByteTextsReadByTheirLastDigitsPairByPair) {
    const struct {
        const char* text;
        int word, byte;
    } cases[] = {
        {"", 0x0000, 0x00},
        {"7", 0x0007, 0x07},
        {"a", 0x000A, 0x0A},
        {"1b2", 0x01B2, 0xB2},
        {"ffff", 0xFFFF, 0xFF},
        {"12345", 0x2345, 0x45},  // longer: the last digits only
        {"xyz12AB", 0x12AB, 0xAB},
        // A pair that is not hex gives its leading hex digits, 0 when none;
        // so one bad character spoils its own pair only.
        {"1G2", 0x0100, 0x00},
        {"2G", 0x0002, 0x02},
        {"G1A-", 0x000A, 0x0A},
        {"ZZZZ", 0x0000, 0x00},
        {" 1 2", 0x0102, 0x02},          // blanks are skipped inside a pair
        {"\xC3\xA9\x31", 0x0000, 0x00},  // "é1" in UTF-8: é's two bytes end one pair and start the next
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WordOfBoxText(c.text), c.word) << '"' << c.text << '"';
        EXPECT_EQ(ByteOfBoxText(c.text), c.byte) << '"' << c.text << '"';
    }
}

TEST(EnemyRowText, RowsShowAsUpperCaseDigitsAndReadBackAsTheSameValues) {
    const EnemyRow rows[] = {
        {0x5352, 0x5554, 0x5150, 0x5D5C, 0x59},
        {0x000A, 0x0000, 0xFFFF, 0x00B0, 0x07},
    };
    EXPECT_EQ(RowText(rows[0]).text,
              (std::array<std::string, kPopulationColumns>{"5352", "5554", "5150", "5D5C", "59"}));
    EXPECT_EQ(RowText(rows[1]).text,
              (std::array<std::string, kPopulationColumns>{"000A", "0000", "FFFF", "00B0", "07"}));
    for (const EnemyRow& row : rows) EXPECT_EQ(RowOfText(RowText(row)), row);
}

// The write mask compares texts: a box retyped to the same number was still
// edited by the user.
TEST(EnemyRowText, ChangedRowsAreTheRowsWhoseTextsDiffer) {
    PopulationRows rows{};
    rows[1].x = 0x0123;
    const PopulationTexts shown = PopulationTextsOf(rows);
    PopulationTexts now = shown;
    now[1].text[ColumnX] = "123";
    now[5].text[ColumnPropX] = "7";
    now[19].text[ColumnSpecies] = "FFFF";
    PopulationRowMask expected{};
    expected[1] = expected[5] = expected[19] = true;
    EXPECT_EQ(ChangedRows(shown, now), expected);
    EXPECT_EQ(ChangedRows(shown, shown), PopulationRowMask{});
}

}  // namespace
}  // namespace kelt

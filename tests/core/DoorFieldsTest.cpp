/*
 * Tests how door lines split into field texts and bytes, and how the side option, the marks on the
 * map and the figured cap pair follow from those texts. The last test checks that the door pane's
 * path through texts agrees with kelt-cli's path through bytes.
 */
#include <gtest/gtest.h>

#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/DoorListText.hpp"
#include "core/mapper/DoorEdit.hpp"

namespace kelt {
namespace {

TEST(DoorFields, DirectionSelectsTheSideOption) {
    // The option is read from the text's last two characters ("FF06" gives 6): 0 and 4 give 4, 1
    // and 5 give 5, 2 and 6 give 6, 3 and 7 give 7, while 08, 0A and 44 give none.
    const struct {
        const char* appearAt;
        std::optional<int> option;
    } cases[] = {
        {"0000", 4},
        {"0004", 4},
        {"0001", 5},
        {"0005", 5},
        {"0009", 5},
        {"0002", 6},
        {"0006", 6},
        {"0003", 7},
        {"0007", 7},
        {"0008", std::nullopt},
        {"000A", std::nullopt},
        {"0044", std::nullopt},
        {"", 4},   // an empty text reads as 0
        {"5", 5},  // shorter than two characters: all of it
        {"FF06", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectionOption(c.appearAt), c.option) << c.appearAt;
}

TEST(DoorFields, OptionClickKeepsTheFirstTwoCharacters) {
    // The first two characters stay and the option is written as two hex digits.
    EXPECT_EQ(AppearAtForOption("0001", 6), "0006");
    EXPECT_EQ(AppearAtForOption("4007", 4), "4004");
    EXPECT_EQ(AppearAtForOption("", 5), "05");
}

TEST(DoorFields, MarksFollowTheCellAndTheSide) {
    // The cell corner is X·255, Y·255 from roomXY, so "0201" gives 510, 255. Options 4 to 7 then
    // move the side mark by (−¼, ¼), (¾, ¼), (¼, −¼) and (¼, ¾) of 255.
    const struct {
        const char* roomXY;
        std::optional<int> option;
        DoorMarks marks;
    } cases[] = {
        {"0201", 5, {510, 255, 510 + 0.75 * 255, 255 + 0.25 * 255}},
        {"0201", 4, {510, 255, 510 - 0.25 * 255, 255 + 0.25 * 255}},
        {"0000", 6, {0, 0, 0.25 * 255, -0.25 * 255}},
        {"0102", 7, {255, 510, 255 + 0.25 * 255, 510 + 0.75 * 255}},
        {"0302", std::nullopt, {765, 510, 765, 510}},  // no side: on the square's corner
        {"", 4, {0, 0, -0.25 * 255, 0.25 * 255}},
    };
    for (const auto& c : cases) {
        const DoorMarks m = DoorMarkPlaces(RoomCellOf(c.roomXY), c.option);
        EXPECT_DOUBLE_EQ(m.cellLeft, c.marks.cellLeft) << c.roomXY;
        EXPECT_DOUBLE_EQ(m.cellTop, c.marks.cellTop) << c.roomXY;
        EXPECT_DOUBLE_EQ(m.sideLeft, c.marks.sideLeft) << c.roomXY;
        EXPECT_DOUBLE_EQ(m.sideTop, c.marks.sideTop) << c.roomXY;
    }
}

TEST(DoorFields, PreviewReadOutGivesTheCell) {
    // Each coordinate keeps its high byte: 0x01F4 gives 01 and 0x0080 gives 00, so the result is
    // "0100".
    EXPECT_EQ(RoomXYFromPreview("X = 01F4", "Y = 0080"), "0100");
    EXPECT_EQ(RoomXYFromPreview("X = 02FF", "Y = 0100"), "0201");
}

TEST(DoorFields, FigureStepTable) {
    const struct {
        // The figure depends on the appear-at text itself, not only on its option: "0001" and
        // "0005" both give option 5, yet with cell 0201 they yield 2010 and 2E16.
        const char *appearAt, *cap, *roomXY, *figured;
    } cases[] = {
        {"0004", "0106", "0000", "0106"},
        {"0005", "0000", "0201", "2E16"},
        {"0007", "0000", "1203", "263E"},  // only the low digit of X and Y
        {"0002", "0000", "0304", "3641"},
        {"0006", "0000", "0304", "3643"},
        // No row for these: the line's own pair stays, always four hex digits.
        {"0000", "5A6B", "0201", "5A6B"},
        {"0003", "0106", "0201", "0106"},
        {"0009", "E6C6", "0000", "E6C6"},
        {"0001", "", "0201", "2010"},
    };
    for (const auto& c : cases) EXPECT_EQ(FigureDoorCap(c.appearAt, c.cap, c.roomXY), c.figured) << c.appearAt;
}

TEST(DoorFields, PlaceDoorBytesNeverShift) {
    // The 16 characters split into four 4-character fields, and each field becomes two bytes in
    // text order.
    DoorFieldTexts f = SplitDoorLine("F891000401060000");
    EXPECT_EQ(f, (DoorFieldTexts{"F891", "0004", "0106", "0000"}));
    EXPECT_EQ(CheckDoorFields(f), DoorFieldProblem::None);
    EXPECT_EQ(DoorBytesOf(f), (DoorBytes{0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}));

    f[0] = "F89";
    EXPECT_EQ(CheckDoorFields(f), DoorFieldProblem::ShortRoomId);
    f[0] = "";
    EXPECT_EQ(CheckDoorFields(f), DoorFieldProblem::ShortRoomId);
    f[0] = "F891";
    f[3] = "01";
    EXPECT_EQ(CheckDoorFields(f), DoorFieldProblem::ShortField);

    // A pair that is not hex gives its leading hex digits, 0 when none.
    EXPECT_EQ(DoorBytesOf({"G1A-", "0004", "0106", "0000"})[0], 0x00);
    EXPECT_EQ(DoorBytesOf({"G1A-", "0004", "0106", "0000"})[1], 0x0A);
}

// kelt-cli places a door from the line's bytes, the door pane from its
// fields' texts: for every side and several cells both give the same line.
TEST(DoorFields, FieldsAndBytesPlaceTheSameLine) {
    // Every loaded side byte, each with five wanted sides and five cells: 256 × 5 × 5 runs. Room
    // id, side and cell bytes all change, and byte 7 is the cell XOR 0x5C so the two cell bytes
    // differ.
    for (int loadedSide = 0; loadedSide < 256; ++loadedSide)
        for (const int wantedSide : {loadedSide, 4, 5, 6, 7})
            for (const int cell : {0x00, 0x01, 0x2F, 0xA7, 0xFF}) {
                const DoorBytes loaded = {0xF8, 0x91, 0x00, static_cast<std::uint8_t>(loadedSide), 0x5A, 0x6B, 1, 2};
                DoorBytes wanted = loaded;
                wanted[0] = 0x12;
                wanted[3] = static_cast<std::uint8_t>(wantedSide);
                wanted[6] = static_cast<std::uint8_t>(cell);
                wanted[7] = static_cast<std::uint8_t>(cell ^ 0x5C);
                const DoorFieldTexts have = SplitDoorLine(DoorLineText(loaded));
                const DoorFieldTexts want = SplitDoorLine(DoorLineText(wanted));
                // The pane's path: the wanted fields, with the cap figured from the loaded cap and
                // the loaded line's own fields.
                const DoorBytes byFields =
                    DoorBytesOf({want[0], want[1],
                                 FigureDoorCap(want[1], have[2], want[3], {{have[1], have[2], have[3]}}), want[3]});
                std::string why;
                EXPECT_EQ(PlacedDoorLine(loaded, wanted, why), byFields)
                    << loadedSide << " " << wantedSide << " " << cell;
            }
}

}  // namespace
}  // namespace kelt

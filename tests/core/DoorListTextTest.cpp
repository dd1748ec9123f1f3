#include <gtest/gtest.h>

#include "core/boxtext/DoorListText.hpp"

namespace kelt {
namespace {

TEST(DoorListText, LineTextHasTwoUpperCaseDigitsPerByte) {
    const DoorBytes window = {0x0A, 0x00, 0xff, 0x10, 0x01, 0xab, 0x9c, 0x0f};
    EXPECT_EQ(DoorLineText(window), "0A00FF1001AB9C0F");
    const auto digits = DoorLineDigits(window);
    EXPECT_EQ(std::string(digits.begin(), digits.end()), "0A00FF1001AB9C0F");
}

TEST(DoorListText, ListFilterKeepsLinesThatBeginWithTheRoomId) {
    // The lines as the scan gives them: their texts are upper-case hex
    // throughout, so a lower-case or blank-filled key keeps none of them.
    const std::vector<DoorEntry> all = {
        {{0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}, 11}, {{0xAA, 0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x00}, 9},
        {{0xF8, 0x91, 0x00, 0x05, 0xE6, 0x06, 0x00, 0x00}, 23}, {{0xF8, 0x90, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}, 21},
        {{0xF8, 0x9F, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}, 35}, {{0x91, 0xF8, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}, 33},
    };
    const struct {
        const char* field;
        std::vector<std::int32_t> positions;
    } cases[] = {
        {"F891", {11, 23}}, {"F8910", {11, 23}},  // cut to four characters
        {"f891", {}},                             // case counts
        {"F89", {}},                              // filled with a blank, not a prefix: F890, F891, F89F differ
        {"F89F", {35}},     {"", {}},
        {"91F", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> got;
        for (const DoorEntry& e : FilterDoorList(all, c.field)) got.push_back(e.position);
        EXPECT_EQ(got, c.positions) << "field \"" << c.field << "\"";
    }
}

}  // namespace
}  // namespace kelt

// The rules that turn box texts into numbers and colours.
#include <gtest/gtest.h>

#include <climits>

#include "core/boxtext/EditorBoxText.hpp"
#include "core/species/GameSettings.hpp"

namespace kelt {
namespace {

TEST(SettingsRules, ClampedText) {
    struct Case {
        const char* text;
        int bound;
        const char* expected;
    };
    const Case cases[] = {
        {"70000", 65535, "65535"}, {"65535", 65535, ""}, {"1500", 1499, "1499"}, {"1499", 1499, ""},
        {"75", 59, "59"},          {"5A", 59, ""},       {"9E9", 1499, "1499"},  {"", 99, ""},
        {"150", kNoClamp, ""},     {"-5", 99, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampedText(c.text, c.bound), c.expected) << c.text;
}

TEST(SettingsRules, CollectedWord) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"12", 12},
        {"-7", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        // Beyond 32 bits (pasted): pinned to the largest value, written as FF FF.
        {"9E99", INT_MAX},
        {"-9E99", INT_MAX},
        {"1E999", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(CollectedWord(c.text), c.expected) << c.text;
}

TEST(SettingsRules, CollectedTimerByte) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"59", 0x59},       {"5A", 0x5A}, {"00", 0},     {"", 0},
        {"ZZ", 0},          {"ff", 0xFF}, {"ABC", 0xFF},  // pasted, beyond a byte: pinned
        {"FFFFFFFF", 1},                                  // -1 made positive
        {"80000000", 0xFF},                               // the most negative 32-bit value made positive
    };
    for (const Case& c : cases) EXPECT_EQ(CollectedTimerByte(c.text), c.expected) << c.text;
}

TEST(SettingsRules, EnergyTooltip) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"1499", "Energy (14 tanks + 99)"},    {"250", "Energy (2 tanks + 50)"}, {"99", "Energy (0 tanks + 99)"},
        {"-5", "Energy (0 tanks + -5)"},       {"", "Energy (0 tanks + 0)"},     {"100", "Energy (1 tanks + 0)"},
        {"9E99", "Energy (327 tanks + 67)"},  // beyond 16 bits: pinned to 32767
        {"-9E9", "Energy (0 tanks + -32768)"},
    };
    for (const Case& c : cases) EXPECT_EQ(EnergyTooltip(c.text), c.expected) << c.text;
}

using Colours = std::array<BoxColour, kPropBoxCount>;
constexpr auto W = BoxColour::White, P = BoxColour::Pink, R = BoxColour::Red;

TEST(SettingsRules, ColourPass) {
    struct Case {
        std::array<std::string, kPropBoxCount> texts;
        Colours before, after;
    };
    const Case cases[] = {
        {{"100", "200", "", "8", "8"}, {R, R, R, R, R}, {W, W, W, W, W}},
        {{"65535", "19999", "", "0", ""}, {R, R, R, R, R}, {W, W, W, W, W}},
        {{"65536", "70000", "", "1", "2"}, {W, W, W, W, W}, {R, R, W, W, W}},
        // A pink box stops the pass: DAMAGE keeps its old colour even above 65535.
        {{"30000", "70000", "", "1", "2"}, {W, W, W, W, W}, {P, W, W, W, W}},
        {{"30000", "1", "", "1", "2"}, {W, R, R, R, R}, {P, R, R, R, R}},
        {{"5", "20000", "", "99999", "2"}, {R, W, W, W, R}, {W, P, W, W, R}},
        {{"5", "65534", "", "99999", "2"}, {W, W, W, W, W}, {W, P, W, W, W}},
    };
    for (const Case& c : cases) {
        Colours colours = c.before;
        PropColourPass(c.texts, colours);
        EXPECT_EQ(colours, c.after) << c.texts[0] << " " << c.texts[1];
    }
}

TEST(SettingsRules, PropKeyFilter) {
    for (char32_t k : {U'0', U'5', U'9', U'\b'}) EXPECT_TRUE(PropKeyAccepted(k));
    for (char32_t k : {U'a', U'E', U'-', U'+', U'.', U' ', U'&'}) EXPECT_FALSE(PropKeyAccepted(k));
}

TEST(SettingsRules, PasteKeepsWhatTypingWouldAndOnlyAsMuchAsFits) {
    struct Case {
        const char32_t* pasted;
        bool digitsOnly;
        int maxLength, kept;
        const char32_t* expected;
    };
    const Case cases[] = {
        {U"12ab-3.4", true, 5, 0, U"1234"},  // a property box: digits only
        {U"1234567", true, 5, 0, U"12345"},  // no further than the box's length
        {U"987", true, 5, 3, U"98"},         // three kept: room for two
        {U"987", true, 5, 5, U""},           // a full box takes nothing
        {U"987", true, 5, 7, U""},           // a stored value longer than the box
        {U" 4\t2\r\n", true, 5, 0, U"42"},
        {U"5A", false, 2, 0, U"5A"},  // a timer box takes what typing takes
        {U"1E9x", false, 3, 0, U"1E9"},
        {U"a\tb\nc\u007F\u0085d", false, 9, 0, U"abcd"},  // control characters are never typed
        {U"\u00E9\u00E9", false, 4, 3, U"\u00E9"},
        {U"\u0663", true, 5, 0, U""},  // other scripts' digits are not 0-9
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastedBoxText(c.pasted, c.digitsOnly, c.maxLength, c.kept), std::u32string(c.expected))
            << c.maxLength << " " << c.kept;
}

TEST(SettingsRules, EveryRowAndLabelIsOnABox) {
    // Each settings row is shown by one box (a word) or two (a timer), and
    // each box has one bound and one row.
    std::array<int, kSettingCount> boxesPerRow{};
    for (const StatsBox& b : StatsBoxes()) ++boxesPerRow[static_cast<std::size_t>(b.row)];
    for (int row = 0; row < kSettingCount; ++row)
        EXPECT_EQ(boxesPerRow[static_cast<std::size_t>(row)],
                  GameSettings()[static_cast<std::size_t>(row)].kind == SettingKind::Timer ? 2 : 1);
    EXPECT_EQ(EnergyLabelOf(0), 0);
    EXPECT_EQ(EnergyLabelOf(7), 7);
    EXPECT_EQ(StatsLabels()[7].box, 7);
    EXPECT_EQ(EnergyLabelOf(11), -1);
}

}  // namespace
}  // namespace kelt

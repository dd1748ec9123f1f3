/*
 * Checks the hex and number helpers: the fixed-width upper-case byte and word texts and their
 * round trips, HexDigits with its free width, how the hex and decimal readers treat stray
 * characters, blanks and overflow, and the range-checked conversions from double, which round half
 * to even.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/image/HexText.hpp"

namespace kelt {
namespace {

TEST(HexText, EveryByteRoundTripsThroughItsTwoDigits) {
    for (int b = 0; b < 256; ++b) {
        const std::string t = HexByteText(b);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(HexTextValue(t), b) << t;
    }
    EXPECT_EQ(HexByteText(10), "0A");
    EXPECT_EQ(HexByteText(0), "00");
    EXPECT_EQ(HexByteText(255), "FF");
}

TEST(HexText, EveryWordRoundTripsThroughItsFourDigits) {
    for (int w = 0; w < 65536; ++w) {
        const std::string t = HexWordText(w);
        ASSERT_EQ(t.size(), 4u);
        ASSERT_EQ(HexTextValue(t), w) << t;
    }
}

// A word keeps its low 16 bits: 70000 is 0x11170 and shows as 1170, and -1 shows as FFFF. A double
// is rounded half to even first, so 2.5 gives 0002 and 3.5 gives 0004.
TEST(HexText, WordTextKeepsTheLowestSixteenBits) {
    EXPECT_EQ(HexWordText(70000), "1170");
    EXPECT_EQ(HexWordText(-1), "FFFF");
    EXPECT_EQ(HexWordText(65535), "FFFF");
    EXPECT_EQ(HexWordTextOf(300.0), "012C");
    EXPECT_EQ(HexWordTextOf(2.5), "0002");
    EXPECT_EQ(HexWordTextOf(3.5), "0004");
    EXPECT_EQ(HexWordTextOf(-1.0), "FFFF");
}

TEST(HexText, HexDigits) {
    EXPECT_EQ(HexDigits(std::int64_t{0}), "0");
    // A negative value shows as its 32-bit two's complement.
    EXPECT_EQ(HexDigits(std::int64_t{-1}), "FFFFFFFF");
    EXPECT_EQ(HexDigits(std::int64_t{0x108A72}), "108A72");
    EXPECT_EQ(HexDigits(2.5), "2");
    EXPECT_EQ(HexDigits(3.5), "4");
}

struct TextCase {
    const char* text;
    double value;
};

TEST(HexText, HexTextValueTable) {
    // Reading stops at the first character that is neither a hex digit nor a blank, so 1G is 1,
    // and G1 and &H10 are 0. Eight digits are taken as a signed 32-bit value, so FFFFFFFF is -1,
    // and a ninth digit is dropped.
    const TextCase cases[] = {
        {"", 0},
        {"ff", 255},
        {"1G", 1},
        {"FFFF", 65535},
        {"FFFFFFFF", -1},
        {"108A72", 1084018},
        {" 1 0\t", 16},
        {"G1", 0},
        {"7FFFFFFF", 2147483647},
        {"123456789", 0x12345678},
        {"&H10", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HexTextValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexText, TextNumberTable) {
    // TextNumber reads the leading decimal number with its sign, fraction and exponent and skips
    // blanks; an exponent with no digits, as in 1E, is ignored, and &H marks hex.
    const TextCase cases[] = {
        {"12abc", 12}, {"abc", 0}, {"-7", -7},     {"1E3", 1000}, {"", 0},   {" 1 2 ", 12}, {"2.5", 2.5},
        {".5", 0.5},   {"1E", 1},  {"1E+2x", 100}, {"&HFF", 255}, {"+4", 4}, {"-", 0},      {"65536", 65536},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexText, ConversionsRoundHalfToEvenAndReportOverflow) {
    // 254.5 rounds to the even 254, but 255.5 rounds to 256 and is out of range; -0.5 rounds to 0,
    // while -0.6 rounds to -1 and fails.
    EXPECT_EQ(ToByte(254.5), 254);
    EXPECT_EQ(ToByte(255.5), std::nullopt);
    EXPECT_EQ(ToByte(-0.5), 0);
    EXPECT_EQ(ToByte(-0.6), std::nullopt);
    EXPECT_EQ(ToInt16(2.5), 2);
    EXPECT_EQ(ToInt16(3.5), 4);
    EXPECT_EQ(ToInt16(32767.5), std::nullopt);
    EXPECT_EQ(ToInt16(-32768.0), -32768);
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(ToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(ToInt32(std::nan("")), std::nullopt);
    EXPECT_EQ(ToInt32Saturating(1e300), 2147483647);
    EXPECT_EQ(ToInt32Saturating(-1e300), -2147483647 - 1);
    EXPECT_EQ(ToInt16Saturating(99999), 32767);
}

}  // namespace
}  // namespace kelt

/*
 * Tests the intro text: a table between game codes and characters, the reading of a region of
 * six-byte records into text, and the writing of text back. On reading, line breaks come from each
 * record's line value. On writing, only the two code bytes change, and only in records whose new
 * character has a code and that hold no script. Region builds regions record by record. The demo
 * image shows that reading and saving untouched text changes no byte. Helpers count characters by
 * code point, a line break being two characters in the box and none in the records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/introtext/IntroCharTable.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"

namespace kelt {
namespace {

using test::TempFile;

// Codes are two-byte little-endian values. Letters step by 6, so A at 0xD685 gives Z at 0xD685 +
// 25 * 6 = 0xD71B, and '0' follows 6 after Z.
constexpr std::uint16_t kSpace = 0xD67D, kA = 0xD685, kB = 0xD68B, kC = 0xD691;

// A region of 780 records: the given (line, code) pairs first, then records
// that repeat the last line value with a space; bytes 3..5 hold a pattern.
std::vector<std::uint8_t> Region(const std::vector<std::pair<int, std::uint16_t>>& recs) {
    std::vector<std::uint8_t> r(kIntroRegionSize);
    // Filler records repeat the last given line value, or 0 when no pairs are given.
    int line = recs.empty() ? 0 : recs.back().first;
    for (int k = 0; k < kIntroRecordCount; ++k) {
        const auto [l, code] = k < static_cast<int>(recs.size()) ? recs[static_cast<std::size_t>(k)]
                                                                 : std::pair<int, std::uint16_t>{line, kSpace};
        // Record k starts at k * 6: the line at +0, the code's low byte at +1 and its high byte at
        // +2.
        const std::size_t at = static_cast<std::size_t>(k) * 6;
        r[at] = static_cast<std::uint8_t>(l);
        r[at + 1] = static_cast<std::uint8_t>(code & 0xFF);
        r[at + 2] = static_cast<std::uint8_t>(code >> 8);
        r[at + 3] = 0x08;
        // k is cut to a byte, so this pattern repeats every 256 records.
        r[at + 4] = static_cast<std::uint8_t>(k);
        r[at + 5] = 0xEE;
    }
    return r;
}

TEST(IntroText, CharacterTable) {
    const auto& t = IntroCharTable();
    std::set<std::uint16_t> codes;
    for (const IntroChar& c : t) {
        codes.insert(c.code);
        EXPECT_EQ(IntroCharOfCode(c.code), c.character);
        EXPECT_EQ(IntroCodeOfChar(c.codePoint), c.code);
        EXPECT_EQ(IntroCodeOfCharText(c.character), c.code);
        EXPECT_TRUE(IntroWindowTakesCharacter(c.code));
    }
    // 43 distinct codes, each mapping both ways between code, character text and code point.
    EXPECT_EQ(codes.size(), 43u);
    // The game's decimal point and colon, between "," and "'" and "'" and "!".
    EXPECT_EQ(IntroCharOfCode(0xD769), "\u00B7");
    EXPECT_EQ(IntroCodeOfChar(U'\u00B7'), 0xD769);
    EXPECT_EQ(IntroCharOfCode(0xD775), ":");
    EXPECT_EQ(IntroCodeOfChar(U':'), 0xD775);
    EXPECT_EQ(IntroCodeOfChar('A'), 0xD685);
    EXPECT_EQ(IntroCodeOfChar('Z'), 0xD71B);
    EXPECT_EQ(IntroCodeOfChar('0'), 0xD721);
    EXPECT_EQ(IntroCodeOfChar('9'), 0xD757);
    EXPECT_EQ(IntroCodeOfChar('!'), 0xD77B);
    for (const std::uint16_t gap : {0xD683, 0xD67C, 0xD686, 0x0000, 0xFFFF})
        EXPECT_FALSE(IntroCharOfCode(gap)) << std::hex << gap;
    // Of the codes without a character only "nothing" takes one on Save Text.
    EXPECT_TRUE(IntroWindowTakesCharacter(kIntroNothingCode));
    for (const std::uint16_t script : {0xD67C, 0x9B00, 0x0000, 0xFFFF}) EXPECT_FALSE(IntroWindowTakesCharacter(script));
    // Lower case, "#", "?", line-break characters and accented letters get no code.
    for (const char32_t none : {U'a', U'z', U'#', U'?', U'\r', U'\n', U'\u00C9'}) EXPECT_FALSE(IntroCodeOfChar(none));
}

TEST(IntroText, LineValuesBreakTheText) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint16_t>> recs;
        std::string begins;
    };
    const Case cases[] = {
        {"line 0 throughout", {{0, kA}}, "A   "},
        {"1, 2, 3 each break", {{1, kA}, {2, kB}, {3, kC}}, "\r\nA\r\nB\r\nC   "},
        {"equal or lower: no break", {{2, kA}, {2, kB}, {1, kC}, {1, kA}}, "\r\nABCA"},
        {"4 never breaks; after 4 only above 4",
         {{0, kA}, {4, kB}, {5, kC}, {4, kA}, {2, kB}, {3, kC}},
         "AB\r\nCAB\r\nC"},
        {"a first record of 4 does not break", {{4, kA}, {1, kB}}, "AB"},
        {"unknown codes show # and a break", {{0, kA}, {0, 0xD683}, {0, 0x1234}, {0, kB}}, "A#\r\n#\r\nB"},
    };
    for (const Case& c : cases) {
        const std::string text = IntroTextOfRegion(Region(c.recs));
        EXPECT_EQ(text.substr(0, c.begins.size()), c.begins) << c.what;
        // Whatever the breaks, removing them leaves one character per record, 780.
        EXPECT_EQ(RemoveLineBreaks(text).size(), 780u) << c.what;
    }
    // Filler records hold spaces, so a single A reads as A and 779 spaces.
    EXPECT_EQ(IntroTextOfRegion(Region({{0, kA}})), "A" + std::string(779, ' '));
}

TEST(IntroText, WriterPutsKnownCodesOnlyIntoTheirRecords) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, char>> written;
        int beyond;
    };
    const Case cases[] = {
        {"HELLO", {{0, 'H'}, {1, 'E'}, {2, 'L'}, {3, 'L'}, {4, 'O'}}, 0},
        {"A?B", {{0, 'A'}, {2, 'B'}}, 0},  // no code: its record stays
        {"#Z", {{1, 'Z'}}, 0},             // "#" is never written
        {"hi!", {{2, '!'}}, 0},            // the writer takes upper case only
        {"\xC3\x89"
         "A",
         {{1, 'A'}},
         0},                                               // one character, one record
        {std::string(779, '#') + "9XY", {{779, '9'}}, 2},  // nothing past the last record
    };
    for (const Case& c : cases) {
        const auto before = Region({{3, kSpace}});
        auto region = before;
        const IntroWriteResult r = WriteIntroTextToRegion(region, c.text);
        auto expected = before;
        std::vector<int> records;
        for (const auto& [k, ch] : c.written) {
            // The expected code comes from the table, so each case lists only characters.
            const std::uint16_t code = *IntroCodeOfChar(static_cast<unsigned char>(ch));
            expected[static_cast<std::size_t>(k) * 6 + 1] = static_cast<std::uint8_t>(code & 0xFF);
            expected[static_cast<std::size_t>(k) * 6 + 2] = static_cast<std::uint8_t>(code >> 8);
            records.push_back(k);
        }
        EXPECT_EQ(region, expected) << c.text.substr(0, 10);
        EXPECT_EQ(r.records, records);
        // In the last case, 779 "#" pass over records 0 to 778, "9" takes record 779, and "X" and
        // "Y" count as 2 beyond.
        EXPECT_EQ(r.beyond, c.beyond);
        EXPECT_EQ(IntroCharactersBeyond(c.text), c.beyond);  // known before the write
    }
}

TEST(IntroText, CharactersBeyondTheLastRecordCountNoLineBreaks) {
    // 390 + 390 = 780 characters once the CRLF pair is left out of the count.
    const std::string broken = std::string(390, 'A') + "\r\n" + std::string(390, 'B');
    struct Case {
        std::string text;
        int beyond;
    };
    const Case cases[] = {
        {"", 0},
        {std::string(780, 'Z'), 0},
        {std::string(781, 'Z'), 1},
        {broken, 0},  // 782 in the box's count, 780 characters
        {broken + "\r\n", 0},
        {broken + "C\r\nD", 2},
        {broken + "\r", 1},                               // a lone carriage return is a character
        {std::string(779, 'Z') + "\xC3\x89\xC3\x89", 1},  // code points, not bytes
    };
    for (const Case& c : cases) EXPECT_EQ(IntroCharactersBeyond(c.text), c.beyond) << c.text.size();
}

TEST(IntroText, TextHelpers) {
    // Only ASCII letters are raised; é stays as its two bytes.
    EXPECT_EQ(IntroUpperCase("hello, World! \xC3\xA9z\r\n"), "HELLO, WORLD! \xC3\xA9Z\r\n");
    EXPECT_EQ(IntroTextLength("AB\r\nC"), 5);               // a break is two
    EXPECT_EQ(IntroTextLength("\xC3\x89\xE2\x82\xAC"), 2);  // code points, not bytes
    EXPECT_EQ(IntroTextLength("\xFF"
                              "A"),
              2);  // a stray byte is one character
    // Only CRLF pairs are removed; a lone CR or LF stays.
    EXPECT_EQ(RemoveLineBreaks("\r\nA\r\nB\rC\n"), "AB\rC\n");
    // The box uses LF alone, and the stored text uses CRLF.
    EXPECT_EQ(IntroTextFromBox("\nA\nB"), "\r\nA\r\nB");
    EXPECT_EQ(IntroTextForBox("\r\nA\r\nB"), "\nA\nB");
}

TEST(IntroText, ReadingAndSavingUntouchedChangesNoByte) {
    const auto demo = demo::BuildDemoImage();
    TempFile f(demo);
    const auto region = ReadIntroRegion(f.Image(), kIntroTextOffset);
    ASSERT_EQ(region.size(), static_cast<std::size_t>(kIntroRegionSize));
    const std::string text = IntroTextOfRegion(region);
    std::string chars = RemoveLineBreaks(text);
    EXPECT_EQ(chars, demo::DemoIntroCharacters());
    // The read characters are written back unchanged, so the file must equal the demo byte for
    // byte.
    const IntroWriteResult r = WriteIntroText(f.Image(), kIntroTextOffset, chars);
    // All but the five script windows and the five "nothing" windows after them.
    EXPECT_EQ(r.records.size(), 770u);
    EXPECT_TRUE(r.kept.empty());  // their "#" is no character to write
    EXPECT_EQ(f.Bytes(), demo);
}

// A window that holds the script, not a character, keeps its bytes whatever
// the text puts there; the "nothing" code takes a character like any other.
TEST(IntroText, ScriptWindowsKeepTheirBytes) {
    constexpr std::uint16_t kPageStart = 0x9B41;
    const auto before = Region({{1, kA}, {1, kPageStart}, {1, kIntroNothingCode}, {1, kB}, {1, kC}});
    // Only the record holding 0x9B41 counts as script; the "nothing" code at record 2 does not.
    EXPECT_EQ(IntroScriptRecords(before), [] {
        std::vector<bool> v(780, false);
        v[1] = true;
        return v;
    }());
    auto region = before;
    // R falls on the script record and is kept back, as kept lists; S replaces the "nothing" code
    // at record 2.
    const IntroWriteResult r = WriteIntroTextToRegion(region, "QRSTU");
    EXPECT_EQ(r.records, (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(r.kept, (std::vector<int>{1}));
    auto expected = before;
    for (const auto& [k, ch] : std::vector<std::pair<int, char>>{{0, 'Q'}, {2, 'S'}, {3, 'T'}, {4, 'U'}}) {
        const std::uint16_t code = *IntroCodeOfChar(static_cast<unsigned char>(ch));
        expected[static_cast<std::size_t>(k) * 6 + 1] = static_cast<std::uint8_t>(code & 0xFF);
        expected[static_cast<std::size_t>(k) * 6 + 2] = static_cast<std::uint8_t>(code >> 8);
    }
    EXPECT_EQ(region, expected);
    // "#" there, as Get Text shows it, keeps it too, and nothing is kept back.
    region = before;
    // "A" over the A already there rewrites the same bytes.
    EXPECT_TRUE(WriteIntroTextToRegion(region, "A#").kept.empty());
    EXPECT_EQ(region, before);
}

TEST(IntroText, DecimalPointAndColonRoundTrip) {
    const auto region = Region({{0, 0xD769}, {0, 0xD775}, {0, kA}});
    const std::string text = IntroTextOfRegion(region);
    EXPECT_EQ(text.substr(0, 4), "\u00B7:A");
    auto written = Region({{0, kB}, {0, kC}, {0, kA}});
    // All 780 records are written, the filler spaces included, and the region comes back equal to
    // the one read.
    const IntroWriteResult r = WriteIntroTextToRegion(written, RemoveLineBreaks(text));
    EXPECT_EQ(written, region);
    EXPECT_EQ(r.records.size(), 780u);
    EXPECT_EQ(IntroTextLength(text), 780);  // "·" is one character, not two bytes
}

TEST(IntroText, SavingChangesOnlyCodeBytes) {
    const auto demo = demo::BuildDemoImage();
    TempFile f(demo);
    std::string text(780, '!');
    text[3] = '?';
    // 780 "!" with "?" at record 3, plus eight characters past the last record, which are not
    // written.
    WriteIntroText(f.Image(), kIntroTextOffset, text + "OVERFLOW");
    const auto after = f.Bytes();
    // The demo's script windows keep their bytes, like the record given "?".
    const auto script = IntroScriptRecords(std::span(demo).subspan(kIntroTextOffset, kIntroRegionSize));
    ASSERT_EQ(std::count(script.begin(), script.end(), true), 5);
    for (std::size_t i = 0; i < demo.size(); ++i) {
        const bool region = i >= kIntroTextOffset && i < kIntroTextOffset + kIntroRegionSize;
        // j is the byte within a record and k the record; they matter only when region holds,
        // since && evaluates no further.
        const std::size_t j = (i - kIntroTextOffset) % 6;
        const std::size_t k = (i - kIntroTextOffset) / 6;
        if (region && (j == 1 || j == 2) && k != 3 && !script[k]) {
            // "!" has code 0xD77B, stored as 0x7B and then 0xD7.
            ASSERT_EQ(after[i], j == 1 ? 0x7B : 0xD7) << i;
        } else {
            ASSERT_EQ(after[i], demo[i]) << i;
        }
    }
}

TEST(IntroText, ARegionPastTheEndIsRefused) {
    // 4000 bytes past the offset fall short of the region's 780 six-byte records (4680 bytes), so
    // both reading and writing are refused and the file is unchanged.
    std::vector<std::uint8_t> bytes(kIntroTextOffset + 4000, 0xFF);
    TempFile f(bytes);
    EXPECT_THROW(ReadIntroRegion(f.Image(), kIntroTextOffset), ImageError);
    EXPECT_THROW(WriteIntroText(f.Image(), kIntroTextOffset, "ABC"), ImageError);
    EXPECT_EQ(f.Bytes(), bytes);
}

}  // namespace
}  // namespace kelt

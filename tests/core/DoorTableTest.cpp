#include <gtest/gtest.h>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/DoorTable.hpp"

namespace kelt {
namespace {

// An image that ends where the scan ends, with the first and last windows set.
std::vector<std::uint8_t> ScanFixture() {
    std::vector<std::uint8_t> img(static_cast<std::size_t>(kDoorSpanEnd), 0);
    const std::uint8_t head[] = {0x01, 0x02, 0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x0A, 0xFF};
    std::copy(std::begin(head), std::end(head), img.begin() + 0x181FC);
    img[0x1AF76] = 0xAB;
    img[0x1AF7D] = 0xCD;
    return img;
}

std::vector<DoorEntry> Scan(const std::string& path) {
    return WithImage(path, [](RomImage& img) { return ReadDoorList(img); });
}

TEST(DoorTable, ScanListsWindowAThenWindowBOfEveryStep) {
    test::TempFile file(ScanFixture());
    const auto lines = Scan(file.Path());
    ASSERT_EQ(lines.size(), 1942u);
    const std::pair<std::size_t, DoorEntry> expected[] = {
        {0, {"F891000401060AFF", 98815}},       // A at 0x181FE
        {1, {"0102F89100040106", 98813}},       // B at 0x181FC: its last six bytes begin A
        {2, {"0000000000000000", 98827}},       // A of step 1
        {1940, {"AB000000000000CD", 0x1AF77}},  // the last A ends at the file's end
        {1941, {"0000AB0000000000", 0x1AF75}},
    };
    for (const auto& [i, entry] : expected) EXPECT_EQ(lines[i], entry) << "line " << i;
}

TEST(DoorTable, ScanMatchesTheDemoImageBytes) {
    const auto bytes = demo::BuildDemoImage();
    test::TempFile file(bytes);
    const auto lines = Scan(file.Path());
    ASSERT_EQ(lines.size(), 1942u);
    for (const DoorEntry& e : lines) {
        ASSERT_EQ(e.line().size(), 16u);
        EXPECT_EQ(e.line(), DoorLineText(std::span(bytes).subspan(static_cast<std::size_t>(e.position - 1), 8)));
    }
}

TEST(DoorTable, ShortImageIsRefusedNotPadded) {
    auto img = ScanFixture();
    img.pop_back();
    test::TempFile file(img);
    EXPECT_THROW(Scan(file.Path()), ImageError);
}

TEST(DoorTable, LineTextHasTwoUpperCaseDigitsPerByte) {
    const std::uint8_t window[] = {0x0A, 0x00, 0xff, 0x10, 0x01, 0xab, 0x9c, 0x0f};
    EXPECT_EQ(DoorLineText(window), "0A00FF1001AB9C0F");
}

TEST(DoorTable, ListFilterKeepsLinesThatBeginWithTheRoomId) {
    const std::vector<DoorEntry> all = {
        {"F891000401060000", 11}, {"AAF8910004010600", 9},  {"F8910005E6060000", 23},
        {"f891000401060000", 21}, {"F89 000401060000", 35}, {"91F8000401060000", 33},
    };
    const struct {
        const char* field;
        std::vector<std::int32_t> positions;
    } cases[] = {
        {"F891", {11, 23}}, {"F8910", {11, 23}},  // cut to four characters
        {"f891", {21}},                           // case counts
        {"F89", {35}},                            // filled with a blank: only a line with a blank there
        {"", {}},           {"91F", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> got;
        for (const DoorEntry& e : FilterDoorList(all, c.field)) got.push_back(e.position);
        EXPECT_EQ(got, c.positions) << "field \"" << c.field << "\"";
    }
}

TEST(DoorTable, WriteGoesAtPositionMinusOneAndNeverPastTheEnd) {
    test::TempFile file(std::vector<std::uint8_t>(32, 0x55));
    const DoorBytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    WithImage(file.Path(), [&](RomImage& img) { WriteDoorLine(img, 5, bytes); });
    auto b = file.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 3, b.begin() + 13),
              (std::vector<std::uint8_t>{0x55, 1, 2, 3, 4, 5, 6, 7, 8, 0x55}));

    for (const std::int32_t position : {26, 0}) {
        EXPECT_THROW(WithImage(file.Path(), [&](RomImage& img) { WriteDoorLine(img, position, bytes); }), ImageError);
    }
    EXPECT_EQ(file.Bytes(), b);
    EXPECT_EQ(file.Bytes().size(), 32u);
}

}  // namespace
}  // namespace kelt

/*
 * Builds images, scans them with ReadDoorList, and checks the line count, the order of the lines,
 * each line's eight bytes and its one-based position. It then checks that WriteDoorLine puts its
 * eight bytes at position minus one and refuses any window that would start before the file or run
 * past its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/DoorTable.hpp"

namespace kelt {
namespace {

// An image that ends where the scan ends, with the first and last windows set.
std::vector<std::uint8_t> ScanFixture() {
    // The fixture is exactly kDoorSpanEnd bytes long, so the scan's last window ends on the file's
    // last byte; an image one byte shorter is refused.
    std::vector<std::uint8_t> img(static_cast<std::size_t>(kDoorSpanEnd), 0);
    const std::uint8_t head[] = {0x01, 0x02, 0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x0A, 0xFF};
    // The two leading bytes put step 0's window B at 0x181FC, two bytes before window A at
    // 0x181FE, so B's last six bytes are A's first six.
    std::copy(std::begin(head), std::end(head), img.begin() + 0x181FC);
    // 0xAB and 0xCD are the first and last bytes of the last A window, 0x1AF76 to 0x1AF7D; 0xAB is
    // also the third byte of the last B window, which starts at 0x1AF74.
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
    // The 1942 lines are 971 steps of two windows each, and A moves 12 bytes a step: 0x181FE + 970
    // × 12 = 0x1AF76.
    ASSERT_EQ(lines.size(), 1942u);
    const std::pair<std::size_t, DoorEntry> expected[] = {
        {0, {{0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x0A, 0xFF}, 98815}},  // A at 0x181FE
        {1, {{0x01, 0x02, 0xF8, 0x91, 0x00, 0x04, 0x01, 0x06}, 98813}},  // B at 0x181FC: its last six bytes begin A
        {2, {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 98827}},  // A of step 1
        {1940, {{0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCD}, 0x1AF77}},  // the last A ends at the file's end
        {1941, {{0x00, 0x00, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x00}, 0x1AF75}},
    };
    for (const auto& [i, entry] : expected) EXPECT_EQ(lines[i], entry) << "line " << i;
}

TEST(DoorTable, ScanMatchesTheDemoImageBytes) {
    const auto bytes = demo::BuildDemoImage();
    test::TempFile file(bytes);
    const auto lines = Scan(file.Path());
    ASSERT_EQ(lines.size(), 1942u);
    for (const DoorEntry& e : lines) {
        const auto window = std::span(bytes).subspan(static_cast<std::size_t>(e.position - 1), 8);
        EXPECT_TRUE(std::equal(e.bytes.begin(), e.bytes.end(), window.begin())) << "line at " << e.position;
    }
}

TEST(DoorTable, ShortImageIsRefusedNotPadded) {
    auto img = ScanFixture();
    img.pop_back();
    test::TempFile file(img);
    EXPECT_THROW(Scan(file.Path()), ImageError);
}

TEST(DoorTable, WriteGoesAtPositionMinusOneAndNeverPastTheEnd) {
    test::TempFile file(std::vector<std::uint8_t>(32, 0x55));
    const DoorBytes bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    WithImage(file.Path(), [&](RomImage& img) { WriteDoorLine(img, 5, bytes); });
    auto b = file.Bytes();
    // Position 5 writes offsets 4 to 11, so the 0x55 bytes at offsets 3 and 12 must stay.
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 3, b.begin() + 13),
              (std::vector<std::uint8_t>{0x55, 1, 2, 3, 4, 5, 6, 7, 8, 0x55}));

    // Position 26 would need offsets 25 to 32 of a 32-byte file, and position 0 an offset of -1;
    // both throw, and the file keeps its bytes and its size.
    for (const std::int32_t position : {26, 0}) {
        EXPECT_THROW(WithImage(file.Path(), [&](RomImage& img) { WriteDoorLine(img, position, bytes); }), ImageError);
    }
    EXPECT_EQ(file.Bytes(), b);
    EXPECT_EQ(file.Bytes().size(), 32u);
}

}  // namespace
}  // namespace kelt

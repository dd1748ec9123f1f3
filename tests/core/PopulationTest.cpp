// The 20 enemy rows read from and written to a room's population.
#include <gtest/gtest.h>

#include <numeric>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/boxtext/EnemyRowText.hpp"
#include "core/image/RomImage.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

using test::TempFile;

// Each of the 20 entries is 16 bytes long, entry j starting at kP - 2 + 16 * j; its species word
// sits two bytes before kP + 16 * j, where its X word begins.
constexpr std::int32_t kP = 0x42;  // the Tag: the list starts at 0x40

// 0x200 bytes counting up, with the end marker as entry `end`'s species.
std::vector<std::uint8_t> Fixture(int end) {
    std::vector<std::uint8_t> b(0x200);
    // Each byte holds its own offset modulo 256, so a word read back names the offsets it came
    // from, low byte first: 0x5150 is bytes 0x50 and 0x51.
    std::iota(b.begin(), b.end(), std::uint8_t{0});
    if (end >= 0)
        b[static_cast<std::size_t>(kP - 2 + 16 * end)] = b[static_cast<std::size_t>(kP - 1 + 16 * end)] = 0xFF;
    return b;
}

// Opens the image at path for one read and returns the 20 rows found at tag p.
PopulationView Read(const std::string& path, std::int32_t p = kP) {
    return WithImage(path, [p](RomImage& i) { return ReadPopulation(i, p); });
}

TEST(Population, ReadsTheFieldsRelativeToTheTag) {
    TempFile f(Fixture(3));
    const PopulationView v = Read(f.Path());
    // Entry 1 starts at 0x50: species 50 51, X 52 53, Y 54 55, property 59, speed 5C 5D.
    const EnemyRow& row = v.rows[1];
    EXPECT_EQ(row.species, 0x5150);
    EXPECT_EQ(row.x, 0x5352);
    EXPECT_EQ(row.y, 0x5554);
    EXPECT_EQ(row.property, 0x59);
    EXPECT_EQ(row.speed, 0x5D5C);
    EXPECT_EQ(v.rows[3].species, 0xFFFF);
    // Rows after the marker still show the bytes that follow the list.
    EXPECT_EQ(v.rows[19].speed, 0x7D7C);  // P + 16 * 19 + 10 = 0x17C
}

TEST(Population, EndMarkerEndsTheLiveRows) {
    const struct {
        int marker;
        int endRow;
    } cases[] = {{3, 3}, {0, 0}, {19, 19}, {-1, 20}};
    // A marker in row 0 leaves no live row; with no marker, all 20 rows count as live.
    for (const auto& c : cases) {
        TempFile f(Fixture(c.marker));
        const PopulationView v = Read(f.Path());
        EXPECT_EQ(v.endRow, c.endRow) << c.marker;
        EXPECT_EQ(EnemyBoxes(v).size(), static_cast<std::size_t>(c.endRow)) << c.marker;
        for (int j = 0; j < kPopulationRows; ++j) EXPECT_EQ(v.Live(j), j < c.endRow);
    }
}

TEST(Population, OnlyTheFirstMarkerCounts) {
    auto bytes = Fixture(7);
    // A second marker at row 2, ahead of the one at row 7, so endRow 2 shows the earliest marker
    // wins.
    bytes[kP - 2 + 16 * 2] = bytes[kP - 1 + 16 * 2] = 0xFF;
    TempFile f(bytes);
    EXPECT_EQ(Read(f.Path()).endRow, 2);
}

TEST(Population, EnemyBoxesSitAtTheLiveRowsPositions) {
    TempFile f(Fixture(2));
    const auto boxes = EnemyBoxes(Read(f.Path()));
    ASSERT_EQ(boxes.size(), 2u);
    // Box positions are the rows' X and Y words: row 0's X is bytes 0x42 and 0x43, read as 0x4342.
    EXPECT_EQ(boxes[0].x, 0x4342);
    EXPECT_EQ(boxes[0].y, 0x4544);
    EXPECT_EQ(boxes[1].x, 0x5352);
}

TEST(Population, WritingTheRowsReadLeavesTheFileUnchanged) {
    // The marker at row 0, in the middle and absent: each read-then-write round trip must put back
    // exactly the bytes it read.
    for (int marker : {0, 3, -1}) {
        TempFile f(Fixture(marker));
        const auto before = f.Bytes();
        const PopulationView v = Read(f.Path());
        WithImage(f.Path(), [&](RomImage& i) { WritePopulation(i, kP, v.rows); });
        EXPECT_EQ(f.Bytes(), before) << marker;
    }
}

// The boxes' texts, read by the box-text rules, become these bytes.
TEST(Population, WritesShortLongAndEmptyTexts) {
    TempFile f(Fixture(-1));
    PopulationTexts t = PopulationTextsOf(Read(f.Path()).rows);
    // Texts are hex digits stored little-endian: "7" fills the two-byte X as 07 00.
    t[0].text[ColumnX] = "7";          // 07 00
    t[0].text[ColumnY] = "";           // 00 00
    t[0].text[ColumnPropX] = "A";      // 0A
    // Only the last four digits fit a two-byte field, so 2345 is stored as 45 23.
    t[1].text[ColumnSpeed] = "12345";  // the last four: 2345
    t[5].text[ColumnSpecies] = "FFFF";
    WithImage(f.Path(), [&](RomImage& i) { WritePopulation(i, kP, PopulationRowsOf(t)); });

    auto expected = Fixture(-1);
    const auto put = [&](std::int64_t at, std::vector<std::uint8_t> bytes) {
        for (std::size_t k = 0; k < bytes.size(); ++k) expected[static_cast<std::size_t>(at) + k] = bytes[k];
    };
    put(kP + 0, {0x07, 0x00});
    put(kP + 2, {0x00, 0x00});
    put(kP + 7, {0x0A});
    put(kP + 16 + 10, {0x45, 0x23});
    // Row 5's entry begins at kP - 2 + 16 * 5 = kP + 78, where the FFFF species becomes the new
    // end marker, so the next read gives endRow 5.
    put(kP + 78, {0xFF, 0xFF});
    EXPECT_EQ(f.Bytes(), expected);
    EXPECT_EQ(Read(f.Path()).endRow, 5);
}

TEST(Population, UntouchedEntryBytesStayAsTheyWere) {
    TempFile f(Fixture(-1));
    // All-zero rows against a list with no marker: the written fields (entry bytes 0 to 5, 9, 12
    // and 13) become 0, while the rest of each 16-byte entry keeps the fixture's counting bytes.
    const PopulationRows zeros{};
    WithImage(f.Path(), [&](RomImage& i) { WritePopulation(i, kP, zeros); });
    const auto after = f.Bytes();
    const auto before = Fixture(-1);
    for (int j = 0; j < kPopulationRows; ++j) {
        const std::size_t e = static_cast<std::size_t>(kP - 2 + 16 * j);
        for (int k : {6, 7, 8, 10, 11, 14, 15}) EXPECT_EQ(after[e + k], before[e + k]) << j << ":" << k;
        for (int k : {0, 1, 2, 3, 4, 5, 9, 12, 13}) EXPECT_EQ(after[e + k], 0) << j << ":" << k;
    }
    // 0x3F is the byte just before the list at 0x40, which a write must not reach.
    EXPECT_EQ(after[kP - 3], before[kP - 3]);
    EXPECT_EQ(after[kP + 16 * 19 + 12], before[kP + 16 * 19 + 12]);
}

// A list never grows over what follows it: from the file's end mark on only
// the kill count byte is written, whatever the rows say.
TEST(Population, NothingIsWrittenPastTheEndMarkButTheKillCount) {
    for (const int marker : {0, 3, 19}) {
        TempFile f(Fixture(marker));
        PopulationRows rows{};
        // Aggregate order puts 0x1111 in X, 0x2222 in Y, 0x3333 in species, 0x4444 in speed and
        // 0x55 in property, as the expected bytes below show.
        for (auto& r : rows) r = {0x1111, 0x2222, 0x3333, 0x4444, 0x55};
        WithImage(f.Path(), [&](RomImage& i) { WritePopulation(i, kP, rows); });
        auto expected = Fixture(marker);
        // Only the rows before the file's marker are rewritten; the marker row and everything
        // after it keep the fixture's bytes.
        for (int j = 0; j < marker; ++j) {
            const std::size_t e = static_cast<std::size_t>(kP - 2 + 16 * j);
            for (auto [k, v] : {std::pair{0, 0x33},
                                {1, 0x33},
                                {2, 0x11},
                                {3, 0x11},
                                {4, 0x22},
                                {5, 0x22},
                                {9, 0x55},
                                {12, 0x44},
                                {13, 0x44}})
                expected[e + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v);
        }
        // kP + 16 * marker is the byte right after the marker's FFFF; with marker 3 that is 0x72.
        expected[static_cast<std::size_t>(kP + 16 * marker)] = 0x11;  // the kill count
        EXPECT_EQ(f.Bytes(), expected) << marker;
    }
}

TEST(Population, AListRunningPastTheFileEndIsRefusedWhole) {
    auto bytes = Fixture(-1);
    // Row 19's speed needs bytes 0x17C and 0x17D, so a file of 0x17D bytes holds only the first.
    bytes.resize(kP + 16 * 19 + 11);  // one byte short of row 19's speed
    TempFile f(bytes);
    EXPECT_THROW(Read(f.Path()), ImageError);
    PopulationRows rows{};
    for (auto& r : rows) r = {0x1111, 0x2222, 0x3333, 0x4444, 0x55};
    // The refusal comes before any byte is written: the earlier rows, which do fit, stay unchanged
    // as well.
    EXPECT_THROW(WithImage(f.Path(), [&](RomImage& i) { WritePopulation(i, kP, rows); }), ImageError);
    EXPECT_EQ(f.Bytes(), bytes);
}

TEST(Population, CrateriaRoomZeroStartsTwoBytesBeforeItsTag) {
    const auto image = demo::BuildDemoImage();
    TempFile f(image);
    const std::int32_t p = RoomShapeTable(Crateria)[0].populationOffset;
    ASSERT_EQ(p, 0x108629);
    const PopulationView view = Read(f.Path(), p);
    const EnemyRow& row = view.rows[0];
    // A little-endian word read straight from the image bytes, without the population code, so the
    // two readings can be compared.
    const auto word = [&](std::int64_t at) {
        return image[static_cast<std::size_t>(at)] | image[static_cast<std::size_t>(at) + 1] << 8;
    };
    EXPECT_EQ(row.species, word(p - 2));
    EXPECT_EQ(row.x, word(p));
}

}  // namespace
}  // namespace kelt

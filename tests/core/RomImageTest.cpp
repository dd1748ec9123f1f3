/*
 * Tests RomImage, which reads a file's bytes and holds each write in memory until Close puts them
 * into the file, while reads made in the same action already see those writes. They check that
 * words are stored low byte first, that the last write of a byte wins, and that bounds checks
 * refuse a whole record. They also check that errors carry the file and the offset, that scattered
 * writes reach the file in one write call, and that WithImage returns its function's result and
 * closes. Each file comes from TempFile filled with CountingBytes, where offset i holds i*7 cut to
 * a byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFile.hpp"
#include "core/image/RomImage.hpp"
#include "core/introtext/IntroText.hpp"

namespace kelt {
namespace {

using test::CountingBytes;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;

TEST(RomImage, ReadsBytesWordsAndRecordsLowByteFirst) {
    Bytes b = CountingBytes(64);
    b[10] = 0xFF;
    b[11] = 0xFF;
    TempFile f(b);
    RomImage img(f.Path());
    EXPECT_EQ(img.Size(), 64);
    // Offset 3 holds 3*7 = 21.
    EXPECT_EQ(img.ReadByte(3), 21);
    // Offsets 10 and 11 were both set to FF, so the word read there is FFFF = 65535.
    EXPECT_EQ(img.ReadWord(10), 65535);
    // Offset 1 holds 7 and offset 2 holds 14; the low byte comes first, so the word is 7 + 14*256
    // = 3591.
    EXPECT_EQ(img.ReadWord(1), 7 + 14 * 256);
    EXPECT_EQ(img.ReadRecord(60, 4), (Bytes{b[60], b[61], b[62], b[63]}));
    img.Close();
}

TEST(RomImage, WritesLandAtCloseAndOnlyWhereNamed) {
    TempFile f(CountingBytes(9000));
    Bytes expected = f.Bytes();
    {
        RomImage img(f.Path());
        // 70000 is 0x11170, so only 0x1170 is kept, stored as 70 then 11.
        img.WriteWord(100, 70000);  // lowest 16 bits: 70 11
        img.WriteByte(8000, 0xAB);
        const std::uint8_t rec[] = {1, 2, 3};
        img.WriteRecord(4094, rec);  // across a page boundary
        EXPECT_EQ(f.Bytes(), expected) << "nothing is written before close";
        EXPECT_EQ(img.ReadWord(100), 0x1170) << "the action reads its own writes";
        img.Close();
    }
    expected[100] = 0x70;
    expected[101] = 0x11;
    expected[8000] = 0xAB;
    expected[4094] = 1;
    expected[4095] = 2;
    expected[4096] = 3;
    EXPECT_EQ(f.Bytes(), expected);
}

TEST(RomImage, TheLastWriteOfAByteWinsWhateverTheOrder) {
    TempFile f(CountingBytes(64));
    RomImage img(f.Path());
    img.WriteWord(40, 0x1111);
    img.WriteByte(10, 0xAA);
    // The word at 39 puts 33 at 39 and 22 at 40, replacing the 11 written there; offset 41 keeps
    // the first word's 11.
    img.WriteWord(39, 0x2233);  // overlaps the first word's low byte
    img.WriteByte(10, 0xBB);
    EXPECT_EQ(img.ReadRecord(39, 3), (Bytes{0x33, 0x22, 0x11}));
    img.Close();
    const Bytes after = f.Bytes();
    EXPECT_EQ(after[10], 0xBB);
    EXPECT_EQ(after[39], 0x33);
    EXPECT_EQ(after[40], 0x22);
    EXPECT_EQ(after[41], 0x11);
    // Offset 11 was never written, so it keeps 77.
    EXPECT_EQ(after[11], static_cast<std::uint8_t>(11 * 7));
}

// Reads after writes see the writes, whether the bytes were read before the
// write, after it, or in a read that spans several earlier reads.
TEST(RomImage, ReadsAfterManyWritesSeeEveryWrite) {
    TempFile f(CountingBytes(20000));
    Bytes expected = f.Bytes();
    RomImage img(f.Path());
    (void)img.ReadByte(100);  // the first page is read before its writes
    for (int i = 0; i < 4096; ++i) {
        // Since 37 and 19990 share no factor, the 4096 offsets are all distinct and spread across
        // the file, and each is checked right after its write.
        const auto at = static_cast<std::int64_t>((i * 37) % 19990);
        const auto v = static_cast<std::uint8_t>(i);
        img.WriteByte(at, v);
        expected[static_cast<std::size_t>(at)] = v;
        ASSERT_EQ(img.ReadByte(at), v) << i;
    }
    // One read over the whole file must merge every held byte with the file's own.
    EXPECT_EQ(img.ReadRecord(0, 20000), expected);
    img.Close();
    EXPECT_EQ(f.Bytes(), expected);
}

TEST(RomImage, AnActionThatDoesNotCloseWritesNothing) {
    TempFile f(CountingBytes(100));
    const Bytes before = f.Bytes();
    {
        RomImage img(f.Path());
        // The image is destroyed without Close, so its held write is dropped.
        img.WriteByte(5, 0);
    }
    EXPECT_EQ(f.Bytes(), before);
}

TEST(RomImage, RefusesReadsAndWritesPastTheEnd) {
    TempFile f(CountingBytes(100));
    const Bytes before = f.Bytes();
    RomImage img(f.Path());
    EXPECT_THROW(img.ReadByte(100), ImageError);
    // A word at 99 needs offsets 99 and 100 of a 100-byte file, so it is refused, as is the 3-byte
    // record at 98 below.
    EXPECT_THROW(img.ReadWord(99), ImageError);
    EXPECT_THROW(img.ReadRecord(-1, 2), ImageError);
    const std::uint8_t rec[] = {1, 2, 3};
    EXPECT_THROW(img.WriteRecord(98, rec), ImageError);
    EXPECT_THROW(img.WriteByte(100, 1), ImageError);
    img.Close();
    EXPECT_EQ(f.Bytes(), before) << "a refused record writes none of its bytes";
    EXPECT_EQ(std::filesystem::file_size(f.Path()), 100u) << "never appended";
}

TEST(RomImage, ErrorsNameTheFileTheOffsetAndWhatFailed) {
    TempFile f(CountingBytes(16));
    RomImage img(f.Path());
    try {
        img.ReadWord(0x200F);
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_EQ(e.file(), f.Path());
        // The error keeps the offset that was asked for, and its message gives it in hex next to
        // the file's size.
        EXPECT_EQ(e.offset(), 0x200F);
        EXPECT_NE(e.message().find("200F"), std::string::npos);
        EXPECT_NE(e.message().find("16 bytes"), std::string::npos);
    }
}

TEST(RomImage, MissingFileAndFolderAreRefused) {
    TempFile f(CountingBytes(16));
    // A path that does not exist and a folder are both refused when the RomImage is built.
    EXPECT_THROW(RomImage(f.Dir() + "/NOPE.SMC"), ImageError);
    EXPECT_THROW(RomImage{f.Dir()}, ImageError);
}

TEST(RomImage, ScatteredWritesAreGroupedIntoFewCalls) {
    TempFile f(CountingBytes(8192));
    RomImage img(f.Path());
    img.ReadRecord(0, kIntroRegionSize);  // what the intro text writer does first
    // 780 words at offsets 1, 7, 13 … 4675 leave 4-byte gaps between them; Close still makes one
    // write call, filling the gaps with the bytes the file already held.
    for (int k = 0; k < 780; ++k) img.WriteWord(6 * k + 1, 0xD685);
    img.Close();
    // Counts tells how many times the file was opened, read and written.
    EXPECT_EQ(img.Counts().opens, 1);
    EXPECT_LE(img.Counts().reads, 2);
    EXPECT_EQ(img.Counts().writes, 1);
    const Bytes after = f.Bytes();
    // 0xD685 lands low byte first: 85 at offset 1, D6 at offset 2.
    EXPECT_EQ(after[1], 0x85);
    EXPECT_EQ(after[2], 0xD6);
    EXPECT_EQ(after[3], static_cast<std::uint8_t>(3 * 7)) << "bridged bytes keep their value";
}

TEST(RomImage, WithImageClosesAndReturnsTheResult) {
    TempFile f(CountingBytes(16));
    // WithImage returns what its function returns: offset 2 holds 14.
    EXPECT_EQ(WithImage(f.Path(), [](RomImage& i) { return i.ReadByte(2); }), 14);
    // A function that returns nothing also works, and its write reaches the file because WithImage
    // closes the image.
    WithImage(f.Path(), [](RomImage& i) { i.WriteByte(2, 99); });
    EXPECT_EQ(f.Bytes()[2], 99);
}

}  // namespace
}  // namespace kelt

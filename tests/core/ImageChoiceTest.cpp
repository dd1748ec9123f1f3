// Telling the kind of image from its size, and the game from its cartridge
// header, when the image is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FaultyFiles.hpp"
#include "TempFile.hpp"
#include "core/image/ImageChoice.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

using test::TempFile;
// One mebibyte, 1,048,576; 3 * MiB is 3,145,728, the figure the refusals quote.
constexpr std::int64_t MiB = 1 << 20;

// A sparse file of the size, with a title and map mode where the
// cartridge header lies for that kind of file.
void MakeImage(const std::string& path, std::int64_t size, const std::string& title = "Super Metroid        ",
               int mapMode = 0x30) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    // A size 512 past a multiple of 32768 is a headered file, and kInternalTitleAt and kMapModeAt
    // are used as they stand. Any other size writes them 512 bytes earlier: 3 * MiB + 512 gives
    // shift 0, and 3 * MiB gives 512.
    const std::int64_t shift = size % 32768 == 512 ? 0 : 512;
    // Files too small for the title are left all zero, so the writes below cannot grow them past
    // the size checked at the end.
    if (size < kInternalTitleAt + 32) return;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kInternalTitleAt - shift);
    f.write(title.data(), static_cast<std::streamsize>(title.size()));
    f.seekp(kMapModeAt - shift);
    f.put(static_cast<char>(mapMode));
}

TEST(ImageChoice, SizesOfBothKindsAreTakenAndOthersRefusedUnread) {
    struct Case {
        std::int64_t size;
        int header;  // -1: refused
    };
    const Case cases[] = {{3 * MiB, 0},        {3 * MiB + 512, 512}, {4 * MiB, 0},        {4 * MiB + 512, 512},
                          {6 * MiB, 0},        {8 * MiB + 512, 512}, {3 * MiB + 100, -1}, {0, -1},
                          {512, -1},           {1000, -1},           {1 * MiB, -1},       {16 * MiB, -1},
                          {3 * MiB + 1024, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempFile f({});
        MakeImage(f.Path(), c.size);
        // With nothing armed, FaultyFiles only records the calls, so the test can see that a
        // refused file is never read or written.
        test::FaultyFiles files;
        ImageFile file(f.Path(), files);
        if (c.header < 0) {
            try {
                ChooseImage(file);
                ADD_FAILURE() << "accepted";
            } catch (const ImageError& e) {
                EXPECT_NE(e.message().find("IMAGE.SMC"), std::string::npos);
                // The refusal names the file, its size in bytes and 3,145,728 (3 * MiB).
                EXPECT_NE(e.message().find(std::to_string(c.size) + " bytes"), std::string::npos) << e.message();
                EXPECT_NE(e.message().find("3,145,728"), std::string::npos) << e.message();
            }
            for (const auto& call : files.calls) {
                EXPECT_NE(call.op, test::FaultyFiles::Op::Read) << "a refused file is not read";
                EXPECT_NE(call.op, test::FaultyFiles::Op::Write);
            }
        } else {
            // On a taken size, ChooseImage sets the header size on the file as well as in its
            // result.
            const ImageCheck check = ChooseImage(file);
            EXPECT_EQ(check.headerSize, c.header);
            EXPECT_EQ(file.HeaderSize(), c.header);
            EXPECT_TRUE(check.LooksLikeTheGame()) << check.title;
        }
        EXPECT_EQ(std::filesystem::file_size(f.Path()), static_cast<std::uintmax_t>(c.size)) << "never grown";
    }
}

TEST(ImageChoice, TheTitleAndMapModeTellTheGame) {
    struct Case {
        std::string title;
        int mapMode;
        bool game;
    };
    // Capitals make no difference and a longer title is taken; all-zero and all-0xFF titles, and
    // map mode 0x21, are not the game.
    const Case cases[] = {
        {"Super Metroid        ", 0x30, true},  {"SUPER METROID        ", 0x20, true},
        {"Super Metroid X      ", 0x30, true},  {"Super Mario World    ", 0x20, false},
        {std::string(21, '\0'), 0x30, false},   {std::string(21, '\xFF'), 0x30, false},
        {"Super Metroid        ", 0x21, false},  // HiROM
    };
    for (const bool headered : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.title << " headered " << headered);
            TempFile f({});
            MakeImage(f.Path(), 3 * MiB + (headered ? 512 : 0), c.title, c.mapMode);
            ImageFile file(f.Path());
            const ImageCheck check = ChooseImage(file);
            EXPECT_EQ(check.LooksLikeTheGame(), c.game);
            // The title is read as 21 bytes whatever they hold.
            EXPECT_EQ(check.title.size(), 21u);
            EXPECT_EQ(check.mapMode, c.mapMode);
        }
    }
}

// One offset in the program reaches the same cartridge byte in both kinds.
TEST(ImageChoice, AnUnheaderedImageIsReadAndWritten512PlacesEarlier) {
    TempFile f({});
    MakeImage(f.Path(), 3 * MiB);
    ImageFile file(f.Path());
    ChooseImage(file);
    // Program offset 0x200E lands at file offset 0x200E - 512 = 0x1E0E, low byte first.
    WithImage(file, [](RomImage& img) { img.WriteWord(0x200E, 0x1234); });
    const auto bytes = f.Bytes();
    EXPECT_EQ(bytes[0x200E - 512], 0x34);
    EXPECT_EQ(bytes[0x200F - 512], 0x12);
    EXPECT_EQ(WithImage(file, [](RomImage& img) { return img.ReadWord(0x200E); }), 0x1234);
    // The copier header's bytes do not exist in this file.
    EXPECT_THROW(WithImage(file, [](RomImage& img) { return img.ReadByte(0x100); }), ImageError);
}

// A file that gains or loses its header during a run is not written at
// offsets of the wrong kind.
TEST(ImageChoice, AFileThatChangesKindDuringTheRunIsRefused) {
    TempFile f({});
    MakeImage(f.Path(), 3 * MiB + 512);
    ImageFile file(f.Path());
    ChooseImage(file);
    // The file loses its 512-byte header after ChooseImage took it as headered.
    std::filesystem::resize_file(f.Path(), 3 * MiB);
    // The write is refused and the file keeps its new size.
    EXPECT_THROW(WithImage(file, [](RomImage& img) { img.WriteByte(0x200E, 1); }), ImageError);
    EXPECT_EQ(std::filesystem::file_size(f.Path()), static_cast<std::uintmax_t>(3 * MiB));
}

}  // namespace
}  // namespace kelt

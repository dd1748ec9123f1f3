// A copy of the image before the first write of every run, so that no
// write can lose what the image held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RestorePointFixture.hpp"
#include "TempFile.hpp"
#include "core/image/ImageChoice.hpp"
#include "core/image/History.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Image() { return test::RestorePointImage(); }

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

using test::OneRun;

TEST(RestorePoint, TheFirstWriteOfARunKeepsTheImageAsItWasAndLaterOnesDoNot) {
    test::TempFile f(Image(), "DEMO.SMC");
    const Bytes before = f.Bytes();
    {
        OneRun run(f.Path());
        EXPECT_TRUE(RestorePointsOf(SystemFiles(), f.Path()).empty()) << "choosing writes nothing";
        run.Write(0x200E, 0x12);
        const auto points = RestorePointsOf(SystemFiles(), f.Path());
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(ReadAll(points[0]), before);
        EXPECT_EQ(fs::path(points[0]).parent_path().filename(), "kelt-backups");
        const std::string name = fs::path(points[0]).filename().string();
        EXPECT_TRUE(name.starts_with("DEMO-000001-") && name.ends_with(".SMC") && name.size() == 31) << name;
        run.Write(0x200F, 0x34);
        EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u) << "one per run";
    }
    {
        // A new run: the image differs from the newest point, so it is kept.
        OneRun run(f.Path());
        const Bytes now = f.Bytes();
        run.Write(0x2021, 0x56);
        const auto points = RestorePointsOf(SystemFiles(), f.Path());
        ASSERT_EQ(points.size(), 2u) << "made within the same second, it takes the next number";
        EXPECT_EQ(ReadAll(points[1]), now);
        EXPECT_EQ(ReadAll(points[0]), before);
    }
    // Nothing else is left in the folder but the image's history: no
    // temporary copy.
    int files = 0;
    for (const auto& e : fs::directory_iterator(RestoreFolderOf(f.Path())))
        if (e.path().filename() != fs::path(HistoryPathOf(f.Path())).filename()) ++files;
    EXPECT_EQ(files, 2);
}

TEST(RestorePoint, ARunOnAnImageEqualToTheNewestPointMakesNone) {
    test::TempFile f(Image(), "DEMO.SMC");
    OneRun(f.Path()).Write(0x200E, 0x12);
    ASSERT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u);
    // Put the image back as it was: it now equals the newest point.
    f.Write(ReadAll(RestorePointsOf(SystemFiles(), f.Path())[0]));
    OneRun(f.Path()).Write(0x200E, 0x12);
    EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u);
    // And an action that writes what is there already writes nothing at all.
    OneRun same(f.Path());
    same.Write(0x200E, 0x12);
    EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u);
}

TEST(RestorePoint, TheTwentyFirstDeletesTheOldestAndOnlyItsOwnNames) {
    test::TempFile f(Bytes(100, 1), "HACK.sfc");
    const std::string folder = RestoreFolderOf(f.Path());
    fs::create_directory(folder);
    for (const char* other :
         {"notes.txt", "OTHER-20200101-000000.sfc", "HACK-2020.sfc", ".kelt-tmp-OTHER-000001-20200101-000000.sfc"})
        std::ofstream(folder + "/" + other) << "keep";
    std::time_t when = 1'700'000'000;
    std::string first;
    for (int i = 0; i < kRestorePointsKept; ++i) {
        const std::string made =
            MakeRestorePoint(SystemFiles(), f.Path(), Bytes(100, static_cast<std::uint8_t>(i)), when + i);
        if (i == 0) first = made;
    }
    EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 20u);
    EXPECT_TRUE(fs::exists(first));
    MakeRestorePoint(SystemFiles(), f.Path(), Bytes(100, 99), when + 100);
    const auto points = RestorePointsOf(SystemFiles(), f.Path());
    EXPECT_EQ(points.size(), 20u);
    EXPECT_FALSE(fs::exists(first)) << "the oldest goes";
    EXPECT_EQ(ReadAll(points.back()), Bytes(100, 99));
    for (const char* other :
         {"notes.txt", "OTHER-20200101-000000.sfc", "HACK-2020.sfc", ".kelt-tmp-OTHER-000001-20200101-000000.sfc"})
        EXPECT_TRUE(fs::exists(folder + "/" + other)) << other;
}

TEST(RestorePoint, WhenNoCopyCanBeMadeNothingIsWrittenAndTheNextActionTriesAgain) {
    test::TempFile f(Image(), "DEMO.SMC");
    const Bytes before = f.Bytes();
    // Something that is not a folder stands where the copies go.
    std::ofstream(RestoreFolderOf(f.Path())) << "in the way";
    OneRun run(f.Path());
    try {
        run.Write(0x200E, 0x12);
        ADD_FAILURE() << "written without a restore point";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("DEMO.SMC"), std::string::npos);
        EXPECT_NE(e.message().find("restore point"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("nothing was written"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_FALSE(fs::exists(JournalPathOf(f.Path())));
    fs::remove(RestoreFolderOf(f.Path()));
    run.Write(0x200E, 0x12);
    EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u);
    EXPECT_EQ(f.Bytes()[0x200E], 0x12);
}

// The clock turned back an hour (or to any time): the copy just made is the
// newest, by its number, and the oldest by number goes.
TEST(RestorePoint, TheOrderIsTheSequenceNotTheClock) {
    test::TempFile f(Bytes(100, 1), "HACK.sfc");
    std::time_t when = 1'700'000'000;
    std::vector<std::string> made;
    for (int i = 0; i < kRestorePointsKept; ++i)
        made.push_back(MakeRestorePoint(SystemFiles(), f.Path(), Bytes(100, static_cast<std::uint8_t>(i)), when + i));
    const std::string back = MakeRestorePoint(SystemFiles(), f.Path(), Bytes(100, 99), when - 3600);
    const auto points = RestorePointsOf(SystemFiles(), f.Path());
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points.back(), back);
    EXPECT_TRUE(fs::exists(back)) << "the copy just made was pruned";
    EXPECT_FALSE(fs::exists(made[0]));
    EXPECT_TRUE(fs::exists(made[1]));
    EXPECT_NE(fs::path(back).filename().string().find("-000021-"), std::string::npos) << back;
}

// A crash while the copy was written left its temporary file: the next copy
// of that image removes it, and nothing of another image's.
TEST(RestorePoint, ACopyACrashLeftHalfMadeIsRemovedNextTime) {
    test::TempFile f(Bytes(100, 1), "HACK.sfc");
    const std::string folder = RestoreFolderOf(f.Path());
    fs::create_directory(folder);
    const std::string torn = folder + "/.kelt-tmp-HACK-000001-20260101-000000.sfc";
    const std::string others = folder + "/.kelt-tmp-OTHER-000001-20260101-000000.sfc";
    std::ofstream(torn) << "half";
    std::ofstream(others) << "not ours to judge";
    MakeRestorePoint(SystemFiles(), f.Path(), Bytes(100, 2), 1'700'000'000);
    EXPECT_FALSE(fs::exists(torn));
    EXPECT_TRUE(fs::exists(others));
    EXPECT_EQ(RestorePointsOf(SystemFiles(), f.Path()).size(), 1u);
}

}  // namespace
}  // namespace kelt

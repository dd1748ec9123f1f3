// Restore points and what only POSIX has: permission bits and links to
// folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "RestorePointFixture.hpp"
#include "TempFile.hpp"
#include "core/image/ImageChoice.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test builds a fresh copy of the fixture image, so no test sees another's writes or restore
// points.
Bytes Image() { return test::RestorePointImage(); }

using test::OneRun;

// A copy of a private image is private from its first byte on.
TEST(RestorePoint, ACopyHasNoMorePermissionThanTheImage) {
    test::TempFile f(Image(), "DEMO.SMC");
    // The image is made private (owner read and write only) before the first write, so the copy
    // that write makes must carry those same bits.
    fs::permissions(f.Path(), fs::perms::owner_read | fs::perms::owner_write);
    // The OneRun is a temporary: it chooses the image, makes one write and is destroyed at the end
    // of this statement.
    OneRun(f.Path()).Write(0x200E, 0x12);
    const auto points = RestorePointsOf(SystemFiles(), f.Path());
    ASSERT_EQ(points.size(), 1u);
    // Masking with fs::perms::all drops every bit but the permission bits before they are
    // compared.
    EXPECT_EQ(fs::status(points[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RestorePoint, AFolderThatIsALinkIsRefused) {
    test::TempFile f(Image(), "DEMO.SMC");
    const std::string elsewhere = f.Dir() + "/elsewhere";
    fs::create_directory(elsewhere);
    // The restore folder's own path becomes a symbolic link to elsewhere, so any copy written
    // there would land in elsewhere.
    fs::create_directory_symlink(elsewhere, RestoreFolderOf(f.Path()));
    const Bytes before = f.Bytes();
    try {
        OneRun(f.Path()).Write(0x200E, 0x12);
        ADD_FAILURE() << "written through the link";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("link"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("nothing was written"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f.Bytes(), before);
    // Elsewhere staying empty shows that neither a copy nor anything else went through the link.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(RestorePoint, AFolderOfAnotherUserIsRefused) {
    // Only root can give a folder to another owner, so without root the test is skipped rather
    // than failed.
    if (::geteuid() != 0) GTEST_SKIP() << "a folder can be given to another user only by root";
    test::TempFile f(Image(), "DEMO.SMC");
    const std::string folder = RestoreFolderOf(f.Path());
    fs::create_directory(folder);
    // The folder is given to user and group 65534, which is not the root that runs the test.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const Bytes before = f.Bytes();
    try {
        OneRun(f.Path()).Write(0x200E, 0x12);
        ADD_FAILURE() << "a copy went to another user's folder";
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("another user"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f.Bytes(), before);
    // No copy was left in the other user's folder.
    EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace kelt

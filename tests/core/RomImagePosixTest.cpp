// What only a POSIX system has: FIFOs, and files that even root cannot write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../support/Immutable.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

using test::CountingBytes;
using test::SetImmutable;
using test::TempFile;
using Bytes = std::vector<std::uint8_t>;

TEST(RomImage, FifoIsRefusedWithoutBlocking) {
    TempFile f(CountingBytes(16));
    const std::string fifo = f.Dir() + "/PIPE.SMC";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        RomImage img(fifo);
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("not a regular file"), std::string::npos);
    }
}

TEST(RomImage, ReadOnlyFileCanBeReadButNotWritten) {
    TempFile f(CountingBytes(16));
    ::chmod(f.Path().c_str(), 0444);
    if (::geteuid() == 0 && !SetImmutable(f.Path(), true)) GTEST_SKIP() << "cannot make a file read-only for root here";
    {
        RomImage img(f.Path());
        EXPECT_EQ(img.ReadByte(1), 7);
        EXPECT_THROW(img.WriteByte(1, 0), ImageError);
        try {
            img.Resize(32);
            ADD_FAILURE() << "the new size was not refused";
        } catch (const ImageError& e) {
            EXPECT_NE(e.message().find("read-only"), std::string::npos) << e.message();
        }
        img.Close();
    }
    if (::geteuid() == 0) SetImmutable(f.Path(), false);
    EXPECT_EQ(f.Bytes(), CountingBytes(16));
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(f.Path())));
}

// A new size is given to the file itself, not to a copy put in its place:
// it keeps its inode and mode, and an image named through a symbolic link
// changes the file the link leads to, the link left a link.
TEST(RomImage, ANewSizeKeepsTheFileItsModeAndASymbolicLink) {
    const Bytes before = CountingBytes(4096);
    TempFile f(before);
    ASSERT_EQ(::chmod(f.Path().c_str(), 0640), 0);
    struct stat was {};
    ASSERT_EQ(::stat(f.Path().c_str(), &was), 0);
    WithImage(f.Image(), [](RomImage& img) {
        img.Resize(8192);
        img.WriteByte(8191, 0xAA);
    });
    struct stat st {};
    ASSERT_EQ(::stat(f.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, was.st_ino);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    Bytes grown = before;
    grown.resize(8192, 0);
    grown[8191] = 0xAA;
    EXPECT_EQ(f.Bytes(), grown);

    const std::string link = f.Dir() + "/LINK.SMC";
    ASSERT_EQ(::symlink(f.Path().c_str(), link.c_str()), 0);
    ImageFile linked(link);
    WithImage(linked, [](RomImage& img) { img.Resize(4096); });
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(f.Bytes(), before);
    ASSERT_EQ(::stat(f.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, was.st_ino);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace kelt

// What only a POSIX system has: FIFOs, and files that even root cannot write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/Immutable.hpp"
#include "TempFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/image/WholeFile.hpp"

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
        img.Close();
    }
    if (::geteuid() == 0) SetImmutable(f.Path(), false);
}

// A change of size replaces the image whole: the new file keeps the image's
// mode, and an image reached through a symbolic link is refused rather than
// replaced by a file of its own, the file the link leads to unchanged.
TEST(ReplaceImage, KeepsTheImagesModeAndRefusesASymbolicLink) {
    const Bytes before = CountingBytes(4096);
    Bytes after = before;
    after.resize(8192, 0xAA);
    TempFile f(before);
    ASSERT_EQ(::chmod(f.Path().c_str(), 0640), 0);
    const mode_t mask = ::umask(022);
    ReplaceImage(f.Image(), before, after);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(f.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(f.Bytes(), after);

    const std::string link = f.Dir() + "/LINK.SMC";
    ASSERT_EQ(::symlink(f.Path().c_str(), link.c_str()), 0);
    ImageFile linked(link);
    try {
        ReplaceImage(linked, after, before);
        FAIL();
    } catch (const ImageError& e) {
        EXPECT_NE(e.message().find("is a symbolic link"), std::string::npos) << e.message();
    }
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(f.Bytes(), after);
}

}  // namespace
}  // namespace kelt

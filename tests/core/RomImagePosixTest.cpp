// What only a POSIX system has: FIFOs, and files that even root cannot write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFile.hpp"
#include "image/RomImage.hpp"

namespace kelt {
namespace {

using test::CountingBytes;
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

// Root writes through permissions; for root a read-only file is an immutable one.
bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    return ok;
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

}  // namespace
}  // namespace kelt

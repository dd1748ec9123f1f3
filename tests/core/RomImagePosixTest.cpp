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

}  // namespace
}  // namespace kelt

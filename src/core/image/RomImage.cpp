/*
 * Opens an image file read-write, or read-only when writing is refused, and accepts only a regular
 * file. Each read is served from page-aligned extents cached in extents_ and is then overlaid with
 * this action's queued writes, so a read shows what the file will hold. Writes are only queued, as
 * single bytes in pending_. Close sorts them, keeps the last write at each offset, joins
 * neighbouring bytes into runs (bridging gaps of up to kMaxBridge bytes with cached bytes) and
 * pwrites each run. counts_ tallies opens, reads, writes and closes, and destroying the object
 * without calling Close writes nothing.
 */
#include "image/RomImage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelt {
namespace {

// Fetch rounds every uncached read out to whole pages of this size.
constexpr std::int64_t kPage = 4096;
// Bytes between two queued writes that may be rewritten with what this very
// action read, so that scattered small writes become one pwrite.
constexpr std::int64_t kMaxBridge = 64;

// A negative offset means that no offset applies and gives an empty suffix; 496 gives " at offset
// 0x1F0".
std::string Describe(std::int64_t offset) {
    if (offset < 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, " at offset 0x%llX", static_cast<unsigned long long>(offset));
    return buf;
}

}  // namespace

ImageError::ImageError(std::string file, std::int64_t offset, std::string what)
    : std::runtime_error("\"" + file + "\"" + Describe(offset) + ": " + what),
      file_(std::move(file)),
      offset_(offset),
      failure_(std::move(what)) {}

RomImage::RomImage(std::string path) : path_(std::move(path)) {
    // O_NONBLOCK keeps a FIFO or device named like an image from hanging the
    // program; anything but a regular file is refused right after.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // writable_ is set only when this read-write open succeeds.
    fd_ = ::open(path_.c_str(), O_RDWR | flags);
    // Each attempt is counted, including a failed one.
    ++counts_.opens;
    if (fd_ >= 0) {
        writable_ = true;
    } else if (errno == EACCES || errno == EROFS || errno == EPERM) {
        // A read-only image can still be looked at; writing is refused later.
        fd_ = ::open(path_.c_str(), O_RDONLY | flags);
        ++counts_.opens;
    }
    // errno comes from the last open attempted.
    if (fd_ < 0) Fail(-1, std::string("cannot open the file: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // errno is saved before close, which could overwrite it.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        Fail(-1, std::string("cannot read the file's size: ") + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        Fail(-1, "not a regular file");
    }
    // The size is fixed here: every later range check uses it, so the file growing afterwards is
    // not seen.
    size_ = st.st_size;
}

RomImage::~RomImage() {
    if (fd_ >= 0) ::close(fd_);  // an unfinished action writes nothing
}

void RomImage::Fail(std::int64_t offset, const std::string& what) const {
    throw ImageError(path_, offset, what);
}

void RomImage::CheckRange(std::int64_t offset, std::int64_t length, const char* verb) const {
    if (fd_ < 0) Fail(offset, "the file is already closed");
    // Comparing length with size_ - offset avoids overflowing offset + length: with size 100,
    // offset 98 and length 3 fails because 3 > 2.
    if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
        Fail(offset, std::string("cannot ") + verb + " " + std::to_string(length) +
                         " byte(s): the file is only " + std::to_string(size_) + " bytes long");
}

// Succeeds only when a single extent covers [from, to). A range split across two cached extents
// returns false.
bool RomImage::AppendCached(std::int64_t from, std::int64_t to, std::vector<std::uint8_t>& out) const {
    for (const Extent& e : extents_) {
        if (from >= e.offset && to <= e.offset + static_cast<std::int64_t>(e.bytes.size())) {
            out.insert(out.end(), e.bytes.begin() + (from - e.offset), e.bytes.begin() + (to - e.offset));
            return true;
        }
    }
    return false;
}

const RomImage::Extent& RomImage::Fetch(std::int64_t offset, std::int64_t length) {
    for (const Extent& e : extents_)
        if (offset >= e.offset && offset + length <= e.offset + static_cast<std::int64_t>(e.bytes.size()))
            return e;
    // The read is widened to whole pages: offset 5000 and length 10 read 4096..8192, capped at
    // size_.
    const std::int64_t begin = offset / kPage * kPage;
    const std::int64_t end = std::min(size_, (offset + length + kPage - 1) / kPage * kPage);
    Extent e{begin, std::vector<std::uint8_t>(static_cast<std::size_t>(end - begin))};
    std::int64_t done = 0;
    while (done < end - begin) {
        const ssize_t n = ::pread(fd_, e.bytes.data() + done, static_cast<std::size_t>(end - begin - done),
                                  static_cast<off_t>(begin + done));
        ++counts_.reads;
        // An interrupted pread is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(begin + done, std::string("read failed: ") + std::strerror(errno));
        // A return of 0 means the file ended before the size recorded at open.
        if (n == 0) Fail(begin + done, "read failed: the file is shorter than it was when opened");
        done += n;
    }
    extents_.push_back(std::move(e));
    // The returned reference points into extents_, and the next push_back may move the extents, so
    // callers use it before fetching again.
    return extents_.back();
}

std::vector<std::uint8_t> RomImage::ReadRecord(std::int64_t offset, std::int64_t length) {
    CheckRange(offset, length, "read");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    // A zero-length read returns before Fetch, so offset == size_ is valid here.
    if (length == 0) return out;
    const Extent& e = Fetch(offset, length);
    std::copy_n(e.bytes.begin() + (offset - e.offset), length, out.begin());
    // This action's own queued writes are what the file will hold.
    for (const PendingByte& p : pending_)
        if (p.offset >= offset && p.offset < offset + length) out[static_cast<std::size_t>(p.offset - offset)] = p.value;
    return out;
}

std::uint8_t RomImage::ReadByte(std::int64_t offset) { return ReadRecord(offset, 1)[0]; }

int RomImage::ReadWord(std::int64_t offset) {
    const auto b = ReadRecord(offset, 2);
    // Little-endian: the bytes 34 12 give 0x1234.
    return b[0] | (b[1] << 8);
}

void RomImage::WriteRecord(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    // The whole record is checked before any byte of it is queued.
    CheckRange(offset, static_cast<std::int64_t>(bytes.size()), "write");
    if (!writable_) Fail(offset, "cannot write: the file is read-only");
    // Each byte becomes one queued entry, in call order.
    for (std::size_t i = 0; i < bytes.size(); ++i) pending_.push_back({offset + static_cast<std::int64_t>(i), bytes[i]});
}

void RomImage::WriteByte(std::int64_t offset, std::uint8_t value) {
    const std::uint8_t b[1] = {value};
    WriteRecord(offset, b);
}

void RomImage::WriteWord(std::int64_t offset, std::int64_t value) {
    // Low byte first, and bits above 16 are dropped: 0x1234 is queued as 34 12.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
    WriteRecord(offset, b);
}

void RomImage::Close() {
    // Calling Close again after a close does nothing.
    if (fd_ < 0) return;
    // Group the queued bytes into runs; bridge small gaps with bytes this
    // action has already read, so a record written field by field is one call.
    std::vector<std::uint8_t> run;
    std::int64_t runStart = -1;
    auto flush = [&] {
        std::int64_t done = 0;
        while (done < static_cast<std::int64_t>(run.size())) {
            const ssize_t n = ::pwrite(fd_, run.data() + done, run.size() - static_cast<std::size_t>(done),
                                       static_cast<off_t>(runStart + done));
            ++counts_.writes;
            if (n < 0 && errno == EINTR) continue;
            // A pwrite that writes nothing is reported as EIO. The descriptor is closed first, so
            // a later Close returns at once.
            if (n <= 0) {
                const int err = errno;
                ::close(fd_);
                fd_ = -1;
                Fail(runStart + done, std::string("write failed: ") + std::strerror(n < 0 ? err : EIO));
            }
            done += n;
        }
        run.clear();
    };
    auto byOffset = [](const PendingByte& a, const PendingByte& b) { return a.offset < b.offset; };
    // A stable sort keeps the call order among bytes at equal offsets, so the check below keeps
    // the one written last.
    if (!std::is_sorted(pending_.begin(), pending_.end(), byOffset))
        std::stable_sort(pending_.begin(), pending_.end(), byOffset);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (i + 1 < pending_.size() && pending_[i + 1].offset == pending_[i].offset) continue;  // written again later
        const auto [offset, value] = pending_[i];
        if (runStart >= 0) {
            const std::int64_t next = runStart + static_cast<std::int64_t>(run.size());
            // Suppose a run ends at 0x100 and the next byte is at 0x120: the 32-byte gap is filled
            // from the cache when one extent covers it, and otherwise the run is flushed.
            const bool joined = offset == next || (offset - next <= kMaxBridge && AppendCached(next, offset, run));
            if (!joined) flush();
        }
        if (run.empty()) runStart = offset;
        run.push_back(value);
    }
    if (!run.empty()) flush();
    pending_.clear();
    const int rc = ::close(fd_);
    ++counts_.closes;
    fd_ = -1;
    // An EINTR from close is not reported as a failure.
    if (rc != 0 && errno != EINTR) Fail(-1, std::string("closing the file failed: ") + std::strerror(errno));
}

}  // namespace kelt

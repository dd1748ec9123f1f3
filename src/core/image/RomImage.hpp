#pragma once
// One user action's access to the image file. Construct it (OpenImage), read
// and queue writes, then Close() (CloseImage) before the action returns.
//
// Reads come from a few page-sized preads kept for this action only; queued
// writes are checked against the file size when they are made and go to the
// file together at Close(), grouped into as few pwrites as possible. If the
// action throws before Close(), the destructor drops the queued writes, so a
// failed action leaves the file as it was. Nothing outlives the object.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/ImageError.hpp"

namespace kelt {

struct IoCounts {
    int opens = 0, reads = 0, writes = 0, closes = 0;
};

class RomImage {
public:
    explicit RomImage(std::string path);
    ~RomImage();
    RomImage(const RomImage&) = delete;
    RomImage& operator=(const RomImage&) = delete;

    std::int64_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

    std::uint8_t ReadByte(std::int64_t offset);
    int ReadWord(std::int64_t offset);  // 0..65535, low byte first
    std::vector<std::uint8_t> ReadRecord(std::int64_t offset, std::int64_t length);

    void WriteByte(std::int64_t offset, std::uint8_t value);
    void WriteWord(std::int64_t offset, std::int64_t value);  // lowest 16 bits
    void WriteRecord(std::int64_t offset, std::span<const std::uint8_t> bytes);

    // Applies every queued write and closes the file; throws ImageError on
    // any failure. Safe to call once; later calls do nothing.
    void Close();

    // System calls made on the file so far (for the benchmarks).
    const IoCounts& Counts() const { return counts_; }

private:
    struct Extent {
        std::int64_t offset;
        std::vector<std::uint8_t> bytes;
    };

    void CheckRange(std::int64_t offset, std::int64_t length, const char* verb) const;
    const Extent& Fetch(std::int64_t offset, std::int64_t length);
    // Appends the bytes [from, to) as this action read them, if one read
    // covered them all.
    bool AppendCached(std::int64_t from, std::int64_t to, std::vector<std::uint8_t>& out) const;
    [[noreturn]] void Fail(std::int64_t offset, const std::string& what) const;

    std::string path_;
    int fd_ = -1;
    bool writable_ = false;
    std::int64_t size_ = 0;
    std::vector<Extent> extents_;
    struct PendingByte {
        std::int64_t offset;
        std::uint8_t value;
    };
    std::vector<PendingByte> pending_;  // in the order written; the last write of a byte wins
    IoCounts counts_;
};

// Runs one action on the image: open, action(image), close. The result of the
// action is returned; an ImageError from any step propagates after the file
// has been closed without writing.
template <typename Action>
auto WithImage(const std::string& path, Action&& action) {
    RomImage image(path);
    if constexpr (std::is_void_v<decltype(action(image))>) {
        action(image);
        image.Close();
    } else {
        auto result = action(image);
        image.Close();
        return result;
    }
}

}  // namespace kelt

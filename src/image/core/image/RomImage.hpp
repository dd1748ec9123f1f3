#pragma once
// One user action's access to the image file. Construct it (OpenImage), read
// and queue writes, then Close() (CloseImage) before the action returns.
//
// Reads come from a few page-sized reads kept for this action only; queued
// writes are checked against the file size when they are made and go to the
// file together at Close(), all or none: the original bytes go to a rollback
// journal first (Journal.hpp), the image is synced before Close() returns,
// and any failure puts the original bytes back before the error is thrown.
// The image's lock is held from the open to the close (ImageLock.hpp):
// shared while the action reads, exclusive from just before its writes; the
// bytes a write replaces are read again under the exclusive lock, and a file
// another program changed or replaced meanwhile is not written.
// If the action throws before Close(), the destructor drops the queued
// writes. Nothing outlives the object but the stamp it leaves in the
// ImageFile.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/image/HistoryFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/ImageFile.hpp"
#include "core/image/Journal.hpp"

namespace kelt {

struct IoCounts {
    int opens = 0, reads = 0, writes = 0, syncs = 0, closes = 0;
};

class RomImage {
public:
    explicit RomImage(ImageFile& file);
    // The file at path, taken as it is (no header shift).
    explicit RomImage(std::string path);
    ~RomImage();
    RomImage(const RomImage&) = delete;
    RomImage& operator=(const RomImage&) = delete;

    // One past the last offset that can be read, in the program's offsets.
    std::int64_t Size() const { return size_ + shift_; }
    // The first offset that can be read: 0, or 512 in an image without a
    // copier header.
    std::int64_t FirstOffset() const { return shift_; }
    std::int64_t FileSize() const { return size_; }
    const std::string& Path() const { return file_->Path(); }
    // How many changes by other programs the file has seen so far, this
    // opening's included (ImageFile::OutsideChanges).
    std::uint64_t OutsideChanges() const { return file_->OutsideChanges(); }

    std::uint8_t ReadByte(std::int64_t offset);
    int ReadWord(std::int64_t offset);  // 0..65535, low byte first
    std::vector<std::uint8_t> ReadRecord(std::int64_t offset, std::int64_t length);

    void WriteByte(std::int64_t offset, std::uint8_t value);
    void WriteWord(std::int64_t offset, std::int64_t value);  // lowest 16 bits
    void WriteRecord(std::int64_t offset, std::span<const std::uint8_t> bytes);
    // Gives the file another size at Close(), `size` in the program's
    // offsets (as Size()): from then on writes and reads may reach the new
    // end, and past the old end a read gives what this action wrote there.
    // Bytes a grown image gains and no write fills are zero. The new size
    // goes through the journal with the writes, all or none, and is part of
    // the step. Size() and FileSize() keep the size the file has until
    // Close().
    void Resize(std::int64_t size);
    // The size Close() leaves, in the program's offsets.
    std::int64_t NewSize() const { return newSize_ + shift_; }

    // The name, in the game's terms, of the step Close() records when this
    // action changes bytes (History.hpp). Can be set at any time before
    // Close(); the last name set wins.
    void NameStep(std::string name) { stepName_ = std::move(name); }
    const std::string& StepName() const { return stepName_; }
    // For undo and redo (History.cpp): Close() records these moves of the
    // history's position instead of a new step, and writes nothing when the
    // history no longer ends where `seen` says (another action recorded
    // meanwhile).
    void RecordMoves(std::vector<HistoryMove> moves, const HistoryEnd& seen);
    // The step Close() recorded in the image's history, if it recorded one.
    const std::optional<Step>& RecordedStep() const { return recorded_; }

    // Applies every queued write and closes the file; throws ImageError on
    // any failure, with the image as it was. Safe to call once; later calls
    // do nothing.
    void Close();

    // System calls made on the image so far (for the benchmarks).
    const IoCounts& Counts() const { return counts_; }

private:
    struct Extent {
        std::int64_t offset;
        std::vector<std::uint8_t> bytes;  // as the file holds them
        std::vector<std::uint8_t> now;    // with this action's queued writes; empty when none
    };
    // One queued write: a patch's whole new megabyte is one of these, not
    // a million.
    struct PendingWrite {
        std::int64_t offset;
        std::vector<std::uint8_t> bytes;
    };

    void Open();
    // Offsets here and below are file offsets.
    std::int64_t ToFile(std::int64_t offset, std::int64_t length, const char* verb) const;
    const Extent& Fetch(std::int64_t offset, std::int64_t length);
    // Appends the bytes [from, to) as this action read them, if one read
    // covered them all.
    bool AppendCached(std::int64_t from, std::int64_t to, std::vector<std::uint8_t>& out) const;
    std::vector<ByteSpan> QueuedRuns();
    std::vector<ByteSpan> OriginalsOf(const std::vector<ByteSpan>& runs);
    void KeepRestorePoint();
    // Opens the history and makes the records this action appends; none
    // when the image keeps no history.
    std::vector<std::uint8_t> PlanHistory(const std::vector<ByteSpan>& runs, const std::vector<ByteSpan>& originals,
                                          const std::vector<ByteSpan>& gained = {},
                                          const std::vector<std::uint8_t>& cut = {});
    void SplitAtEnds(std::vector<ByteSpan>& runs, std::vector<ByteSpan>& gained) const;
    int PutBack(const std::vector<ByteSpan>& originals, std::int64_t& failedAt);
    void CloseMovesOnly();
    int WriteSpans(const std::vector<ByteSpan>& spans, std::int64_t& failedAt);
    [[noreturn]] void RollBack(const std::vector<ByteSpan>& originals, std::int64_t offset, const std::string& what);
    void ReleaseHandle();
    // 0 when the path still names the file this action opened, 1 when it
    // names another or none, or a negative error.
    int StillTheFile();
    void CheckStillTheFile(const std::string& outcome);
    [[noreturn]] void Fail(std::int64_t offset, const std::string& what);

    ImageFile own_;
    ImageFile* file_;
    FileSystem& fs_;
    FileSystem::Handle h_ = -1;
    bool writable_ = false;
    std::int64_t shift_ = 0;
    std::int64_t size_ = 0;
    std::int64_t newSize_ = 0;  // in the file's offsets; size_ unless Resize()
    FileInfo opened_;
    std::vector<Extent> extents_;
    std::vector<PendingWrite> pending_;  // in the order written; the last write of a byte wins
    IoCounts counts_;
    std::string stepName_;
    std::vector<HistoryMove> moves_;
    HistoryEnd movesSeen_;
    std::unique_ptr<HistoryWriter> history_;
    std::optional<Step> recorded_, planned_;
};

// Runs one action on the image: open, action(image), close. The result of the
// action is returned; an ImageError from any step propagates after the file
// has been closed without writing.
template <typename Image, typename Action>
auto WithImage(Image&& where, Action&& action) {
    RomImage image(where);
    if constexpr (std::is_void_v<decltype(action(image))>) {
        action(image);
        image.Close();
    } else {
        auto result = action(image);
        image.Close();
        return result;
    }
}

// Looks at the file (open, size and times, close) and returns its count of
// changes by other programs, for a window about to write what it read
// earlier.
std::uint64_t OutsideChangesNow(ImageFile& file);

}  // namespace kelt

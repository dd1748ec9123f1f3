#pragma once
// The image chosen for this run, and what the program knows of it between
// actions: where it is, whether it carries a copier header, and how the file
// looked after the program's own last read or write.
//
// Every offset in the program counts a 512-byte copier header, as the
// headered image has it. An image without one holds the same bytes 512
// places earlier; RomImage makes that shift, so no table and no window knows
// which kind of file it works on.
#include <cstdint>
#include <string>

#include "core/image/FileSystem.hpp"

namespace kelt {

inline constexpr int kCopierHeaderSize = 512;

// Device, inode, size, and the modification and change times.
bool SameFile(const FileInfo& a, const FileInfo& b);
// The game is 3 MiB; hacks expand it up to the 8 MiB a LoROM map can reach.
inline constexpr std::int64_t kSmallestRom = 3 << 20;
inline constexpr std::int64_t kLargestRom = 8 << 20;

// The copier header size a file of this size has (512 or 0), or -1 when the
// size fits neither kind. Banks of the cartridge are 32 KiB: a dump is a
// whole number of them, behind a copier header or not.
int CopierHeaderSizeFor(std::int64_t size);

class ImageFile {
public:
    ImageFile() = default;
    // A file taken as it is: offsets as written, no header check.
    explicit ImageFile(std::string path, FileSystem& fs = SystemFiles()) : path_(std::move(path)), fs_(&fs) {}

    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    FileSystem& Files() const { return *fs_; }

    // Bytes of copier header in the file: 512 or 0.
    int HeaderSize() const { return headerSize_; }
    // Set once, when the image is chosen; from then on the file must keep
    // that kind.
    void SetHeaderSize(int bytes) {
        headerSize_ = bytes;
        headerChosen_ = true;
    }
    bool HeaderChosen() const { return headerChosen_; }
    // What to subtract from an offset in the program to get the file offset.
    std::int64_t Shift() const { return kCopierHeaderSize - headerSize_; }

    // The file as the program last left it, to tell another program's change.
    bool HasStamp() const { return hasStamp_; }
    const FileInfo& Stamp() const { return stamp_; }
    void SetStamp(const FileInfo& info) {
        stamp_ = info;
        hasStamp_ = true;
    }
    // How the file is now, seen at the start of an action: a file that
    // differs from the stamp was changed by another program, and the count
    // of such changes goes up. A window that shows values read from the
    // file keeps the count as of that read: when it has moved on by the time
    // the window writes, what the window shows is no longer the file.
    void NoteSeen(const FileInfo& now) {
        if (hasStamp_ && !SameFile(stamp_, now)) ++outsideChanges_;
        SetStamp(now);
    }
    std::uint64_t OutsideChanges() const { return outsideChanges_; }

    // Restore points are kept for an image chosen by the user, before the
    // first write of each run (RestorePoint.hpp).
    bool KeepsRestorePoints() const { return keepsRestorePoints_; }
    void KeepRestorePoints() { keepsRestorePoints_ = true; }
    bool RestorePointDone() const { return restorePointDone_; }
    // The steps of actions on an image chosen by the user outlive the run
    // in its history (History.hpp); a test or tool image keeps none unless
    // asked.
    bool KeepsHistory() const { return keepsHistory_; }
    void KeepHistory() { keepsHistory_ = true; }
    void SetRestorePointDone() { restorePointDone_ = true; }

private:
    std::string path_;
    FileSystem* fs_ = &SystemFiles();
    int headerSize_ = kCopierHeaderSize;
    bool headerChosen_ = false;
    FileInfo stamp_;
    bool hasStamp_ = false;
    std::uint64_t outsideChanges_ = 0;
    bool keepsRestorePoints_ = false;
    bool restorePointDone_ = false;
    bool keepsHistory_ = false;
};

}  // namespace kelt

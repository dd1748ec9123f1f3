#pragma once
// The few file calls the image layer makes, behind one seam: the real file
// system in the program, and in the tests a wrapper that fails or stops at
// any chosen call, so that every path through a failure can be walked.
//
// Results follow the POSIX convention on every system: a call returns 0 (or
// a byte count) on success and a negative error number (-EIO, -ENOSPC, ...)
// on failure; ErrorText() turns that number into words.
//
// There is one implementation for each kind of system, and CMake builds the
// one that fits: FileSystemPosix.cpp, or FileSystemWin32.cpp for Windows.
// The rest of the program never asks which.
//
// On Windows, paths are UTF-8 in the program and UTF-16 for the system, and
// a Windows error that callers test for is given as the errno value that
// means the same (ERROR_FILE_NOT_FOUND as -ENOENT, ERROR_FILE_EXISTS as
// -EEXIST, ERROR_ACCESS_DENIED as -EACCES, ERROR_DISK_FULL as -ENOSPC, a
// file held by another program without sharing as -EBUSY, ...). The Windows
// error itself is kept for the calling thread, so that ErrorText() of that
// number gives the system's own words for what happened, not the C
// library's. Any other Windows error comes back as
// -(kWindowsErrorBase + its code), which carries the code in the number.
#include <cstdint>
#include <string>
#include <vector>

namespace kelt {

struct FileInfo {
    bool regular = false;
    bool folder = false;
    bool link = false;  // only from StatPath without following links
    std::int64_t size = 0;
    std::uint64_t device = 0, inode = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    // Whether the user running KELT owns it. Windows: always true (owners
    // are not checked there).
    bool ownedByUser = true;
    // POSIX permission bits (0644, ...); Windows gives 0644, or 0444 for a
    // read-only file.
    unsigned permissions = 0644;
    bool WritableByOthers() const { return (permissions & 022) != 0; }
};

class FileSystem {
public:
    enum class Mode {
        ReadWrite,  // an existing file, never created
        ReadOnly,
        CreateNew,      // a new file for writing; fails with -EEXIST if the name is taken (a link too)
        ReadOnlyFile,   // as ReadOnly, but a link at the name is refused (-ELOOP), never followed
        ReadWriteFile,  // as ReadWrite, but a link at the name is refused (-ELOOP), never followed
    };
    enum class Lock { None, Shared, Exclusive };
    using Handle = std::intptr_t;

    virtual ~FileSystem() = default;

    // A handle (>= 0) or a negative error number. FIFOs and devices never
    // block the open. Other programs may go on reading, writing, renaming
    // and deleting a file while it is open here (on Windows: every share
    // mode is granted).
    // A created file gets `permissions` (less the user's mask) from its first
    // moment, never wider ones changed later.
    virtual Handle Open(const std::string& path, Mode mode, unsigned permissions = 0644) = 0;
    virtual int Stat(Handle h, FileInfo& info) = 0;
    // The file or folder a path names now; with followLink false, a link is
    // described itself (info.link).
    virtual int StatPath(const std::string& path, FileInfo& info, bool followLink) = 0;
    // One try at the lock of this open file (shared, exclusive, or none to
    // release it), changing a lock it holds already; -EAGAIN while another
    // opening of the file, in this process or another, holds one that
    // conflicts. The lock belongs to the opening, not the process: closing
    // another handle of the same file keeps it, closing this one drops it.
    // (Linux: open-file-description locks; Windows: LockFileEx.)
    virtual int TryLock(Handle h, Lock kind) = 0;
    virtual std::int64_t ReadAt(Handle h, void* buffer, std::size_t length, std::int64_t offset) = 0;
    virtual std::int64_t WriteAt(Handle h, const void* buffer, std::size_t length, std::int64_t offset) = 0;
    // dataOnly: the file's bytes and size, not its times.
    virtual int Sync(Handle h, bool dataOnly) = 0;
    // Cuts the file (open for writing) to `size` bytes.
    virtual int Truncate(Handle h, std::int64_t size) = 0;
    virtual int Close(Handle h) = 0;

    virtual int Remove(const std::string& path) = 0;
    // Replaces `to` if it exists.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's list of names durable (a new, renamed or removed name).
    // On Windows a file system that cannot flush a folder (FAT, some network
    // shares) refuses the flush; there a rename made with write-through (as
    // Rename does) is already on the disk, so the refusal counts as done.
    virtual int SyncFolder(const std::string& folder) = 0;
    virtual int MakeFolder(const std::string& folder) = 0;  // -EEXIST when it is there
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;

    virtual std::string ErrorText(int negativeError) const;
};

// The machine's own file system.
FileSystem& SystemFiles();

// A write to a pipe whose reader has gone fails with an error (EPIPE) that
// the program reports, instead of ending the program without a word.
// Nothing to do on Windows, where it always is so.
void ReportBrokenPipes();

// Windows errors without an errno value of their own: see above.
inline constexpr int kWindowsErrorBase = 1 << 20;

// Reads or writes all `length` bytes, going on after a short transfer;
// 0, or the negative error of the call that failed. A read that meets the
// end of the file gives -ENODATA; a write that makes no progress, -EIO.
int ReadFully(FileSystem& fs, FileSystem::Handle h, void* buffer, std::size_t length, std::int64_t offset);
int WriteFully(FileSystem& fs, FileSystem::Handle h, const void* buffer, std::size_t length, std::int64_t offset);

// The folder a path lies in ("." for a bare name), and its last part. On
// Windows both '\\' and '/' separate parts, and a drive ("C:") is a folder.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace kelt

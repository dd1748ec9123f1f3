// The file layer on Windows: the same calls as on POSIX, made through the
// Win32 API with UTF-16 paths, and answered in the same convention (see
// FileSystem.hpp for how Windows errors become numbers).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/image/FileSystem.hpp"

namespace kelt {
namespace {

// The Windows error behind the last failure on this thread, and the number
// it was given, so that ErrorText() can tell the system's own words.
struct LastFailure {
    int number = 0;
    DWORD code = 0;
};
thread_local LastFailure lastFailure;

int ErrnoFor(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        // Another program holds the file and shares it with nobody: not a
        // matter of permissions, so the caller does not fall back to
        // reading only, and the message says who is in the way.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
            return EIO;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NO_UNICODE_TRANSLATION:
            return EILSEQ;
        default:
            return 0;
    }
}

// The negative number a Windows error is reported as.
int Failed(DWORD code) {
    const int e = ErrnoFor(code);
    const int number = e != 0 ? -e : -(kWindowsErrorBase + static_cast<int>(code & 0xFFFF));
    lastFailure = {number, code};
    return number;
}

int LastError() { return Failed(GetLastError()); }

// A failure the layer finds itself, with no Windows error behind it.
int Refused(int negativeErrno) {
    lastFailure = {};
    return negativeErrno;
}

bool Utf16(const std::string& utf8, std::wstring& wide) {
    wide.clear();
    if (utf8.empty()) return true;
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                               n) == n;
}

std::string Utf8(const wchar_t* wide, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

// The path for the system, or false with the failure recorded: a name that
// is not UTF-8 cannot be a name the user chose.
bool SystemPath(const std::string& path, std::wstring& wide) {
    if (Utf16(path, wide)) return true;
    Failed(ERROR_NO_UNICODE_TRANSLATION);
    return false;
}

HANDLE AsWin(FileSystem::Handle h) { return reinterpret_cast<HANDLE>(h); }

// Windows counts file times in 100 ns steps from 1601; the program, like
// POSIX, in nanoseconds from 1970.
std::int64_t Nanoseconds(std::int64_t fileTime) { return (fileTime - 116444736000000000LL) * 100; }

std::int64_t Joined(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return ov;
}

// One ReadFile or WriteFile moves at most a DWORD of bytes; the callers go
// on after a short transfer.
DWORD Chunk(std::size_t length) { return static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30)); }

// Flushing a folder is not offered by every file system: FAT and many
// network shares refuse it with one of these.
bool CannotFlushFolders(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED ||
           code == ERROR_INVALID_PARAMETER;
}

class Win32Files final : public FileSystem {
public:
    // Permissions are the folder's on Windows: a new file inherits its
    // folder's access list, so `permissions` has nothing to add.
    Handle Open(const std::string& path, Mode mode, unsigned /*permissions*/ = 0644) override {
        std::wstring wide;
        if (!SystemPath(path, wide)) return lastFailure.number;
        DWORD access = 0, disposition = 0;
        switch (mode) {
            case Mode::ReadWrite:
            case Mode::ReadWriteFile:
                access = GENERIC_READ | GENERIC_WRITE;
                disposition = OPEN_EXISTING;
                break;
            case Mode::ReadOnly:
            case Mode::ReadOnlyFile:
                access = GENERIC_READ;
                disposition = OPEN_EXISTING;
                break;
            case Mode::CreateNew:
                access = GENERIC_WRITE;
                disposition = CREATE_NEW;
                break;
        }
        // Every share mode: an emulator, a hex editor or a backup program may
        // hold the image while KELT works on it, and KELT must lock out none
        // of them.
        // ReadOnlyFile and ReadWriteFile open a link (a symbolic link or
        // junction) as itself, and refuse it below.
        const bool noLink = mode == Mode::ReadOnlyFile || mode == Mode::ReadWriteFile;
        const DWORD flags =
            FILE_ATTRIBUTE_NORMAL | (noLink || mode == Mode::CreateNew ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
        const HANDLE h = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, disposition, flags, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            // A folder cannot be opened as a file, and Windows says only
            // "access denied"; a read-only retry would fail the same way.
            if (code == ERROR_ACCESS_DENIED && mode != Mode::CreateNew) {
                const DWORD attributes = GetFileAttributesW(wide.c_str());
                if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    return Refused(-EISDIR);
            }
            return Failed(code);
        }
        if (noLink) {
            BY_HANDLE_FILE_INFORMATION about{};
            if (GetFileInformationByHandle(h, &about) && (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                CloseHandle(h);
                return Refused(-ELOOP);
            }
        }
        return reinterpret_cast<Handle>(h);
    }

    int StatPath(const std::string& path, FileInfo& info, bool followLink) override {
        info = FileInfo{};
        std::wstring wide;
        if (!SystemPath(path, wide)) return lastFailure.number;
        // No access asked: a file held by another program still tells its
        // identity. Backup semantics open a folder too.
        const HANDLE h =
            CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
        if (h == INVALID_HANDLE_VALUE) return LastError();
        BY_HANDLE_FILE_INFORMATION about{};
        const bool got = GetFileInformationByHandle(h, &about);
        const int rc = got ? 0 : LastError();
        CloseHandle(h);
        if (!got) return rc;
        Fill(about, info);
        info.link = !followLink && (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (info.link) info.regular = info.folder = false;
        return 0;
    }

    // One byte far past any image's end, as the lock's place: a range lock
    // on Windows keeps every other handle from the bytes it covers, and
    // other programs must go on reading the image. Windows cannot change a
    // held lock's kind, so the old one is let go first; the image layer
    // reads again whatever it planned from once the new one is held.
    int TryLock(Handle h, Lock kind) override {
        constexpr DWORD kLockHigh = 0x40000000;
        OVERLAPPED at{};
        at.OffsetHigh = kLockHigh;
        UnlockFileEx(AsWin(h), 0, 1, 0, &at);  // ERROR_NOT_LOCKED when none is held: nothing to undo
        if (kind == Lock::None) return 0;
        at = OVERLAPPED{};
        at.OffsetHigh = kLockHigh;
        const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == Lock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
        if (LockFileEx(AsWin(h), flags, 0, 1, 0, &at)) return 0;
        const DWORD code = GetLastError();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return Refused(-EAGAIN);
        return Failed(code);
    }

    static void Fill(const BY_HANDLE_FILE_INFORMATION& about, FileInfo& info) {
        info.folder = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        info.regular = !info.folder;
        info.size = Joined(about.nFileSizeHigh, about.nFileSizeLow);
        info.device = about.dwVolumeSerialNumber;
        info.inode = static_cast<std::uint64_t>(Joined(about.nFileIndexHigh, about.nFileIndexLow));
        // Owners are not checked on Windows (FileInfo::ownedByUser).
        info.permissions = (about.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
    }

    int Stat(Handle h, FileInfo& info) override {
        info = FileInfo{};
        // A console, a pipe or the NUL device is no file to edit, and has no
        // size or identity to ask for.
        const DWORD type = GetFileType(AsWin(h));
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return LastError();
        if (type != FILE_TYPE_DISK) return 0;
        BY_HANDLE_FILE_INFORMATION about{};
        if (!GetFileInformationByHandle(AsWin(h), &about)) return LastError();
        FILE_BASIC_INFO times{};
        if (!GetFileInformationByHandleEx(AsWin(h), FileBasicInfo, &times, sizeof times)) return LastError();
        Fill(about, info);
        info.modifiedNs = Nanoseconds(times.LastWriteTime.QuadPart);
        info.changedNs = Nanoseconds(times.ChangeTime.QuadPart);
        return 0;
    }

    std::int64_t ReadAt(Handle h, void* buffer, std::size_t length, std::int64_t offset) override {
        if (offset < 0) return Refused(-EINVAL);
        OVERLAPPED at = At(offset);
        DWORD done = 0;
        if (!ReadFile(AsWin(h), buffer, Chunk(length), &done, &at)) {
            // A read at or past the end, which POSIX answers with 0 bytes.
            if (GetLastError() == ERROR_HANDLE_EOF) return 0;
            return LastError();
        }
        return done;
    }

    std::int64_t WriteAt(Handle h, const void* buffer, std::size_t length, std::int64_t offset) override {
        if (offset < 0) return Refused(-EINVAL);
        OVERLAPPED at = At(offset);
        DWORD done = 0;
        if (!WriteFile(AsWin(h), buffer, Chunk(length), &done, &at)) return LastError();
        return done;
    }

    // Windows has no data-only flush that a program can rely on; the whole
    // flush is the stronger promise.
    int Sync(Handle h, bool /*dataOnly*/) override {
        if (!FlushFileBuffers(AsWin(h))) return LastError();
        SettleTimes(AsWin(h));
        return 0;
    }

    int Truncate(Handle h, std::int64_t size) override {
        if (size < 0) return Refused(-EINVAL);
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = size;
        return SetFileInformationByHandle(AsWin(h), FileEndOfFileInfo, &end, sizeof end) ? 0 : LastError();
    }

    int Close(Handle h) override { return CloseHandle(AsWin(h)) ? 0 : LastError(); }

    int Remove(const std::string& path) override {
        std::wstring wide;
        if (!SystemPath(path, wide)) return lastFailure.number;
        return DeleteFileW(wide.c_str()) ? 0 : LastError();
    }

    int Rename(const std::string& from, const std::string& to) override {
        std::wstring a, b;
        if (!SystemPath(from, a) || !SystemPath(to, b)) return lastFailure.number;
        // Write-through: the call returns once the new name is on the disk,
        // which is what SyncFolder would otherwise have to make sure of.
        return MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : LastError();
    }

    int SyncFolder(const std::string& folder) override {
        std::wstring wide;
        if (!SystemPath(folder, wide)) return lastFailure.number;
        // A folder opens only with backup semantics, and flushes only when
        // opened for writing.
        const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            return CannotFlushFolders(code) && FolderExists(wide) ? 0 : Failed(code);
        }
        int rc = 0;
        if (!FlushFileBuffers(h)) {
            const DWORD code = GetLastError();
            if (!CannotFlushFolders(code)) rc = Failed(code);
        }
        CloseHandle(h);
        return rc;
    }

    int MakeFolder(const std::string& folder) override {
        std::wstring wide;
        if (!SystemPath(folder, wide)) return lastFailure.number;
        return CreateDirectoryW(wide.c_str(), nullptr) ? 0 : LastError();
    }

    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        std::wstring wide;
        if (!SystemPath(folder, wide)) return lastFailure.number;
        if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/' && wide.back() != L':') wide += L'\\';
        wide += L'*';
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        names.clear();
        if (search == INVALID_HANDLE_VALUE) {
            // Only a drive's root can hold nothing at all, not even "." and "..".
            return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
        }
        do {
            const std::string name = Utf8(found.cFileName, wcslen(found.cFileName));
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(search, &found));
        const DWORD code = GetLastError();
        FindClose(search);
        return code == ERROR_NO_MORE_FILES ? 0 : Failed(code);
    }

private:
    // NTFS notes a write on the handle and sets the file's write and change
    // times when the handle is closed, after the caller has looked at the
    // file as its action left it; the next action would then take its own
    // write for another program's. Times set through the handle are left as
    // they are at the close, so the synced file's times are set here, once
    // and for good. A file system that refuses only loses that precision.
    static void SettleTimes(HANDLE h) {
        FILE_BASIC_INFO times{};
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        times.LastWriteTime.QuadPart = Joined(now.dwHighDateTime, now.dwLowDateTime);
        times.ChangeTime = times.LastWriteTime;  // 0 in the other fields: left as they are
        SetFileInformationByHandle(h, FileBasicInfo, &times, sizeof times);
    }

    static bool FolderExists(const std::wstring& wide) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

std::string SystemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string s = n > 0 && text ? Utf8(text, n) : std::string{};
    if (text) LocalFree(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
    if (s.empty()) s = "Windows error";
    return s + " (Windows error " + std::to_string(code) + ")";
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the last part of a path begins: after the last separator, or after
// a drive ("C:NAME" is NAME in the current folder of drive C).
std::size_t LastPartAt(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string::npos) return slash + 1;
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

}  // namespace

std::string FileSystem::ErrorText(int negativeError) const {
    if (negativeError <= -kWindowsErrorBase) return SystemText(static_cast<DWORD>(-negativeError - kWindowsErrorBase));
    if (negativeError == lastFailure.number && lastFailure.code != 0) return SystemText(lastFailure.code);
    return std::strerror(-negativeError);
}

void ReportBrokenPipes() {}

FileSystem& SystemFiles() {
    static Win32Files files;  // stateless but for the last error of each thread
    return files;
}

std::string FolderOf(const std::string& path) {
    const std::size_t part = LastPartAt(path);
    if (part == 0) return ".";
    const bool drive = path.size() >= 2 && path[1] == ':';
    const std::size_t root = drive ? 2 : 0;
    if (!IsSeparator(path[part - 1])) return path.substr(0, part);  // "C:NAME": the drive
    // The separator that ends a root belongs to it: "C:\", "\".
    if (part - 1 == root) return path.substr(0, part);
    return path.substr(0, part - 1);
}

std::string NameOf(const std::string& path) { return path.substr(LastPartAt(path)); }

}  // namespace kelt

// The file layer on Linux and other POSIX systems.
#include "core/image/FileSystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace kelt {
namespace {

// For calls that give 0 or -1: any non-zero result becomes -errno, read right after the call.
int Result(int rc) { return rc == 0 ? 0 : -errno; }

// Calls interrupted by a signal are repeated; everything else is reported.
template <typename Call>
auto Retry(Call call) {
    for (;;) {
        const auto rc = call();
        // Only EINTR is retried. errno is looked at only after a failure, since a successful call
        // may leave an old value there.
        if (rc < 0 && errno == EINTR) continue;
        return rc;
    }
}

class PosixFiles final : public FileSystem {
public:
    Handle Open(const std::string& path, Mode mode, unsigned permissions = 0644) override {
        // O_NONBLOCK keeps a FIFO or device named like an image from hanging
        // the program; the caller refuses anything but a regular file.
        int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        switch (mode) {
            case Mode::ReadWrite:
                flags |= O_RDWR;
                break;
            case Mode::ReadOnly:
                flags |= O_RDONLY;
                break;
            case Mode::ReadOnlyFile:
                flags |= O_RDONLY | O_NOFOLLOW;
                break;
            case Mode::ReadWriteFile:
                flags |= O_RDWR | O_NOFOLLOW;
                break;
            case Mode::CreateNew:
                // O_EXCL with O_CREAT fails with EEXIST when the name exists, even as a link, and
                // never follows it.
                flags |= O_WRONLY | O_CREAT | O_EXCL;
                break;
        }
        // The mode applies only when the file is created, less the umask. The & 07777 keeps only
        // permission bits.
        const int fd = Retry([&] { return ::open(path.c_str(), flags, static_cast<mode_t>(permissions & 07777)); });
        return fd >= 0 ? fd : -errno;
    }

    int Stat(Handle h, FileInfo& info) override {
        struct stat st {};
        if (::fstat(static_cast<int>(h), &st) != 0) return -errno;
        Describe(st, info);
        return 0;
    }

    int StatPath(const std::string& path, FileInfo& info, bool followLink) override {
        struct stat st {};
        // lstat describes a link itself, so only this path can set info.link.
        const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
        if (rc != 0) return -errno;
        Describe(st, info);
        return 0;
    }

    int TryLock(Handle h, Lock kind) override {
        // Open-file-description locks: a lock that closing any other
        // descriptor of the file (a restore point's read, a library's) cannot
        // drop, as it would a classic POSIX lock. The whole file, advisory:
        // programs that do not ask are not stopped.
        struct flock fl {};
        // A zero l_len reaches past the current end of the file, so the lock also covers bytes
        // added later.
        fl.l_type = kind == Lock::Exclusive ? F_WRLCK : kind == Lock::Shared ? F_RDLCK : F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0;
        const int rc = Retry([&] { return ::fcntl(static_cast<int>(h), F_OFD_SETLK, &fl); });
        if (rc == 0) return 0;
        // A conflict may come back as EACCES or as EAGAIN, and both are given as -EAGAIN so that
        // callers test one value.
        return errno == EACCES ? -EAGAIN : -errno;
    }

    static void Describe(const struct stat& st, FileInfo& info) {
        info = FileInfo{};
        info.regular = S_ISREG(st.st_mode);
        info.folder = S_ISDIR(st.st_mode);
        info.link = S_ISLNK(st.st_mode);
        // Compared with the effective user id, the one whose permissions the process runs with.
        info.ownedByUser = st.st_uid == ::geteuid();
        info.permissions = static_cast<unsigned>(st.st_mode & 07777);
        info.size = st.st_size;
        info.device = st.st_dev;
        info.inode = st.st_ino;
        // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
        info.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        info.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    }

    std::int64_t ReadAt(Handle h, void* buffer, std::size_t length, std::int64_t offset) override {
        const ssize_t n =
            Retry([&] { return ::pread(static_cast<int>(h), buffer, length, static_cast<off_t>(offset)); });
        // A short count is returned as it is; ReadFully and WriteFully go on with the rest.
        return n >= 0 ? n : -errno;
    }

    std::int64_t WriteAt(Handle h, const void* buffer, std::size_t length, std::int64_t offset) override {
        const ssize_t n =
            Retry([&] { return ::pwrite(static_cast<int>(h), buffer, length, static_cast<off_t>(offset)); });
        return n >= 0 ? n : -errno;
    }

    int Sync(Handle h, bool dataOnly) override {
        const int fd = static_cast<int>(h);
        // fdatasync leaves out metadata, such as times, that is not needed to read the data back;
        // fsync flushes everything.
        return Result(Retry([&] { return dataOnly ? ::fdatasync(fd) : ::fsync(fd); }));
    }

    int Truncate(Handle h, std::int64_t size) override {
        return Result(Retry([&] { return ::ftruncate(static_cast<int>(h), static_cast<off_t>(size)); }));
    }

    // A close is never repeated: on Linux the descriptor is gone even when
    // close() reports EINTR.
    int Close(Handle h) override { return Result(::close(static_cast<int>(h))); }

    int Remove(const std::string& path) override { return Result(::unlink(path.c_str())); }

    int Rename(const std::string& from, const std::string& to) override {
        // rename replaces an existing `to` in one step within a file system.
        return Result(::rename(from.c_str(), to.c_str()));
    }

    int SyncFolder(const std::string& folder) override {
        const int fd = Retry([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0) return -errno;
        // fsync on the folder's descriptor makes its names durable. The descriptor is closed
        // whatever the result, and the fsync result is returned.
        const int rc = Result(Retry([&] { return ::fsync(fd); }));
        ::close(fd);
        return rc;
    }

    // 0755 less the umask. An existing name fails with -EEXIST.
    int MakeFolder(const std::string& folder) override { return Result(::mkdir(folder.c_str(), 0755)); }

    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        DIR* d = ::opendir(folder.c_str());
        if (!d) return -errno;
        // names is cleared only after the folder has opened, so a failed open leaves it as it was.
        names.clear();
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
        return 0;
    }
};

}  // namespace

// strerror of the positive number: -ENOENT gives the C library's text for ENOENT.
std::string FileSystem::ErrorText(int negativeError) const { return std::strerror(-negativeError); }

FileSystem& SystemFiles() {
    static PosixFiles files;  // stateless: every call goes straight to the system
    return files;
}

void ReportBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A bare name lies in the current folder. A slash at 0 gives "/", so "/img" yields "/" and not
    // "".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "a/b.smc" gives "b.smc"; a path ending in a slash gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kelt

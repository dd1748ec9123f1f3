/*
 * Puts new bytes at a path in one step. ReplaceFile first checks what is at the path, writes the
 * bytes into a newly created temporary file beside it, and renames that file over the path. Any
 * failure before the rename removes the temporary file and leaves the old file untouched. Every
 * error is raised through Fail.
 */
#include "core/image/SafeOutput.hpp"

#include <cerrno>
#include <random>
#include <stdexcept>

namespace kelt {
namespace {

// The message has the form "\"path\": what: reason"; ReplaceImage in WholeFile.cpp cuts it at the
// first "\": " to drop the path.
[[noreturn]] void Fail(const FileSystem& fs, const std::string& path, const std::string& what, int err) {
    throw std::runtime_error("\"" + path + "\": " + what + ": " + fs.ErrorText(err));
}

}  // namespace

void ReplaceFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes, const FileInfo* keep,
                 const std::string& keepName) {
    FileInfo there;
    const int seen = fs.StatPath(path, there, true);
    // -ENOENT only means there is no file yet, and the new file is then made with 0644.
    if (seen != 0 && seen != -ENOENT) Fail(fs, path, "cannot look at the file", seen);
    const bool exists = seen == 0;
    // Device and inode match for the file, a link to it and a hard link alike.
    if (exists && keep && there.device == keep->device && there.inode == keep->inode)
        throw std::runtime_error("\"" + path + "\": is " + keepName +
                                 " itself (or a link to it), which would be replaced; nothing was written");
    if (exists && there.folder) throw std::runtime_error("\"" + path + "\": is a folder; nothing was written");

    // A name no one can have made ready for us: a new file, and another
    // name when one is taken (by a link planted there, or anything else).
    const std::string folder = FolderOf(path);
    std::random_device random;
    std::string temp;
    FileSystem::Handle h = -EEXIST;
    // At most 16 names are tried. Any result other than -EEXIST ends the loop, so other errors
    // fail at once.
    for (int tries = 0; tries < 16 && h == -EEXIST; ++tries) {
        temp = folder + "/." + NameOf(path) + ".kelt-" + std::to_string(random() % 1000000000u) + ".tmp";
        h = fs.Open(temp, FileSystem::Mode::CreateNew, exists ? (there.permissions & 0666) : 0644);
    }
    if (h < 0) Fail(fs, path, "cannot create a temporary file beside it, so nothing was written", static_cast<int>(h));
    int err = WriteFully(fs, h, bytes.data(), bytes.size(), 0);
    // The sync comes before the rename, so the rename never exposes bytes that are not yet on
    // disk.
    if (err == 0) err = fs.Sync(h, false);
    const int closed = fs.Close(h);
    // The first error wins; a close error counts only when nothing failed before it.
    if (err == 0) err = closed;
    if (err == 0) err = fs.Rename(temp, path);
    if (err != 0) {
        fs.Remove(temp);
        Fail(fs, path, "cannot write the file; it was left as it was", err);
    }
    // By now the new file is in place, so this error reports a written file.
    if (const int e = fs.SyncFolder(folder); e != 0) Fail(fs, path, "written, but its folder cannot be synced", e);
}

}  // namespace kelt

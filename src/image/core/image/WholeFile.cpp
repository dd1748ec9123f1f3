#include "core/image/WholeFile.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "core/image/ImageError.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RestorePoint.hpp"

namespace kelt {

std::string WholeFileTempOf(const std::string& path) { return FolderOf(path) + "/." + NameOf(path) + ".kelt-tmp"; }

void WriteWholeFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temp = WholeFileTempOf(path);
    fs.Remove(temp);  // one a crash left half made
    const FileSystem::Handle h = fs.Open(temp, FileSystem::Mode::CreateNew);
    if (h < 0)
        throw ImageError(path, -1,
                         "cannot create the temporary file \"" + NameOf(temp) +
                             "\": " + fs.ErrorText(static_cast<int>(h)) + "; nothing was written");
    int err = WriteFully(fs, h, bytes.data(), bytes.size(), 0);
    if (err == 0) err = fs.Sync(h, false);
    const int closed = fs.Close(h);
    if (err == 0) err = closed;
    if (err == 0) err = fs.Rename(temp, path);
    if (err != 0) {
        fs.Remove(temp);
        throw ImageError(path, -1, "cannot write the file: " + fs.ErrorText(err) + "; it was left as it was");
    }
    if (const int e = fs.SyncFolder(FolderOf(path)); e != 0)
        throw ImageError(path, -1,
                         "the file was written, but making its new name durable failed: " + fs.ErrorText(e) +
                             "; a crash now could bring back the old file");
}

void ReplaceImage(ImageFile& file, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    FileSystem& fs = file.Files();
    const std::string& path = file.Path();
    const std::string journal = JournalPathOf(path);
    if (const FileSystem::Handle j = fs.Open(journal, FileSystem::Mode::ReadOnly); j != -ENOENT) {
        if (j < 0)
            throw ImageError(journal, -1,
                             "cannot tell whether an unfinished action's journal is there: " +
                                 fs.ErrorText(static_cast<int>(j)) + "; nothing was written");
        fs.Close(j);
        throw ImageError(journal, -1,
                         "the journal of an earlier action that could not be finished is still there; nothing was "
                         "written. Choose the image again: its earlier action's bytes are put back first");
    }
    // The file as it is now, against what the action read.
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnly);
    if (h < 0) throw ImageError(path, -1, "cannot open the file: " + fs.ErrorText(static_cast<int>(h)));
    FileInfo info;
    int err = fs.Stat(h, info);
    std::vector<std::uint8_t> now;
    if (err == 0 && info.regular && info.size == static_cast<std::int64_t>(before.size())) {
        now.resize(before.size());
        err = ReadFully(fs, h, now.data(), now.size(), 0);
    }
    fs.Close(h);
    if (err != 0 && err != -ENODATA) throw ImageError(path, -1, "cannot read the file: " + fs.ErrorText(err));
    if (!info.regular) throw ImageError(path, -1, "not a regular file");
    if (now.size() != before.size() || !std::equal(now.begin(), now.end(), before.begin()))
        throw ImageError(path, -1, "another program changed the file during the action; nothing was written");

    if (file.KeepsRestorePoints() && !file.RestorePointDone()) {
        MakeRestorePoint(fs, path, before, std::time(nullptr));
        file.SetRestorePointDone();
    }
    WriteWholeFile(fs, path, after);
    // The file as the program left it, so the next action does not take
    // this change for another program's.
    if (const FileSystem::Handle n = fs.Open(path, FileSystem::Mode::ReadOnly); n >= 0) {
        if (fs.Stat(n, info) == 0) file.SetStamp(info);
        fs.Close(n);
    }
}

}  // namespace kelt

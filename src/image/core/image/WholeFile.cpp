/*
 * Replaces the whole image file, which is the route for changes of the image's size. ReplaceImage
 * refuses, writing nothing, when the path is a symbolic link, when an unfinished journal remains,
 * or when the file's bytes no longer equal `before`, what the action read. Only then does it keep
 * a restore point and write `after` through ReplaceFile. It finishes by recording the new file's
 * stamp. Every error is an ImageError with offset -1.
 */
#include "core/image/WholeFile.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "core/image/ImageError.hpp"
#include "core/image/Journal.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/SafeOutput.hpp"

namespace kelt {

void ReplaceImage(ImageFile& file, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
    FileSystem& fs = file.Files();
    const std::string& path = file.Path();
    FileInfo named;
    if (const int e = fs.StatPath(path, named, false); e != 0)
        throw ImageError(path, -1, "cannot look at the file: " + fs.ErrorText(e) + "; nothing was written");
    // The rename would put a regular file where the link was and leave the linked file unchanged.
    if (named.link)
        throw ImageError(path, -1,
                         "is a symbolic link, and a change of the image's size replaces the file whole, which would "
                         "put a file of its own in the link's place; nothing was written. Choose the file the link "
                         "leads to and do the same again");
    const std::string journal = JournalPathOf(path);
    // Any result but -ENOENT refuses: either the journal exists, or whether it exists cannot be
    // told.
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
    // Only a regular file of before's length is read; otherwise `now` stays empty and the
    // comparison below decides.
    if (err == 0 && info.regular && info.size == static_cast<std::int64_t>(before.size())) {
        now.resize(before.size());
        err = ReadFully(fs, h, now.data(), now.size(), 0);
    }
    fs.Close(h);
    // -ENODATA is not reported here; the byte comparison below turns a short read into a refusal.
    if (err != 0 && err != -ENODATA) throw ImageError(path, -1, "cannot read the file: " + fs.ErrorText(err));
    if (!info.regular) throw ImageError(path, -1, "not a regular file");
    if (now.size() != before.size() || !std::equal(now.begin(), now.end(), before.begin()))
        throw ImageError(path, -1, "another program changed the file during the action; nothing was written");

    // At most one restore point is made per ImageFile, taken from `before`, which has just matched
    // the file.
    if (file.KeepsRestorePoints() && !file.RestorePointDone()) {
        MakeRestorePoint(fs, path, before, std::time(nullptr));
        file.SetRestorePointDone();
    }
    try {
        // A null `keep` turns off ReplaceFile's same-file refusal.
        ReplaceFile(fs, path, after, nullptr, {});
    } catch (const std::runtime_error& e) {
        // ReplaceFile names the file first; the error names it once.
        const std::string what = e.what();
        // For example, "\"/r/a.sfc\": cannot write the file; ..." becomes "cannot write the file;
        // ...".
        const auto colon = what.find("\": ");
        throw ImageError(path, -1, colon == std::string::npos ? what : what.substr(colon + 3));
    }
    // The file as the program left it, so the next action does not take
    // this change for another program's.
    if (const FileSystem::Handle n = fs.Open(path, FileSystem::Mode::ReadOnly); n >= 0) {
        if (fs.Stat(n, info) == 0) file.SetStamp(info);
        fs.Close(n);
    }
}

}  // namespace kelt

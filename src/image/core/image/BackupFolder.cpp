/*
 * Makes and checks the backup folder beside an image. Both functions return "" when the folder may
 * be used, and a reason in words otherwise. PrepareBackupFolder creates the folder if needed and
 * then runs CheckBackupFolder's checks.
 */
#include "core/image/BackupFolder.hpp"

#include <cerrno>

#include "core/image/RestorePoint.hpp"

namespace kelt {

std::string CheckBackupFolder(FileSystem& fs, const std::string& imagePath, bool& missing) {
    missing = false;
    FileInfo info;
    // With followLink false the name itself is examined, so a link is caught as a link instead of
    // being followed to its target.
    if (const int err = fs.StatPath(RestoreFolderOf(imagePath), info, false); err != 0) {
        missing = err == -ENOENT;
        return "cannot look at the folder (" + fs.ErrorText(err) + ")";
    }
    if (info.link) return "it is a link, and copies go only to a folder of its own";
    if (!info.folder) return "it is not a folder";
    if (!info.ownedByUser) return "the folder belongs to another user";
    return {};
}

std::string PrepareBackupFolder(FileSystem& fs, const std::string& imagePath) {
    const std::string folder = RestoreFolderOf(imagePath);
    if (const int err = fs.MakeFolder(folder); err == 0) {
        // After a new folder is made, its parent is synced so that the new name is durable.
        if (const int e = fs.SyncFolder(FolderOf(imagePath)); e != 0) return "the new folder (" + fs.ErrorText(e) + ")";
    } else if (err != -EEXIST) {
        return "cannot make the folder (" + fs.ErrorText(err) + ")";
    }
    bool missing = false;
    return CheckBackupFolder(fs, imagePath, missing);
}

}  // namespace kelt

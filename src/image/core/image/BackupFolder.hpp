#pragma once
// The "kelt-backups" folder beside an image, shared by the restore points
// and the history: a folder of the user's own, never a link, so that copies
// of the image's bytes never go where another user chose.
#include <string>

#include "core/image/FileSystem.hpp"

namespace kelt {

// Makes the folder when it is not there yet (and makes its name durable),
// then checks it. "" when it may be used, else why not, in words.
std::string PrepareBackupFolder(FileSystem& fs, const std::string& imagePath);
// Checks the folder as it is; `missing` is set when there is none.
std::string CheckBackupFolder(FileSystem& fs, const std::string& imagePath, bool& missing);

}  // namespace kelt

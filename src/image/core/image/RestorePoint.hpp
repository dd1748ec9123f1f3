#pragma once
// A copy of the whole image, made before the first byte of a run reaches it,
// so that a wrong number typed and written can always be taken back: copy
// the restore point over the image (with KELT closed).
//
// The copies go to a folder "kelt-backups" beside the image (a folder of the
// user's, never a link), named <stem>-<sequence>-<YYYYMMDD-HHMMSS>.<extension>:
// the sequence number orders them, whatever the clock says; the local time
// is for the user. Each is written under a temporary name (".kelt-tmp-" and
// its name, removed at the next copy if a crash left it), with no more
// permission than the image has, synced, renamed and its folder synced, so
// a copy that is there is whole. The newest 20 of each image are kept.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "core/image/FileSystem.hpp"

namespace kelt {

inline constexpr int kRestorePointsKept = 20;
inline constexpr const char* kRestoreFolderName = "kelt-backups";

std::string RestoreFolderOf(const std::string& imagePath);
// The name the restore point of the image with this sequence number, made
// at `when`, gets.
std::string RestorePointName(const std::string& imagePath, std::int64_t sequence, std::time_t when);
// The restore points of the image in its folder, oldest first (full paths).
std::vector<std::string> RestorePointsOf(FileSystem& fs, const std::string& imagePath);

// Keeps `image` (the whole file as it is now) as a new restore point, unless
// the newest one already holds exactly these bytes; then deletes all but the
// newest 20. Returns the new restore point's path, or "" when none was
// needed. Throws ImageError, naming the image, when the copy cannot be made;
// nothing is then left behind but what was there.
std::string MakeRestorePoint(FileSystem& fs, const std::string& imagePath, std::span<const std::uint8_t> image,
                             std::time_t when, unsigned permissions = 0644);

}  // namespace kelt

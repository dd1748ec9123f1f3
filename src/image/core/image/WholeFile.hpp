#pragma once
// Files written whole, in one step: a new patch beside its images, and an
// image whose size an action changes (a patch that expands it). The bytes go
// to a temporary file beside the destination, which is synced and renamed
// over it, and the folder synced: at any moment, a crash included, the
// destination holds either all of its old bytes or all of its new ones, and
// no byte is ever written past the end of the old file.
#include <cstdint>
#include <span>
#include <string>

#include "core/image/ImageFile.hpp"

namespace kelt {

// The temporary name WriteWholeFile uses for path.
std::string WholeFileTempOf(const std::string& path);

// Throws ImageError naming path; a failure before the rename leaves the old
// file (or no file) as it was and removes the temporary file.
void WriteWholeFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes);

// Replaces the whole image with `after`, for an action whose result has
// another size than the image. `before` is the whole file as the action
// read it: when the file no longer holds exactly that (another program
// wrote to it) or a journal of an unfinished action lies beside it, nothing
// is written. The run's restore point is kept first, as for any write.
void ReplaceImage(ImageFile& file, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

}  // namespace kelt

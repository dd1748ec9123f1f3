#pragma once
// An image whose size an action changes (a patch that expands it), written
// whole in one step: the bytes go to a temporary file beside the image,
// which is synced and renamed over it, and the folder synced (SafeOutput.hpp).
// At any moment, a crash included, the image holds either all of its old
// bytes or all of its new ones, and no byte is ever written past the end of
// the old file.
#include <cstdint>
#include <span>
#include <string>

#include "core/image/ImageFile.hpp"

namespace kelt {

// Replaces the whole image with `after`, for an action whose result has
// another size than the image; the new file keeps the image's permissions.
// `before` is the whole file as the action read it: when the file no longer
// holds exactly that (another program wrote to it), a journal of an
// unfinished action lies beside it, or the image's path is a symbolic link
// (which replacing would turn into a file of its own, leaving the file it
// leads to as it was), nothing is written and ImageError says why. The
// run's restore point is kept first, as for any write.
void ReplaceImage(ImageFile& file, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

}  // namespace kelt

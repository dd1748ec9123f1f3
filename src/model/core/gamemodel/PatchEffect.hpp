#pragma once
// What a patch is and what it would change in an image, in the game's terms:
// the text kelt-cli's `patch info` prints and the windows' Apply Patch
// question shows, made in one place so that both say the same.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/ImageFile.hpp"

namespace kelt {

// The patch's format, sizes, records and checksums, one line each.
// PatchError when the patch cannot be read.
std::vector<std::string> PatchSummary(std::span<const std::uint8_t> patch);

struct PatchEffect {
    bool applies = false;
    std::string refusal;  // why it does not apply, when it does not
    bool wholeFile = false;
    // As diff words them: the changed values, then the count of other bytes;
    // empty when the image already holds what the patch makes.
    std::vector<std::string> changes;
};

// What applying the patch to the image would change, with nothing written:
// ImageError when the image cannot be read.
PatchEffect PatchEffectOn(ImageFile& image, std::span<const std::uint8_t> patch);

// The lines `patch info --image` prints after the summary: whether it
// applies to the image named imageName, then its changes.
std::vector<std::string> PatchEffectLines(const PatchEffect& effect, const std::string& imageName);

}  // namespace kelt

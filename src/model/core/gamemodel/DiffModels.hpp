#pragma once
// What differs between two images, in the game's terms, and how many bytes
// differ outside everything the windows show.
#include <cstdint>
#include <string>
#include <vector>

#include "core/gamemodel/ImageModel.hpp"

namespace kelt {

// One line per changed value: "species 2 Porcupine: hit points 25 → 40",
// "Crateria room 3, enemy 1: x 0020 → 0040", "Samus colour 4: (31, 20, 0)
// → (31, 0, 0)". The import's report uses the same lines.
std::vector<std::string> DescribeChanges(const ImageModel& a, const ImageModel& b);

// Bytes that differ outside `known` (sorted, merged), with the bytes past
// the end of the shorter of the two counted as differing.
std::int64_t DifferingBytesOutside(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                   const std::vector<ByteRange>& known);

struct DiffResult {
    std::vector<std::string> lines;  // the changes, then the count of other bytes if any
    bool differ = false;
};

// Reads each image in one action and compares them.
DiffResult DiffImages(ImageFile a, ImageFile b);

}  // namespace kelt

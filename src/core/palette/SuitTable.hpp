#pragma once
// Where each suit's colours live, and the colour being edited.
#include <cstdint>

namespace kelt {

struct SuitSelection {
    std::int32_t SuitColourIndex = 0;
    std::int32_t SuitColourAddress = 0;
    std::int32_t SuitPalettesBase = 0;
    std::int32_t SuitCopyAddress = 0;
};

}  // namespace kelt

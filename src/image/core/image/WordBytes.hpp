#pragma once
// How the image keeps a 16-bit word: low byte first. Whatever builds image
// bytes outside a RomImage (the demo image maker, fixtures) uses this, so the
// byte order has one home.
#include <array>
#include <cstdint>

namespace kelt {

inline constexpr std::array<std::uint8_t, 2> WordBytes(std::int64_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

}  // namespace kelt

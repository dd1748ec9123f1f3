#pragma once
// How the image keeps a 16-bit word: low byte first. Whatever builds image
// bytes outside a RomImage (the demo image maker, fixtures) uses this, so the
// byte order has one home.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelt {

inline constexpr std::array<std::uint8_t, 2> WordBytes(std::int64_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

// The program's own files (journal, history) keep numbers the same way, in
// `bytes` bytes.
inline void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::uint64_t GetLittle(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

}  // namespace kelt

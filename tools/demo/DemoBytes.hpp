#pragma once
// What the demo's makers share: a generator that gives the same bytes on
// every machine, and the words and made-up enemy entries they write.
#include <cstdint>
#include <vector>

#include "core/image/WordBytes.hpp"

namespace kelt::demo {

// A small deterministic generator: the demo must be the same on every machine.
struct Lcg {
    std::uint32_t state;
    std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    int Range(int lo, int hi) { return lo + static_cast<int>((Next() >> 8) % static_cast<std::uint32_t>(hi - lo + 1)); }
};

inline void PutWord(std::vector<std::uint8_t>& img, std::int64_t at, int v) {
    const auto bytes = WordBytes(v);
    img.at(static_cast<std::size_t>(at)) = bytes[0];
    img.at(static_cast<std::size_t>(at + 1)) = bytes[1];
}

// A made-up but plausible 16-byte enemy entry at `e`; the draws come in the
// same order every time, so the demo stays byte for byte as it was.
inline void PutMadeUpEntry(std::vector<std::uint8_t>& img, std::int64_t e, Lcg& rng) {
    PutWord(img, e, 0xCE7F + 0x40 * rng.Range(0, 60));      // species header pointer
    PutWord(img, e + 2, rng.Range(2, 30) * 16);             // X
    PutWord(img, e + 4, rng.Range(2, 14) * 16);             // Y
    PutWord(img, e + 6, 0);                                 // init parameter
    PutWord(img, e + 8, 0x2000 | rng.Range(0, 3) * 0x100);  // properties (byte 9 is KELT's)
    PutWord(img, e + 10, 0);                                // extra properties
    PutWord(img, e + 12, rng.Range(0, 4));                  // parameter 1: speed
    PutWord(img, e + 14, 0);                                // parameter 2
}

}  // namespace kelt::demo

#pragma once
// A made-up image with plausible content in every region KELT reads, so the
// program can be tried, and tested, without a real ROM. The enemy headers'
// values and the placed Kagos some species records point into are the
// game's, from public documentation of its data, and so are the places of
// its room headers, states and enemy lists (DemoRooms.hpp), so rooms find
// their lists as in the game; the rest is made up.
#include <cstdint>
#include <string>
#include <vector>

namespace kelt::demo {

// 3 MiB of cartridge behind the 512-byte copier header.
constexpr std::int64_t kDemoImageSize = 3 * 1024 * 1024 + 512;

std::vector<std::uint8_t> BuildDemoImage();
// The same without room headers (bank $8F left blank), its enemy lists where
// the mapper's room shapes point: an image laid out otherwise than the game.
std::vector<std::uint8_t> BuildDemoImageWithoutRoomHeaders();

// Writes BuildDemoImage() to path; throws std::runtime_error on failure.
void WriteDemoImage(const std::string& path);

// The intro text the demo image carries, as Get Text shows it without
// line breaks (780 characters, UTF-8, '#' where a code has no character).
std::string DemoIntroCharacters();

}  // namespace kelt::demo

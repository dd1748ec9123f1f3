#pragma once
// The seven areas of the game world and one rectangle per room on each area
// map, in twips of the map picture (15 twips to a pixel). Each room carries
// the image offset of its enemy population.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelt {

constexpr int kAreaCount = 7;
enum AreaIndex : int { Crateria = 0, Brinstar, WreckedShip, Maridia, Norfair, Tourian, CeresLab };

struct RoomShape {
    float left, top, width, height;  // twips, single precision as the hit test needs
    std::int32_t populationOffset;   // the room's Tag: points two bytes into its first entry
};

// The highest room index of each area; every loop over an area runs 0..this.
constexpr std::array<std::int16_t, kAreaCount> kLastRoomIndex = {32, 52, 15, 54, 75, 18, 5};

struct AreaInfo {
    std::string_view caption;  // WhichMap caption
    int mapWidth, mapHeight;   // map picture, pixels
    std::uint32_t background;  // map box background, 0x00BBGGRR
};

const AreaInfo& Area(int area);

// Rooms 0..kLastRoomIndex[area] of an area.
std::span<const RoomShape> RoomShapeTable(int area);

// The hidden starting candidate of the room choice: 9000 twips wide, so the
// first room hit always replaces it.
RoomShape SentinelShape(int area);
constexpr int kSentinelIndex = 999;

constexpr int kRoomCount = 258;

}  // namespace kelt

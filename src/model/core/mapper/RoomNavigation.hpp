#pragma once
// The map by keyboard: from one room, the nearest room in an arrow's
// direction, and a point that a press would choose that room at.
#include <optional>

namespace kelt {

enum class MapDirection { Left, Right, Up, Down };

// The room of `area` nearest to room `from` in `direction`, measured between
// the rooms' centres: only rooms whose centre lies that way count, and a room
// off the line counts its distance across the line three times. None when no
// room lies that way.
std::optional<int> NearestRoom(int area, int from, MapDirection direction);

struct MapPoint {
    float x, y;  // twips
};
// A point inside room `room` at which the hit test chooses that room (its
// centre when that does; a room covered everywhere by narrower ones has none).
std::optional<MapPoint> PointChoosing(int area, int room);

}  // namespace kelt

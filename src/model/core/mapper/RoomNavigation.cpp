#include "core/mapper/RoomNavigation.hpp"

#include <cmath>
#include <limits>

#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

// The weight of the distance across the arrow's line: with 3, every room of
// every area can be reached from the first (a test walks them all).
constexpr double kAcross = 3;
constexpr double kTie = 1e-3;

MapPoint Centre(const RoomShape& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

}  // namespace

std::optional<int> NearestRoom(int area, int from, MapDirection direction) {
    const auto rooms = RoomShapeTable(area);
    if (from < 0 || from >= static_cast<int>(rooms.size())) return std::nullopt;
    const MapPoint a = Centre(rooms[static_cast<std::size_t>(from)]);
    const bool forward = direction == MapDirection::Right || direction == MapDirection::Down;
    std::optional<int> best;
    double bestScore = std::numeric_limits<double>::max();
    for (int i = 0; i < static_cast<int>(rooms.size()); ++i) {
        if (i == from) continue;
        const MapPoint b = Centre(rooms[static_cast<std::size_t>(i)]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        double along = 0, across = 0;
        switch (direction) {
            case MapDirection::Left:
                along = -dx, across = dy;
                break;
            case MapDirection::Right:
                along = dx, across = dy;
                break;
            case MapDirection::Up:
                along = -dy, across = dx;
                break;
            case MapDirection::Down:
                along = dy, across = dx;
                break;
        }
        // Two rooms with one centre: the arrows forward (right, down) go to
        // the later one, back to the earlier, so neither is out of reach.
        if (along == 0 && across == 0) along = (i > from) == forward ? kTie : -1;
        if (along <= 0) continue;
        const double score = along + kAcross * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

std::optional<MapPoint> PointChoosing(int area, int room) {
    const auto rooms = RoomShapeTable(area);
    if (room < 0 || room >= static_cast<int>(rooms.size())) return std::nullopt;
    const RoomShape& r = rooms[static_cast<std::size_t>(room)];
    const MapPoint c = Centre(r);
    if (FindRoomAt(area, c.x, c.y) == room) return c;
    // Part of the room lies under a narrower one: the first point of a grid
    // over it that the hit test gives to this room.
    constexpr int kSteps = 16;
    for (int j = 1; j < kSteps; ++j)
        for (int i = 1; i < kSteps; ++i) {
            const MapPoint p{r.left + r.width * i / kSteps, r.top + r.height * j / kSteps};
            if (FindRoomAt(area, p.x, p.y) == room) return p;
        }
    return std::nullopt;
}

}  // namespace kelt

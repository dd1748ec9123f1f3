// The map by keyboard: every room can be reached with the arrows, and each
// has a point at which the hit test chooses it.
#include <gtest/gtest.h>

#include <set>

#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomNavigation.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

TEST(RoomNavigation, ArrowsGoTheirWayAndReachEveryRoomOfEveryArea) {
    constexpr MapDirection kWays[] = {MapDirection::Left, MapDirection::Right, MapDirection::Up, MapDirection::Down};
    for (int a = 0; a < kAreaCount; ++a) {
        SCOPED_TRACE(a);
        const auto rooms = RoomShapeTable(a);
        const auto centre = [&](int r) {
            const RoomShape& s = rooms[static_cast<std::size_t>(r)];
            return std::pair<float, float>{s.left + s.width / 2, s.top + s.height / 2};
        };
        // Each step lands on a room whose centre lies that way.
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r)
            for (const MapDirection d : kWays)
                if (const auto n = NearestRoom(a, r, d)) {
                    const auto [x0, y0] = centre(r);
                    const auto [x1, y1] = centre(*n);
                    const bool same = x1 == x0 && y1 == y0;  // one centre: by index
                    const bool ok = same || (d == MapDirection::Left    ? x1 < x0
                                             : d == MapDirection::Right ? x1 > x0
                                             : d == MapDirection::Up    ? y1 < y0
                                                                        : y1 > y0);
                    EXPECT_TRUE(ok) << r << " -> " << *n;
                }
        // From the first room, the arrows reach every room.
        std::set<int> seen{0};
        std::vector<int> todo{0};
        while (!todo.empty()) {
            const int r = todo.back();
            todo.pop_back();
            for (const MapDirection d : kWays)
                if (const auto n = NearestRoom(a, r, d); n && seen.insert(*n).second) todo.push_back(*n);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(kLastRoomIndex[static_cast<std::size_t>(a)] + 1));
        // And Enter chooses the room the cursor is on.
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) {
            const auto p = PointChoosing(a, r);
            ASSERT_TRUE(p) << r;
            EXPECT_EQ(FindRoomAt(a, p->x, p->y), r);
        }
    }
    EXPECT_FALSE(NearestRoom(0, -1, MapDirection::Left));
    EXPECT_FALSE(PointChoosing(0, 999));
}

}  // namespace
}  // namespace kelt

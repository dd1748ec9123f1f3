// The room choice under a press, the preview size and the pointer read-out.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/mapper/RoomHitTest.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt {
namespace {

// One press to try: the area, the point in twips, and the room expected there, or none.
struct HitCase {
    const char* why;
    int area;
    float x, y;
    std::optional<int> room;
};

TEST(RoomHitTest, ChoosesNarrowerThenLowerRoomWithStrictEdges) {
    const HitCase cases[] = {
        {"narrower room inside a wide one", Brinstar, 2300, 1400, 43},
        {"a later lower room beats a narrower taller one", Maridia, 1110, 1575, 1},
        {"equal sizes: the lower index stays", Maridia, 2790, 1090, 31},
        {"neither narrower nor lower: the first stays", Crateria, 2050, 2350, 0},
        {"nothing there", Crateria, 100, 100, std::nullopt},
        {"on room 0's left edge, inside room 1", Crateria, 2010, 2400, 1},
        {"on the shared edge of rooms 20 and 8", Crateria, 450, 1290, std::nullopt},
        {"on a bottom edge", Crateria, 390, 1350, std::nullopt},
        {"just inside a top-left corner", Crateria, 330.5f, 1230.5f, 20},
        {"hidden Ceres rooms are tested too", CeresLab, 2050, 1000, 0},
        {"the sentinel strip is never hit", Norfair, 10, 30, std::nullopt},
    };
    // FindRoomAt gives the chosen room's index, or nullopt. Edges are strict, so a point that lies
    // exactly on an edge counts as outside that room.
    for (const HitCase& c : cases) EXPECT_EQ(FindRoomAt(c.area, c.x, c.y), c.room) << c.why;
}

// A press lands on whole pixels (15 twips); every room must be reachable by
// one that falls inside it.
TEST(RoomHitTest, EveryRoomHasAPixelThatSelectsIt) {
    for (int a = 0; a < kAreaCount; ++a) {
        const auto rooms = RoomShapeTable(a);
        for (int r = 0; r < static_cast<int>(rooms.size()); ++r) {
            const RoomShape& s = rooms[static_cast<std::size_t>(r)];
            bool reached = false;
            // Steps over the 15-twip grid from the room's top-left, rounded down to a multiple of
            // 15, through its bottom-right, and stops at the first point that picks this room; a
            // top of 1235 starts at 1230.
            for (float y = 15 * std::floor(s.top / 15); y <= s.top + s.height && !reached; y += 15)
                for (float x = 15 * std::floor(s.left / 15); x <= s.left + s.width && !reached; x += 15)
                    reached = FindRoomAt(a, x, y) == r;
            // This fails for a room with no grid point inside its strict edges, or one whose every
            // grid point picks some other room.
            EXPECT_TRUE(reached) << "area " << a << " room " << r << " at " << s.left << "," << s.top;
        }
    }
}

TEST(RoomHitTest, PreviewIsTheRoomTimesTheScale) {
    // 252 / 2.1 = 120, so Crateria 20 is 120 twips on each side.
    const PreviewSize cell = RoomPreviewSize(Crateria, 20, 2.1f);
    EXPECT_NEAR(cell.width, 252.0f, 0.01f);
    EXPECT_NEAR(cell.height, 252.0f, 0.01f);
    // Norfair 11 is 1460 by 240 twips, which gives 3066 by 504 at the 2.1 scale.
    const PreviewSize wide = RoomPreviewSize(Norfair, 11, 2.1f);
    EXPECT_NEAR(wide.width, 3066.0f, 0.01f);
    EXPECT_NEAR(wide.height, 504.0f, 0.01f);
}

TEST(RoomHitTest, TallestPreviewIsBrinstarFour) {
    // Brinstar 4, 1450 twips tall, is the tallest room of all seven areas.
    EXPECT_NEAR(TallestRoomPreview(2.1f), 3045.0f, 0.01f);
    // The test uses exact equality, so the tallest preview must come out to the same float as that
    // room's own preview height.
    EXPECT_EQ(TallestRoomPreview(2.1f), RoomPreviewSize(Brinstar, 4, 2.1f).height);
    EXPECT_NEAR(TallestRoomPreview(1.0f), 1450.0f, 0.01f);
}

TEST(RoomHitTest, PointReadOutRoundsHalfToEvenAndWraps) {
    // The value is shown as four hex digits: 300 is 012C.
    EXPECT_EQ(PreviewPointText('X', 300), "X = 012C");
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values wrap modulo 65536,
    // so -1 shows as FFFF and 65552 as 0010.
    EXPECT_EQ(PreviewPointText('X', 2.5f), "X = 0002");
    EXPECT_EQ(PreviewPointText('X', 3.5f), "X = 0004");
    EXPECT_EQ(PreviewPointText('X', -1), "X = FFFF");
    EXPECT_EQ(PreviewPointText('Y', 65536 + 16), "Y = 0010");
}

}  // namespace
}  // namespace kelt

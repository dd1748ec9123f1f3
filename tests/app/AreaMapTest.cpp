// The area map pictures: drawn at their sizes, with a room under every room
// rectangle and open space elsewhere.
#include <gtest/gtest.h>

#include "mapper/AreaMapArt.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

bool IsOpenSpace(const QColor& c) { return c == AreaMapBackground() || c == AreaMapGridLine(); }

TEST(AreaMap, EveryRoomRectangleFallsOnADrawnRoom) {
    for (int a = 0; a < kAreaCount; ++a) {
        const QImage map = DrawAreaMap(a);
        ASSERT_EQ(map.size(), QSize(Area(a).mapWidth, Area(a).mapHeight)) << a;
        QImage covered(map.size(), QImage::Format_Mono);
        covered.fill(0);
        for (const RoomShape& r : RoomShapeTable(a)) {
            const QRect rect = TwRect(r.left, r.top, r.width, r.height);
            ASSERT_TRUE(map.rect().contains(rect)) << a << ": " << r.left << "," << r.top;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    ASSERT_FALSE(IsOpenSpace(map.pixelColor(x, y))) << "area " << a << " at " << x << "," << y;
                    covered.setPixel(x, y, 1);
                }
        }
        // Outside the rooms the picture is open space: it reads as a map.
        int open = 0;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                if (!covered.pixelIndex(x, y)) {
                    EXPECT_TRUE(IsOpenSpace(map.pixelColor(x, y))) << "area " << a << " at " << x << "," << y;
                    ++open;
                }
        EXPECT_GT(open, map.width() * map.height() / 3) << a;
    }
}

}  // namespace
}  // namespace kelt

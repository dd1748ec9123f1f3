/*
 * Hit-tests the rooms of an area map and sizes the room preview, all from RoomShapeTable's
 * rectangles in single-precision twips.
 */
#include "core/mapper/RoomHitTest.hpp"

#include <algorithm>

#include "core/mapper/RoomShapes.hpp"

namespace kelt {

std::optional<int> FindRoomAt(int area, float x, float y) {
    const auto rooms = RoomShapeTable(area);
    RoomShape candidate = SentinelShape(area);
    int chosen = kSentinelIndex;
    bool found = false;
    for (int i = 0; i < static_cast<int>(rooms.size()); ++i) {
        const RoomShape& r = rooms[static_cast<std::size_t>(i)];
        // Named float temporaries keep the sums in single precision.
        const float right = r.left + r.width;
        const float bottom = r.top + r.height;
        const bool hit = x > r.left && x < right && y > r.top && y < bottom;
        if (!hit) continue;
        found = true;
        // Both tests run against the candidate as it stands, so the height test can follow a width
        // replacement. For example, with a 100x50 candidate, a hit room of 80x60 replaces it by
        // width, and a later 120x40 room replaces that by height.
        if (r.width < candidate.width) {
            candidate = r;
            chosen = i;
        }
        if (r.height < candidate.height) {
            candidate = r;
            chosen = i;
        }
    }
    // The result depends on found, not on chosen, so a miss on every room gives none.
    if (!found) return std::nullopt;
    return chosen;
}

PreviewSize RoomPreviewSize(int area, int room, float previewScale) {
    const RoomShape& r = RoomShapeTable(area)[static_cast<std::size_t>(room)];
    const float w = r.width * previewScale;
    const float h = r.height * previewScale;
    return {w, h};
}

float TallestRoomPreview(float previewScale) {
    float tallest = 0;
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r < static_cast<int>(RoomShapeTable(a).size()); ++r)
            tallest = std::max(tallest, RoomPreviewSize(a, r, previewScale).height);
    return tallest;
}

}  // namespace kelt

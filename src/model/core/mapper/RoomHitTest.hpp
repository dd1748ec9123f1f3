#pragma once
// Which room a press on an area map selects, and the preview's geometry.
// All in twips, single precision, as the map boxes give them.
#include <optional>

namespace kelt {

// The room of an area under (x, y), or none. Edges are outside (strict
// comparisons, right/bottom summed in single precision). Among the rooms hit,
// in ascending order, a later room replaces the candidate when it is strictly
// narrower, or else strictly lower; the first room hit always replaces the
// sentinel. The choice therefore depends on the order of the room table.
std::optional<int> FindRoomAt(int area, float x, float y);

struct PreviewSize {
    float width, height;  // twips
};
// The preview of a room: its rectangle enlarged by the preview scale.
PreviewSize RoomPreviewSize(int area, int room, float previewScale);
// The height of the tallest preview of any room of any area: the mapper's
// inside must reach this far below the preview's top.
float TallestRoomPreview(float previewScale);

}  // namespace kelt

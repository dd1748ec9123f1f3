#pragma once
// The seven area map pictures, drawn from the room table: a dark grid of
// 8-pixel map cells with every room as a filled block of cells, so that each
// room rectangle of the mapper falls on a drawn room.
#include <QColor>
#include <QImage>

namespace kelt {

// The picture of an area at the size its map box is laid out for.
QImage DrawAreaMap(int area);

// The colours a picture uses where there is no room.
QColor AreaMapBackground();
QColor AreaMapGridLine();

}  // namespace kelt

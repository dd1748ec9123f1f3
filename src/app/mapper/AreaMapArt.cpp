/*
 * Paints an area's map into an image. It fills the background and an 8-pixel grid, fills each room
 * from RoomShapeTable with the area's tint and darker cell lines, draws every room's outline, and
 * then cuts small gaps in the fill colour where two rooms share an edge. Walls come after all
 * fills, and gaps after the walls, so later layers cover earlier ones.
 */
#include "mapper/AreaMapArt.hpp"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "core/mapper/RoomShapes.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

constexpr int kCellPx = 8;  // one map cell: 120 twips

// One tint per area, close to the game's own map colours.
QColor RoomTint(int area) {
    // The table is read directly at the area index, so area must be below kAreaCount.
    static constexpr int kTints[kAreaCount][3] = {
        {88, 96, 184}, {48, 144, 80}, {144, 136, 64}, {48, 120, 184}, {184, 72, 48}, {128, 128, 144}, {104, 104, 136},
    };
    const auto& t = kTints[area];
    return Rgb(t[0], t[1], t[2]);
}

std::vector<QRect> RoomRects(int area) {
    std::vector<QRect> rects;
    // Room shapes are in twips; TwRect turns them into pixel rectangles.
    for (const RoomShape& r : RoomShapeTable(area)) rects.push_back(TwRect(r.left, r.top, r.width, r.height));
    return rects;
}

// Where two rooms touch along an edge, a short gap in the wall marks the door.
void DrawDoorGaps(QPainter& p, const std::vector<QRect>& rooms, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Every ordered pair is tried, so a room touching another on its right or below is found when
    // that room is a and its neighbour is b.
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        for (std::size_t j = 0; j < rooms.size(); ++j) {
            const QRect& a = rooms[i];
            const QRect& b = rooms[j];
            // QRect::right() is left + width - 1, so this holds when b starts on the pixel just
            // past a.
            if (a.left() + a.width() == b.left()) {  // b continues a to the right
                const int top = std::max(a.top(), b.top()), bottom = std::min(a.bottom(), b.bottom());
                // The 2x3 gap straddles the shared wall at the middle of the overlap and is drawn
                // only if the overlap spans at least 4 pixels. For example, a running from y 0 to
                // 39 and b from 16 to 63 overlap from 16 to 39, and the gap covers y 26 to 28.
                if (bottom - top >= 4) p.drawRect(QRect(b.left() - 1, (top + bottom) / 2 - 1, 2, 3));
            }
            if (a.top() + a.height() == b.top()) {  // b continues a downwards
                const int left = std::max(a.left(), b.left()), right = std::min(a.right(), b.right());
                if (right - left >= 4) p.drawRect(QRect((left + right) / 2 - 1, b.top() - 1, 3, 2));
            }
        }
    }
}

}  // namespace

QColor AreaMapBackground() { return Rgb(16, 16, 32); }
QColor AreaMapGridLine() { return Rgb(34, 38, 64); }

QImage DrawAreaMap(int area) {
    const AreaInfo& info = Area(area);
    QImage img(info.mapWidth, info.mapHeight, QImage::Format_RGB32);
    img.fill(AreaMapBackground());
    QPainter p(&img);
    p.setPen(AreaMapGridLine());
    for (int x = 0; x < img.width(); x += kCellPx) p.drawLine(x, 0, x, img.height() - 1);
    for (int y = 0; y < img.height(); y += kCellPx) p.drawLine(0, y, img.width() - 1, y);

    const QColor fill = RoomTint(area);
    const QColor cells = fill.darker(125);
    const QColor wall = Rgb(232, 232, 240);
    const auto rooms = RoomRects(area);
    for (const QRect& r : rooms) {
        p.fillRect(r, fill);
        p.setPen(cells);
        // Cell lines start one cell in and stop before the right and bottom edges, so they never
        // fall on the outline.
        for (int x = r.left() + kCellPx; x < r.right(); x += kCellPx) p.drawLine(x, r.top(), x, r.bottom());
        for (int y = r.top() + kCellPx; y < r.bottom(); y += kCellPx) p.drawLine(r.left(), y, r.right(), y);
    }
    // Walls after every block, so overlapping rooms keep their outlines.
    p.setBrush(Qt::NoBrush);
    p.setPen(wall);
    // With a one-pixel pen, drawRect covers one pixel more in each direction, so the rectangle is
    // shrunk by one to keep the outline inside the room.
    for (const QRect& r : rooms) p.drawRect(r.adjusted(0, 0, -1, -1));
    // The gaps are painted last so they cut through the walls just drawn.
    DrawDoorGaps(p, rooms, fill);
    return img;
}

}  // namespace kelt

/*
 * Paints one area's map widget: the map picture, drawn on first use, with each room's rectangle
 * from the area's shape table laid over it in that room's fill and visibility. A mouse press turns
 * its position into twips, moves the keyboard cursor to any room found there, and always emits
 * pressed; Enter or Space emits the same signal at a point PointChoosing gives for the cursor's
 * room. The arrows move cursor_ with NearestRoom. SetRoomFill and SetRoomsVisible change rooms_
 * and ask for only the repaint needed.
 */
#include "mapper/AreaMapBox.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "mapper/AreaMapArt.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomNavigation.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "shell/Accessible.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {
constexpr std::uint32_t kFirstRoomFill = 0x00C89696;  // before any selection
constexpr std::uint32_t kRoomBorder = 0x0000FF00;
}  // namespace

AreaMapBox::AreaMapBox(int area, QWidget* parent) : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("EnemyMapper_%1").arg(area));
    InstallAccessibleFactory();
    const auto& caption = Area(area).caption;
    setAccessibleName(
        QStringLiteral("Map of %1").arg(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))));
    setAccessibleDescription(QStringLiteral(
        "A press on a room selects it; a double-click lists its doors. The arrows move to the nearest room, "
        "Enter or Space selects it"));
    setFocusPolicy(Qt::StrongFocus);
    SetBackground(this, ColorFromBgr(Area(area).background));
    // The Ceres Lab rooms start hidden; "Map Highlight" shows them.
    const bool visible = area != CeresLab;
    // One look per entry of RoomShapeTable(area), so a room index means the same here and in
    // RoomRect; the at() lookups throw std::out_of_range for an index outside it.
    rooms_.assign(RoomShapeTable(area).size(), RoomLook{ColorFromBgr(kFirstRoomFill), visible});
}

const QImage& AreaMapBox::Picture() const {
    // A default QImage is null, so the picture is drawn once, on the first call, and kept in the
    // mutable member.
    if (picture_.isNull()) picture_ = DrawAreaMap(area_);
    return picture_;
}

void AreaMapBox::SetOpaqueFill(bool opaque) {
    opaque_ = opaque;
    update();
}

void AreaMapBox::SetRoomFill(int room, const QColor& colour) {
    RoomLook& look = rooms_.at(static_cast<std::size_t>(room));
    // An unchanged fill asks for no repaint.
    if (look.fill == colour) return;
    look.fill = colour;
    // Only the room's own rectangle shows the change.
    if (opaque_ && look.visible) update(RoomRect(room));
}

QRect AreaMapBox::RoomRect(int room) const {
    const RoomShape& s = RoomShapeTable(area_)[static_cast<std::size_t>(room)];
    return TwRect(s.left, s.top, s.width, s.height);
}

QColor AreaMapBox::RoomFill(int room) const { return rooms_.at(static_cast<std::size_t>(room)).fill; }

void AreaMapBox::SetRoomsVisible(bool visible) {
    for (RoomLook& r : rooms_) r.visible = visible;
    update();
}

bool AreaMapBox::RoomVisible(int room) const { return rooms_.at(static_cast<std::size_t>(room)).visible; }

void AreaMapBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect dirty = event->rect();
    // Only the dirty part of the picture is copied, at its own place, so a one-room update redraws
    // just that rectangle.
    p.drawImage(dirty.topLeft(), Picture(), dirty);
    p.setPen(ColorFromBgr(kRoomBorder));
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        if (!rooms_[i].visible) continue;
        const QRect r = RoomRect(static_cast<int>(i));
        if (!r.intersects(dirty)) continue;
        // Without opaque fill only the border is drawn and the picture shows through.
        if (opaque_) p.fillRect(r, rooms_[i].fill);
        // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height; shrinking by one keeps the border inside the room.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (!hasFocus()) return;
    // The keyboard's place: the cursor's room, or the whole map before any.
    QPen pen(Qt::black, 2, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The one-pixel inset keeps the two-pixel dashed pen inside the room or the widget.
    p.drawRect(cursor_ >= 0 ? RoomRect(cursor_).adjusted(1, 1, -1, -1) : rect().adjusted(1, 1, -1, -1));
}

void AreaMapBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    const auto x = static_cast<float>(Twips(at.x())), y = static_cast<float>(Twips(at.y()));
    // The cursor moves only when the press hits a room; pressed is emitted either way.
    if (const auto room = FindRoomAt(area_, x, y)) {
        cursor_ = *room;
        // The cursor outline is drawn only with focus, so without it nothing changes on screen.
        if (hasFocus()) update();
    }
    emit pressed(area_, x, y);
}

void AreaMapBox::keyPressEvent(QKeyEvent* event) {
    std::optional<MapDirection> way;
    switch (event->key()) {
        case Qt::Key_Left:
            way = MapDirection::Left;
            break;
        case Qt::Key_Right:
            way = MapDirection::Right;
            break;
        case Qt::Key_Up:
            way = MapDirection::Up;
            break;
        case Qt::Key_Down:
            way = MapDirection::Down;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With no cursor yet, Enter or Space acts on room 0; when PointChoosing gives no
            // point, nothing is pressed.
            if (cursor_ < 0) cursor_ = 0;
            // Exactly as a press there: the same hit test chooses the room.
            if (const auto at = PointChoosing(area_, cursor_)) emit pressed(area_, at->x, at->y);
            update();
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // The first arrow only puts the cursor on room 0; later arrows keep the cursor where it is
    // when NearestRoom finds no room that way.
    if (cursor_ < 0)
        cursor_ = 0;
    else if (const auto next = NearestRoom(area_, cursor_, *way))
        cursor_ = *next;
    update();
}

void AreaMapBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints to draw the focus outline.
    update();
}

void AreaMapBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints to clear the focus outline.
    update();
}

void AreaMapBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; a second press of another button
    // is a press like the first.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(area_);
    else
        mousePressEvent(event);
}

}  // namespace kelt

#include "mapper/AreaMapBox.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "mapper/AreaMapArt.hpp"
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
    setAccessibleDescription(QStringLiteral("A press on a room selects it; a double-click lists its doors"));
    SetBackground(this, ColorFromBgr(Area(area).background));
    // The Ceres Lab rooms start hidden; "Map Highlight" shows them.
    const bool visible = area != CeresLab;
    rooms_.assign(RoomShapeTable(area).size(), RoomLook{ColorFromBgr(kFirstRoomFill), visible});
}

const QImage& AreaMapBox::Picture() const {
    if (picture_.isNull()) picture_ = DrawAreaMap(area_);
    return picture_;
}

void AreaMapBox::SetOpaqueFill(bool opaque) {
    opaque_ = opaque;
    update();
}

void AreaMapBox::SetRoomFill(int room, const QColor& colour) {
    RoomLook& look = rooms_.at(static_cast<std::size_t>(room));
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
    p.drawImage(dirty.topLeft(), Picture(), dirty);
    p.setPen(ColorFromBgr(kRoomBorder));
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        if (!rooms_[i].visible) continue;
        const QRect r = RoomRect(static_cast<int>(i));
        if (!r.intersects(dirty)) continue;
        if (opaque_) p.fillRect(r, rooms_[i].fill);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void AreaMapBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit pressed(area_, static_cast<float>(Twips(at.x())), static_cast<float>(Twips(at.y())));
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

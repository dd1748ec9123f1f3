/*
 * Draws a square or circle outline with an optional fill, sized and placed in twips through
 * PlaceTw. Position and size are stored in twips, and each change re-places the widget from all
 * three values.
 */
#include "mapper/DoorMark.hpp"

#include <QPainter>

#include "shell/Accessible.hpp"
#include "shell/Twips.hpp"

namespace kelt {

DoorMark::DoorMark(Shape shape, const QColor& border, int borderWidth, const QColor& fill, QWidget* parent)
    : QWidget(parent), shape_(shape), border_(border), fill_(fill), borderWidth_(borderWidth) {
    InstallAccessibleFactory();
    // Presses pass through to the widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is painted, so only the shape covers what lies below.
    setAttribute(Qt::WA_NoSystemBackground);
}

void DoorMark::SetSizeTw(double sizeTw) {
    sizeTw_ = sizeTw;
    PlaceTw(this, leftTw_, topTw_, sizeTw_, sizeTw_);
}

void DoorMark::PlaceAt(double leftTw, double topTw) {
    leftTw_ = leftTw;
    topTw_ = topTw;
    PlaceTw(this, leftTw_, topTw_, sizeTw_, sizeTw_);
    // Kept above its sibling widgets after each move.
    raise();
}

void DoorMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Antialiasing is on only for the circle; the square's edges stay on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, shape_ == Shape::Circle);
    QPen pen(border_);
    pen.setWidth(borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // An invalid colour, such as a default QColor, means an outline with no fill.
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    // Keep the whole pen inside the widget, as an inside border.
    const double inset = borderWidth_ / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (shape_ == Shape::Square)
        p.drawRect(r);
    else
        p.drawEllipse(r);
}

}  // namespace kelt

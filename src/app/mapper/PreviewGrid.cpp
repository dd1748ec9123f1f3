/*
 * Keeps a pixmap canvas that PaintPicture rebuilds from an enlarged slice of a picture and
 * DrawOutline draws rectangles onto, so what is drawn stays between repaints. paintEvent only
 * copies that canvas onto the widget. Outlines have to follow PaintPicture: each new picture
 * starts a fresh canvas, and before the first one DrawOutline draws nothing. The mouse handlers
 * turn widget pixel positions into twips before emitting them.
 */
#include "mapper/PreviewGrid.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "shell/Accessible.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {
constexpr std::uint32_t kOutlineColour = 0x000000FF;

// Converts each axis on its own; every coordinate the mouse signals carry goes through here.
QPointF TwipsOf(const QPointF& px) { return {Twips(px.x()), Twips(px.y())}; }
}  // namespace

PreviewGrid::PreviewGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewGrid1"));
    InstallAccessibleFactory();
    setAccessibleName(QStringLiteral("Room preview"));
    setAccessibleDescription(
        QStringLiteral("The selected room enlarged, with its enemies outlined; a double-click "
                       "sets the door's room cell"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewGrid::PaintPicture(const QImage& picture, const QRectF& sourceTw, float widthTw, float heightTw) {
    // The size is set first so the new canvas, and with it the stretch target, matches the resized
    // box.
    resize(Px(widthTw), Px(heightTw));
    // A new pixmap throws away any earlier outlines, so callers redraw them after each picture.
    canvas_ = QPixmap(size());
    canvas_.fill(palette().color(QPalette::Window));
    // drawImage wants pixels of the picture, so each edge of the twip rectangle is divided by
    // kTwipsPerPixel.
    const QRectF source(sourceTw.left() / kTwipsPerPixel, sourceTw.top() / kTwipsPerPixel,
                        sourceTw.width() / kTwipsPerPixel, sourceTw.height() / kTwipsPerPixel);
    QPainter p(&canvas_);
    // With smoothing off, enlarged picture pixels stay hard-edged blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(canvas_.rect()), picture, source);
    update();
}

void PreviewGrid::DrawOutline(int x, int y, int size) {
    // Before the first PaintPicture there is no canvas, and the outline is dropped, not kept for
    // later.
    if (canvas_.isNull()) return;
    QPainter p(&canvas_);
    p.setPen(QPen(ColorFromBgr(kOutlineColour), 0));  // cosmetic: one pixel
    p.setBrush(Qt::NoBrush);
    // Both corners are converted and then subtracted, so an outline's edges land where the
    // converted twip edges fall.
    const int left = Px(x), top = Px(y);
    p.drawRect(QRect(left, top, Px(x + size) - left, Px(y + size) - top));
    update();
}

void PreviewGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the widget, so the fill covers any part the
    // canvas doesn't reach, or all of it while there is no canvas.
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!canvas_.isNull()) p.drawPixmap(0, 0, canvas_);
}

void PreviewGrid::mousePressEvent(QMouseEvent* event) {
    const QPointF at = TwipsOf(event->position());
    emit pressed(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PreviewGrid::mouseMoveEvent(QMouseEvent* event) {
    // Tests for exact equality, so a drag with another button also held emits nothing.
    if (event->buttons() != Qt::LeftButton) return;
    const QPointF at = TwipsOf(event->position());
    emit leftDragged(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PreviewGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; a second press of another button
    // is a press like the first.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    else
        mousePressEvent(event);
}

}  // namespace kelt

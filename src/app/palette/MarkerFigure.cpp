#include "palette/MarkerFigure.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "core/palette/MarkerColourTable.hpp"
#include "shell/Accessible.hpp"

namespace kelt {
namespace {

constexpr int kWidth = 92, kHeight = 188;

QColor Marker(int index) {
    const MarkerColour m = MarkerColourOf(index);
    return QColor(m.red, m.green, m.blue);
}

// Solid shapes only, no smoothing: every pixel must keep its marker colour
// exactly, or the lookup under the pointer would miss it.
class Pen {
public:
    explicit Pen(QImage& img) : p_(&img) { p_.setRenderHint(QPainter::Antialiasing, false); }
    void Box(int i, int x, int y, int w, int h) { p_.fillRect(x, y, w, h, Marker(i)); }
    void Oval(int i, int x, int y, int w, int h) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(Marker(i));
        p_.drawEllipse(x, y, w, h);
    }
    void Shape(int i, std::initializer_list<QPoint> pts) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(Marker(i));
        p_.drawPolygon(QPolygon(QList<QPoint>(pts)));
    }

private:
    QPainter p_;
};

}  // namespace

QImage DrawMarkerFigure() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::black);
    Pen d(img);

    // Boots (3) with a dark band on top (15) and soles (1).
    d.Box(3, 22, 164, 24, 20);
    d.Box(3, 48, 164, 24, 20);
    d.Box(15, 24, 160, 20, 5);
    d.Box(15, 50, 160, 20, 5);
    d.Box(1, 20, 182, 28, 4);
    d.Box(1, 46, 182, 28, 4);
    // Legs (2), shaded inside (12), knee pads (10).
    d.Box(2, 26, 114, 18, 48);
    d.Box(2, 50, 114, 18, 48);
    d.Box(12, 40, 114, 4, 46);
    d.Box(12, 50, 114, 4, 46);
    d.Box(10, 27, 134, 16, 8);
    d.Box(10, 51, 134, 16, 8);
    // Torso (9) with a chest plate (14) and dark flanks (15).
    d.Shape(9, {{28, 56}, {64, 56}, {62, 108}, {30, 108}});
    d.Box(15, 28, 62, 5, 44);
    d.Box(15, 59, 62, 5, 44);
    d.Shape(14, {{36, 60}, {56, 60}, {52, 82}, {40, 82}});
    // Belt (1) with its buckle (12).
    d.Box(1, 28, 106, 36, 9);
    d.Box(12, 42, 107, 8, 7);
    // Arms (11): the right one ends in a hand (10).
    d.Box(11, 10, 72, 16, 30);
    d.Box(11, 67, 72, 16, 44);
    d.Box(10, 67, 114, 16, 10);
    // Arm cannon (7), its shaded side (8), rings (5) and muzzle (13).
    d.Box(7, 5, 98, 24, 42);
    d.Box(8, 21, 98, 8, 42);
    d.Box(5, 5, 108, 24, 4);
    d.Box(5, 5, 124, 24, 4);
    d.Box(13, 8, 140, 18, 7);
    // Shoulder pads (2) on a darker rim (12), lower halves shaded (10).
    d.Oval(12, 4, 42, 38, 34);
    d.Oval(12, 50, 42, 38, 34);
    d.Oval(2, 6, 44, 34, 30);
    d.Oval(2, 52, 44, 34, 30);
    d.Box(10, 8, 62, 30, 6);
    d.Box(10, 54, 62, 30, 6);
    // Neck (13), helmet (14) lit from the left (9), crest (15).
    d.Box(13, 38, 40, 16, 12);
    d.Oval(14, 27, 4, 38, 42);
    d.Oval(9, 31, 7, 18, 22);
    d.Box(15, 44, 4, 4, 10);
    // Visor (4) with a glint (6).
    d.Shape(4, {{33, 18}, {59, 18}, {57, 32}, {35, 32}});
    d.Box(6, 37, 20, 6, 4);
    return img;
}

MarkerFigure::MarkerFigure(QWidget* parent) : QWidget(parent), picture_(DrawMarkerFigure()) {
    InstallAccessibleFactory();
    setFixedSize(picture_.size());
    setMouseTracking(true);
    setToolTip(QStringLiteral("0"));
}

int MarkerFigure::IndexAt(QPoint pos) const {
    if (!picture_.rect().contains(pos)) return 0;
    const QColor c = picture_.pixelColor(pos);
    return MarkerIndexOf(c.red(), c.green(), c.blue());
}

void MarkerFigure::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture_);
}

void MarkerFigure::mouseMoveEvent(QMouseEvent* e) {
    index_ = IndexAt(e->position().toPoint());
    const QString text = QString::number(index_);
    if (text == toolTip()) return;
    setToolTip(text);
    if (QToolTip::isVisible()) QToolTip::showText(e->globalPosition().toPoint(), text, this);
}

void MarkerFigure::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    // The tooltip follows the pointer even when no move came before the press.
    mouseMoveEvent(e);
}

void MarkerFigure::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) emit clicked(index_);
}

}  // namespace kelt

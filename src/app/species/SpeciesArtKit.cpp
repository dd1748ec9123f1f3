/*
 * Supplies the drawing pieces the species drawers share: Fit maps a design box into the frame, and
 * each shape helper sets the painter's pen and brush itself and then draws one part. Blob, Ball,
 * Poly and Spike all give the same look, a light rim from Rim and RimOf around a fill shaded by
 * Shade; Limb turns two points into a one-segment path for Tube. The shape helpers leave their pen
 * and brush set on the painter, so a caller picks its own before drawing anything else.
 */
#include "species/SpeciesArtKit.hpp"

#include <QRadialGradient>
#include <QtMath>
#include <algorithm>

namespace kelt::art {

void Fit(QPainter& p, const Frame& f, double bw, double bh) {
    // The smaller factor keeps the whole box inside the frame. For example, a 200x100 frame and a
    // 50x50 box give k = 2, so the box covers 100x100 and the 100 spare units across are split 50
    // on each side. Translating before scaling keeps those offsets in frame units.
    const double k = std::min(f.w / bw, f.h / bh);
    p.translate((f.w - bw * k) / 2.0, (f.h - bh * k) / 2.0);
    p.scale(k, k);
}

QPen Rim(const QColor& c) {
    QPen pen(c, 1.2);
    // A cosmetic pen keeps the 1.2 width in device pixels whatever scale Fit has applied.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QColor RimOf(const QColor& fill) {
    QColor c = fill.lighter(170);
    // An outline never drops below alpha 160, so even a faint fill gets a visible rim; a more
    // opaque fill keeps its own alpha.
    c.setAlpha(std::max(fill.alpha(), 160));
    return c;
}

QBrush Shade(const QColor& c, const QRectF& r) {
    // The gradient centre at 35% across and 30% down puts the highlight to the upper left. The
    // radius is 0.8 of the longer side, so a 100x60 box gets radius 80 and the darkest stop falls
    // beyond its edges.
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, std::max(r.width(), r.height()) * 0.8);
    g.setColorAt(0.0, c.lighter(150));
    g.setColorAt(0.6, c);
    g.setColorAt(1.0, c.darker(170));
    return QBrush(g);
}

void Blob(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(Rim(RimOf(fill)));
    p.setBrush(Shade(fill, r));
    p.drawEllipse(r);
}

void Ball(QPainter& p, QPointF c, double rx, double ry, const QColor& fill) {
    Blob(p, QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), fill);
}

void Poly(QPainter& p, std::initializer_list<QPointF> pts, const QColor& fill) {
    QPolygonF poly;
    for (const QPointF& q : pts) poly << q;
    p.setPen(Rim(RimOf(fill)));
    p.setBrush(Shade(fill, poly.boundingRect()));
    p.drawPolygon(poly);
}

void Limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill) {
    QPainterPath path(a);
    path.lineTo(b);
    Tube(p, path, width, fill);
}

void Tube(QPainter& p, const QPainterPath& path, double width, const QColor& fill) {
    p.setBrush(Qt::NoBrush);
    const double k = p.transform().m11();
    // m11 is the painter's horizontal scale, so 2.4 / k is 2.4 device pixels in design units,
    // about 1.2 of rim on each side of the stroke; with k = 2 the outer stroke is 1.2 units wider.
    // A zero or negative m11 falls back to 1 unit.
    const double rim = k > 0 ? 2.4 / k : 1.0;
    p.setPen(QPen(RimOf(fill), width + rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The wider rim stroke is drawn first and the fill stroke on top of it, so only a thin edge of
    // the rim shows around the limb.
    p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void Glow(QPainter& p, QPointF c, double r, const QColor& c0) {
    QRadialGradient g(c, r);
    QColor inner = c0;
    // The glow is alpha 200 at the centre and fades to fully transparent at radius r.
    inner.setAlpha(200);
    QColor outer = c0;
    outer.setAlpha(0);
    g.setColorAt(0.0, inner);
    g.setColorAt(1.0, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void Eye(QPainter& p, QPointF c, double r, const QColor& iris) {
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(255, 255, 255, 220));
    // The white dot sits up and to the left, the same side as Shade's highlight.
    p.drawEllipse(QPointF(c.x() - r * 0.35, c.y() - r * 0.35), r * 0.35, r * 0.35);
}

void Spike(QPainter& p, QPointF c, double angleDeg, double r0, double r1, double halfWidth, const QColor& fill) {
    const double a = qDegreesToRadians(angleDeg);
    const QPointF dir(std::cos(a), std::sin(a));
    // side is dir turned a quarter turn and scaled to halfWidth. At angle 0 the points are
    // c+(r0,hw), c+(r1,0) and c+(r0,-hw), a triangle with its base at r0 and its tip at r1; with y
    // pointing down, 90 degrees points downward.
    const QPointF side(-dir.y() * halfWidth, dir.x() * halfWidth);
    Poly(p, {c + dir * r0 + side, c + dir * r1, c + dir * r0 - side}, fill);
}

}  // namespace kelt::art

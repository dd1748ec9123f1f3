// Insects, spiky crawlers, mantises and the other small fry of the gallery.
#include <QtMath>

#include "species/SpeciesArtKit.hpp"

// Drawing laid out by hand, a shape a line: the formatter leaves it as it is.
// clang-format off
namespace kelt::art {
namespace {

// Draws the smaller creatures: insects, spiky crawlers, mantises, humanoids, flat flyers, worms,
// birds and the DrawSkree figure. Private helpers come first. Wing paints a rotated translucent
// ellipse, Legs joins one hip to several feet, Scythe bends a tube between two points, and
// MantisFigure is shared by the mantis poses. Each Draw function passes Fit the box its
// coordinates use before drawing. That box is 100 by 100 in most cases, 100 by 140 for the mantis,
// and 144 by 100 for the glider and the raised-wing bird. Look.pose picks the variant and shapes
// are painted back to front. The wall mantis and the tilted DrawSkree pose change the painter's
// transform without restoring it, so the rest of that picture is drawn in the changed frame.
const QColor kWing(200, 230, 255, 110);

void Wing(QPainter& p, QPointF c, double rx, double ry, double angle, const QColor& fill = kWing) {
    // save/restore keeps the translate and rotate local to this wing; angle is in degrees,
    // clockwise on screen because y grows down.
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(Rim(QColor(230, 245, 255, 200)));
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.restore();
}

// Every limb starts at the same hip; an empty feet list draws nothing.
void Legs(QPainter& p, QPointF hip, std::initializer_list<QPointF> feet, double width, const QColor& c) {
    for (const QPointF& f : feet) Limb(p, hip, f, width, c);
}

void Scythe(QPainter& p, QPointF elbow, QPointF tip, double bend, const QColor& blade) {
    QPainterPath path(elbow);
    const QPointF mid = (elbow + tip) / 2.0;
    // n is the elbow-to-tip vector turned a quarter turn and is as long as the segment, so the
    // control point lies bend times that length off the midpoint, and the sign of bend picks the
    // side; elbow (30, 40), tip (22, 6) and bend 0.3 give n = (34, -8) and a control point of
    // (36.2, 20.6).
    const QPointF n(-(tip - elbow).y(), (tip - elbow).x());
    path.quadTo(mid + n * bend, tip);
    Tube(p, path, 4.0, blade);
}

}  // namespace

void DrawInsect(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor dark = l.body.darker(160);
    switch (l.pose) {
    case 0:
    case 1: {  // fly seen from above; pose 1 carries a glowing tail
        // Legs go first so the wings and body cover their roots.
        Legs(p, {50, 44}, {{18, 30}, {14, 52}, {22, 74}, {82, 30}, {86, 52}, {78, 74}}, 3, dark);
        // saturation() runs 0 to 255; above 120 the wings grow by 1.2, so 22 by 10 becomes 26.4 by
        // 12.
        const double span = l.body.saturation() > 120 ? 1.2 : 1.0;
        Wing(p, {30, 56}, 22 * span, 10 * span, -30);
        Wing(p, {70, 56}, 22 * span, 10 * span, 30);
        // Pose 1 puts a glow behind the abdomen, paints the abdomen in the accent colour and turns
        // the eyes red.
        if (l.pose == 1) Glow(p, {50, 70}, 30, l.accent);
        Ball(p, {50, 68}, 13, 17, l.pose == 1 ? l.accent : l.body);
        Ball(p, {50, 44}, 12, 10, l.body);
        Ball(p, {50, 27}, 10, 9, l.body.darker(120));
        Eye(p, {42, 24}, 6, l.pose == 1 ? QColor(250, 60, 40) : l.accent);
        Eye(p, {58, 24}, 6, l.pose == 1 ? QColor(250, 60, 40) : l.accent);
        break;
    }
    case 2: {  // round glowing bug with lamp feelers
        Glow(p, {50, 55}, 48, l.accent);
        Wing(p, {32, 42}, 16, 8, -35);
        Wing(p, {68, 42}, 16, 8, 35);
        Legs(p, {50, 62}, {{24, 84}, {50, 90}, {76, 84}}, 3, dark);
        Ball(p, {50, 58}, 22, 20, l.body);
        Limb(p, {44, 40}, {34, 16}, 2, dark);
        Limb(p, {56, 40}, {66, 16}, 2, dark);
        Glow(p, {34, 16}, 9, QColor(255, 255, 200));
        Glow(p, {66, 16}, 9, QColor(255, 255, 200));
        Eye(p, {42, 54}, 5, QColor(20, 20, 40));
        Eye(p, {58, 54}, 5, QColor(20, 20, 40));
        break;
    }
    case 3: {  // aphid in profile: fat body, feelers, pincers
        Legs(p, {52, 66}, {{34, 90}, {52, 92}, {70, 90}}, 3, dark);
        Wing(p, {58, 32}, 20, 9, -15);
        Ball(p, {58, 58}, 28, 24, l.body);
        for (int i = 0; i < 3; ++i) Ball(p, {50.0 + i * 12, 52.0 + (i % 2) * 10}, 3, 3, l.body.lighter(150));
        Ball(p, {24, 52}, 14, 13, l.body.darker(120));
        QPainterPath feeler({20, 42});
        feeler.quadTo({10, 20}, {30, 10});
        Tube(p, feeler, 2, dark);
        Poly(p, {{12, 56}, {2, 60}, {12, 64}}, l.accent);
        Poly(p, {{14, 62}, {6, 70}, {16, 66}}, l.accent);
        Eye(p, {22, 48}, 4, l.accent);
        break;
    }
    case 4: {  // wasp in profile with a striped sting
        Wing(p, {44, 26}, 24, 9, -25);
        Wing(p, {56, 28}, 20, 8, -5);
        Legs(p, {40, 54}, {{26, 80}, {40, 84}, {54, 80}}, 3, dark);
        // The abdomen is drawn in its own frame at (66, 62), turned 25°, so its stripes and sting
        // follow the slant; restore returns to the box.
        p.save();
        p.translate(66, 62);
        p.rotate(25);
        Ball(p, {0, 0}, 24, 13, l.body);
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        for (int i = -1; i <= 1; ++i) p.drawRect(QRectF(i * 12.0 - 2.5, -11, 5, 22));
        // The sting starts at x = 22, just inside the abdomen's end at 24, and reaches 36.
        Poly(p, {{22, -3}, {36, 0}, {22, 3}}, l.accent.lighter(110));
        p.restore();
        Ball(p, {38, 50}, 13, 11, l.body.darker(115));
        Ball(p, {18, 44}, 10, 10, l.body);
        Eye(p, {14, 42}, 5, QColor(30, 30, 30));
        Limb(p, {16, 36}, {8, 18}, 2, dark);
        break;
    }
    case 5: {  // beetle from above, split shell with spots
        Legs(p, {50, 56}, {{20, 36}, {16, 58}, {22, 82}, {80, 36}, {84, 58}, {78, 82}}, 3, dark);
        Ball(p, {50, 60}, 24, 30, l.body);
        p.setPen(Rim(dark));
        p.drawLine(QPointF(50, 34), QPointF(50, 90));
        for (const QPointF& s : {QPointF(40, 54), QPointF(60, 54), QPointF(42, 74), QPointF(58, 74)})
            Ball(p, s, 4.5, 4.5, l.accent);
        Ball(p, {50, 24}, 12, 10, dark);
        Poly(p, {{42, 18}, {36, 4}, {46, 14}}, l.accent);
        Poly(p, {{58, 18}, {64, 4}, {54, 14}}, l.accent);
        Eye(p, {44, 24}, 3, QColor(255, 255, 255));
        Eye(p, {56, 24}, 3, QColor(255, 255, 255));
        break;
    }
    default: {  // water bug skimming, paddles and ripples
        p.setPen(Rim(l.accent));
        p.setBrush(Qt::NoBrush);
        // Three ripples around (50, 80), each 14 wider and 3 deeper than the last.
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(50, 80), 18.0 + i * 14, 4.0 + i * 3);
        Limb(p, {40, 60}, {10, 74}, 3, dark);
        Limb(p, {60, 60}, {90, 74}, 3, dark);
        Ball(p, {10, 74}, 6, 3, l.body);
        Ball(p, {90, 74}, 6, 3, l.body);
        Limb(p, {40, 52}, {16, 38}, 3, dark);
        Limb(p, {60, 52}, {84, 38}, 3, dark);
        Ball(p, {50, 56}, 30, 14, l.body);
        p.setPen(Rim(l.body.lighter(160)));
        p.drawLine(QPointF(30, 56), QPointF(70, 56));
        Eye(p, {24, 52}, 4, l.accent);
        Eye(p, {76, 52}, 4, l.accent);
        break;
    }
    }
}

void DrawSpiky(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    switch (l.pose) {
    case 0: {  // rolled-up spiny ball
        // Fourteen spikes 360 / 14 ≈ 25.7° apart, drawn before the ball.
        for (int i = 0; i < 14; ++i) Spike(p, {50, 50}, i * 360.0 / 14, 22, 44, 6, l.accent);
        Ball(p, {50, 50}, 26, 26, l.body);
        Eye(p, {42, 46}, 4, QColor(20, 20, 20));
        Eye(p, {58, 46}, 4, QColor(20, 20, 20));
        break;
    }
    case 1: {  // dome crawler on the floor
        // The floor fills y 84 to 100; spikes, legs and dome all meet its top edge.
        p.fillRect(QRectF(0, 84, 100, 16), QColor(70, 60, 70));
        for (int i = 0; i < 7; ++i) Spike(p, {50, 84}, 180 + 15 + i * 25, 28, 44, 5, l.accent);
        for (int i = 0; i < 4; ++i) Limb(p, {26.0 + i * 16, 80}, {22.0 + i * 18, 88}, 4, l.body.darker(150));
        p.setPen(Rim(RimOf(l.body)));
        p.setBrush(Shade(l.body, QRectF(18, 52, 64, 64)));
        // The chord's top half of a radius-32 circle centred at (50, 84) makes a dome resting on
        // the floor.
        p.drawChord(QRectF(18, 52, 64, 64), 0, 180 * 16);
        Eye(p, {36, 72}, 5, QColor(240, 40, 40));
        break;
    }
    case 2: {  // spiny bud on a stalk
        QPainterPath stem({50, 100});
        stem.cubicTo({40, 80}, {60, 70}, {50, 52});
        Tube(p, stem, 6, l.body);
        Poly(p, {{48, 84}, {24, 74}, {34, 88}}, l.body.lighter(120));
        Poly(p, {{52, 76}, {78, 66}, {68, 80}}, l.body.lighter(120));
        for (int i = 0; i < 10; ++i) Spike(p, {50, 38}, i * 36.0, 16, 34, 5, l.accent.lighter(120));
        Ball(p, {50, 38}, 18, 18, l.accent);
        Eye(p, {50, 38}, 6, l.body.darker(150));
        break;
    }
    default: {  // a circle of silver shards round a small core
        Glow(p, {50, 50}, 30, l.accent);
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(i * 60.0 + 15);
            // Each shard sits 28 from the centre at i × 60 + 15 degrees.
            const QPointF c(50 + std::cos(a) * 28, 50 + std::sin(a) * 28);
            p.save();
            p.translate(c);
            // The further 90° turn lines the shard's long local-y axis up with the radius, so each
            // shard points outward.
            p.rotate(i * 60.0 + 15 + 90);
            Poly(p, {{0, -16}, {5, 0}, {0, 16}, {-5, 0}}, l.body);
            p.restore();
        }
        Ball(p, {50, 50}, 9, 9, l.accent);
        break;
    }
    }
}

namespace {

// Upright mantis in a 100 x 140 box facing right.
void MantisFigure(QPainter& p, const Look& l, bool threat) {
    // The figure calls no Fit, so the caller must have fitted the 100 by 140 box first; the arms
    // are drawn after the head and body so they lie on top.
    const QColor dark = l.body.darker(150);
    Legs(p, {48, 92}, {{32, 112}, {60, 114}}, 6, dark);
    Limb(p, {32, 112}, {26, 136}, 5, dark);
    Limb(p, {60, 114}, {70, 136}, 5, dark);
    Ball(p, {40, 92}, 13, 20, l.body.darker(115));
    Limb(p, {48, 86}, {56, 50}, 13, l.body);
    Limb(p, {56, 38}, {42, 10}, 1.5, dark);
    Limb(p, {62, 36}, {78, 8}, 1.5, dark);
    Poly(p, {{46, 34}, {72, 28}, {62, 52}}, l.body.lighter(115));
    Eye(p, {54, 36}, 5, l.accent);
    Eye(p, {66, 33}, 4, l.accent);
    // The threat stance raises both arms, with scythes bending opposite ways (0.3 and -0.3);
    // otherwise a single arm folds forward.
    if (threat) {
        Limb(p, {54, 58}, {30, 40}, 6, l.body);
        Scythe(p, {30, 40}, {22, 6}, 0.3, l.accent);
        Limb(p, {58, 58}, {84, 46}, 6, l.body);
        Scythe(p, {84, 46}, {92, 10}, -0.3, l.accent);
    } else {
        Limb(p, {56, 58}, {78, 70}, 6, l.body);
        Scythe(p, {78, 70}, {76, 36}, -0.35, l.accent);
    }
}

}  // namespace

void DrawMantis(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 140);
    switch (l.pose) {
    case 1:  // clinging to a wall on the left
        p.fillRect(QRectF(0, 0, 12, 140), QColor(90, 80, 80));
        p.setPen(Rim(QColor(140, 130, 130)));
        // Wall marks every 24 units from y = 10, each dropping 6 across the 12-wide strip.
        for (int y = 10; y < 140; y += 24) p.drawLine(QPointF(0, y), QPointF(12, y + 6));
        // Read bottom-up, these steps put the box centre (50, 70) at (52, 70), scaled to 72% and
        // turned 90° clockwise, so the 140-tall figure spans about 101 units across; nothing
        // restores this transform.
        p.translate(52, 70);
        p.rotate(90);
        p.scale(0.72, 0.72);
        p.translate(-50, -70);
        MantisFigure(p, l, false);
        break;
    case 3:  // spinning: blades blur into rings
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            QColor c = l.accent;
            // Each inner ring is 8 smaller on every side, fainter (alpha 200, 150, 100), thinner
            // (3, 2.4, 1.8) and starts 40° further round; each spans 250°.
            c.setAlpha(200 - i * 50);
            p.setPen(QPen(c, 3.0 - i * 0.6));
            p.drawArc(QRectF(6.0 + i * 8, 20.0 + i * 8, 88.0 - i * 16, 76.0 - i * 16), (30 + i * 40) * 16, 250 * 16);
        }
        MantisFigure(p, l, true);
        break;
    default:
        // The default covers pose 0 and any unlisted value; only pose 2 gets the raised threat
        // arms here.
        MantisFigure(p, l, l.pose == 2);
        break;
    }
}

void DrawHumanoid(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor dark = l.body.darker(150);
    if (l.pose == 1) {  // lava man rising out of his pool
        Glow(p, {50, 88}, 40, l.accent);
        Ball(p, {50, 90}, 44, 9, l.accent.darker(110));
        Limb(p, {36, 44}, {18, 18}, 9, l.body);
        Limb(p, {64, 44}, {82, 18}, 9, l.body);
        Poly(p, {{28, 88}, {32, 44}, {40, 30}, {60, 30}, {68, 44}, {72, 88}}, l.body);
        Ball(p, {50, 24}, 14, 13, l.body.lighter(110));
        for (const QPointF& d : {QPointF(38, 60), QPointF(58, 70), QPointF(48, 50)})
            Ball(p, d, 3.5, 3.5, l.accent);
        Eye(p, {44, 22}, 4, l.accent.lighter(120));
        Eye(p, {56, 22}, 4, l.accent.lighter(120));
        return;
    }
    // hunched zombie reaching forward
    p.fillRect(QRectF(0, 94, 100, 6), QColor(60, 60, 70));
    Limb(p, {44, 66}, {34, 94}, 8, dark);
    Limb(p, {52, 66}, {60, 94}, 8, dark);
    QPainterPath back({46, 68});
    back.quadTo({38, 44}, {56, 30});
    // The back is one curved tube, 18 thick, from the hips at (46, 68) to the shoulders at (56,
    // 30).
    Tube(p, back, 18, l.body);
    Limb(p, {56, 38}, {84, 46}, 6, l.body);
    Limb(p, {84, 46}, {92, 58}, 5, l.body);
    Ball(p, {66, 24}, 13, 12, l.body.lighter(115));
    Eye(p, {70, 22}, 3.5, l.accent);
    Eye(p, {62, 22}, 3.5, l.accent);
    p.setPen(Rim(dark));
    p.drawLine(QPointF(62, 31), QPointF(72, 30));
}

void DrawFlat(QPainter& p, const Look& l, const Frame& f) {
    // Fit is called inside each case because pose 1 needs the wider 144 by 100 box.
    switch (l.pose) {
    case 0: {  // armoured flat flyer with banded plates
        Fit(p, f, 100, 100);
        Poly(p, {{14, 50}, {4, 40}, {4, 60}}, l.body.darker(130));
        Ball(p, {52, 50}, 40, 16, l.body);
        p.setPen(Rim(l.accent));
        p.setBrush(Qt::NoBrush);
        // Arcs from -70° spanning 140° are the right-hand sides of their ellipses, giving four
        // plate edges 14 apart.
        for (int i = 0; i < 4; ++i) p.drawArc(QRectF(20.0 + i * 14, 36, 18, 28), -70 * 16, 140 * 16);
        Poly(p, {{88, 44}, {100, 50}, {88, 56}}, l.accent);
        Eye(p, {80, 46}, 4, QColor(240, 40, 40));
        break;
    }
    case 1: {  // glider: a delta wing sailing right
        Fit(p, f, 144, 100);
        p.setPen(Rim(QColor(200, 220, 255, 120)));
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(4, 36.0 + i * 14), QPointF(28, 36.0 + i * 14));
        Poly(p, {{134, 50}, {40, 14}, {60, 50}, {40, 86}}, l.body);
        Poly(p, {{60, 50}, {30, 42}, {30, 58}}, l.body.darker(130));
        Ball(p, {100, 50}, 14, 7, l.accent);
        Eye(p, {118, 50}, 3.5, QColor(240, 60, 60));
        break;
    }
    case 2: {  // ray: broad wings, whip tail, see-through
        Fit(p, f, 100, 100);
        QPainterPath tail({50, 60});
        tail.cubicTo({50, 80}, {70, 86}, {62, 98});
        Tube(p, tail, 2.5, l.body.darker(120));
        QColor see = l.body;
        // Alpha 190 lets the tail show faintly through the wing.
        see.setAlpha(190);
        Poly(p, {{50, 22}, {96, 48}, {70, 52}, {50, 66}, {30, 52}, {4, 48}}, see);
        for (const QPointF& s : {QPointF(36, 46), QPointF(64, 46), QPointF(50, 40)}) Ball(p, s, 3.5, 3.5, l.accent);
        Eye(p, {44, 30}, 3, QColor(40, 20, 60));
        Eye(p, {56, 30}, 3, QColor(40, 20, 60));
        break;
    }
    default: {  // bat-winged flyer
        Fit(p, f, 100, 100);
        Poly(p, {{46, 44}, {26, 26}, {4, 34}, {12, 44}, {6, 58}, {22, 54}, {30, 66}, {46, 56}}, l.body.darker(115));
        Poly(p, {{54, 44}, {74, 26}, {96, 34}, {88, 44}, {94, 58}, {78, 54}, {70, 66}, {54, 56}}, l.body.darker(115));
        Ball(p, {50, 52}, 12, 16, l.body);
        Poly(p, {{42, 40}, {40, 26}, {48, 36}}, l.body);
        Poly(p, {{58, 40}, {60, 26}, {52, 36}}, l.body);
        Eye(p, {45, 46}, 3.5, l.accent);
        Eye(p, {55, 46}, 3.5, l.accent);
        break;
    }
    }
}

void DrawSkree(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    // Pose 0 hangs under a ceiling strip; other poses draw streaks and then a 28° turn about (50,
    // 50) that stays on the painter for every later shape.
    if (l.pose == 0) p.fillRect(QRectF(0, 0, 100, 10), QColor(90, 80, 90));
    else {
        p.setPen(Rim(QColor(200, 220, 255, 140)));
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(62.0 + i * 12, 4), QPointF(78.0 + i * 12, 26));
        p.translate(50, 50);
        p.rotate(28);
        p.translate(-50, -50);
    }
    Poly(p, {{20, 22}, {2, 40}, {34, 32}}, l.body.darker(120));
    Poly(p, {{80, 22}, {98, 40}, {66, 32}}, l.body.darker(120));
    Ball(p, {50, 28}, 24, 18, l.body);
    // drill beak, banded so it reads as turning
    Poly(p, {{34, 36}, {66, 36}, {50, 96}}, l.accent);
    p.setPen(Rim(l.accent.darker(170)));
    for (int i = 0; i < 4; ++i) {
        const double y = 46 + i * 11.0;
        // half is the beak's half-width at y, shrinking linearly from 16 at y = 36 to 0 at the tip
        // y = 96; y = 46 gives 16 × 50 / 60 ≈ 13.3, so each band stays inside the beak.
        const double half = 16 * (96 - y) / 60;
        // Each band drops 5 from left to right, so the stripes slant.
        p.drawLine(QPointF(50 - half, y), QPointF(50 + half, y + 5));
    }
    Eye(p, {40, 26}, 4, QColor(250, 250, 250));
    Eye(p, {60, 26}, 4, QColor(250, 250, 250));
}

void DrawWorm(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    switch (l.pose) {
    case 0: {  // leech with a ringed sucker mouth
        QPainterPath body({12, 80});
        body.cubicTo({20, 30}, {60, 90}, {80, 34});
        Tube(p, body, 16, l.body);
        p.setPen(Rim(l.body.lighter(160)));
        p.setBrush(Qt::NoBrush);
        // Rings at roughly every 15% of the body's length, stopping before 90%, short of the head
        // at (82, 30).
        for (double t = 0.15; t < 0.9; t += 0.15) {
            const QPointF c = body.pointAtPercent(t);
            p.drawEllipse(c, 4.0, 4.0);
        }
        Ball(p, {82, 30}, 10, 10, l.body.darker(110));
        Ball(p, {84, 28}, 5, 5, l.accent);
        Ball(p, {84, 28}, 2, 2, QColor(30, 0, 10));
        break;
    }
    case 1: {  // grub of shrinking segments
        // The loop counts down so the smaller rear segments paint first and the bigger front ones
        // overlap them; i = 5 gives x = 85 and r = 7.5, i = 0 gives x = 20 and r = 15.
        for (int i = 5; i >= 0; --i) {
            const double x = 20 + i * 13.0;
            const double y = 60 - std::sin(i * 0.8) * 10;
            const double r = 15 - i * 1.5;
            // Each leg is drawn just before its own segment, so that segment covers the leg's top.
            Limb(p, {x, y + r * 0.6}, {x - 3, y + r + 6}, 2.5, l.accent);
            Ball(p, {x, y}, r, r * 0.9, l.body);
        }
        Ball(p, {14, 56}, 10, 10, l.accent.lighter(130));
        Poly(p, {{6, 60}, {0, 66}, {8, 64}}, l.accent);
        Eye(p, {12, 52}, 3, QColor(20, 20, 20));
        break;
    }
    default: {  // coil creature, loops overlapping towards its head
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 8; ++i) {
            const double x = 18 + i * 8.5;
            // y = 66 - 26 sin(0.45i) rises to about 40.6 at i = 3 and comes back near 66 by i = 7.
            const double y = 66 - std::sin(i * 0.45) * 26;
            // Each loop is stroked with a 6-wide rim pen, then a 4-wide body pen, leaving a 1-unit
            // outline; later loops paint over earlier ones.
            p.setPen(QPen(RimOf(l.body), 6));
            p.drawEllipse(QPointF(x, y), 10.0, 16.0);
            p.setPen(QPen(l.body, 4));
            p.drawEllipse(QPointF(x, y), 10.0, 16.0);
        }
        Ball(p, {86, 36}, 10, 10, l.body.lighter(110));
        Eye(p, {88, 34}, 4, l.accent);
        break;
    }
    }
}

void DrawBird(QPainter& p, const Look& l, const Frame& f) {
    // Pose 0 uses the wider 144 by 100 box and returns; any other pose swoops in 100 by 100.
    if (l.pose == 0) {  // gliding with wings raised
        Fit(p, f, 144, 100);
        // The far wing goes first, then the body and the near wing on top, so the body sits
        // between them.
        Poly(p, {{66, 52}, {30, 10}, {10, 18}, {50, 58}}, l.body.lighter(115));
        Poly(p, {{30, 60}, {6, 54}, {8, 72}}, l.body.darker(120));
        Ball(p, {66, 60}, 36, 14, l.body);
        Poly(p, {{74, 52}, {110, 8}, {128, 18}, {86, 58}}, l.body.lighter(125));
        Ball(p, {106, 50}, 12, 11, l.body);
        Poly(p, {{116, 46}, {138, 52}, {116, 56}}, l.accent);
        Eye(p, {108, 46}, 3.5, QColor(250, 250, 250));
        return;
    }
    // swooping down to the left, wings swept back
    Fit(p, f, 100, 100);
    p.setPen(Rim(QColor(200, 220, 255, 140)));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(70.0 + i * 8, 8), QPointF(90.0 + i * 4, 28));
    Poly(p, {{56, 40}, {90, 30}, {70, 56}}, l.body.darker(120));
    Ball(p, {48, 54}, 26, 13, l.body);
    Poly(p, {{48, 46}, {84, 12}, {62, 58}}, l.body.lighter(125));
    Poly(p, {{72, 60}, {96, 70}, {92, 56}}, l.body.darker(120));
    Ball(p, {24, 64}, 11, 10, l.body);
    Poly(p, {{16, 66}, {2, 80}, {20, 72}}, l.accent);
    Eye(p, {24, 60}, 3.5, QColor(250, 250, 250));
}

// clang-format on
}  // namespace kelt::art

// Statues, machines, blobs, bosses and the fiery and watery things.
#include <QtMath>

#include "species/SpeciesArtKit.hpp"

// Drawing laid out by hand, a shape a line: the formatter leaves it as it is.
// clang-format off
namespace kelt::art {

// Draws the larger creatures' pictures: statues, machines, hoppers, the flower, reptiles, fish,
// seahorses, rings, flames and the domed DrawMetroid figure. Each Draw function first passes Fit
// the box its coordinates are laid out in. That box is 100 by 100 in most cases, 100 by 147 here
// and 100 by 144 for the seahorse. Look.pose then picks a variant, usually through a switch whose
// default takes every unlisted value, and Look.body and Look.accent give the colours, often
// lightened or darkened. Shapes are painted back to front, so later ones cover earlier ones. Where
// QPainter is called directly, the pen and brush are set just before, because the painter keeps
// whatever the previous call left.
void DrawStatue(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 147);
    // H equals the box height, so each y below reads as a height above the bottom edge; H - 16 =
    // 131 is the plinth's top, shared by both poses.
    const double H = 147;
    const QColor stone = l.body;
    const QColor dark = stone.darker(140);
    // The plinth is filled first, then outlined with no brush so the outline doesn't repaint the
    // fill.
    p.fillRect(QRectF(8, H - 16, 84, 14), dark);
    p.setPen(Rim(RimOf(dark)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, H - 16, 84, 14));
    // Pose 0 draws and returns early; every other pose value falls through to the standing figure.
    if (l.pose == 0) {  // seated bird-headed figure holding an orb on its knee
        Poly(p, {{26, H - 104}, {8, H - 62}, {26, H - 62}}, dark);
        Limb(p, {36, H - 58}, {70, H - 56}, 16, stone);
        Limb(p, {72, H - 54}, {74, H - 20}, 13, stone);
        Poly(p, {{76, H - 20}, {92, H - 20}, {90, H - 14}, {70, H - 14}}, stone.darker(110));
        Poly(p, {{24, H - 56}, {62, H - 58}, {58, H - 106}, {28, H - 108}}, stone);
        Limb(p, {52, H - 98}, {66, H - 76}, 9, stone.lighter(110));
        // The glow sits under the orb at the same centre, (78, 147 - 72 = 75), so the light seems
        // to come from the orb.
        Glow(p, {78, H - 72}, 14, l.accent);
        Ball(p, {78, H - 72}, 8, 8, l.accent);
        Ball(p, {44, H - 120}, 15, 13, stone);
        Poly(p, {{56, H - 126}, {84, H - 114}, {56, H - 110}}, stone.lighter(120));
        Poly(p, {{34, H - 130}, {16, H - 142}, {40, H - 134}}, stone);
        Eye(p, {48, H - 122}, 3.5, l.accent);
        return;
    }
    // standing god, wings spread and arms raised under a halo
    Glow(p, {50, H - 124}, 30, l.accent);
    // The two wings mirror each other about x = 50: each x in one is 100 minus the matching x in
    // the other (30 and 70, 2 and 98).
    Poly(p, {{30, H - 100}, {2, H - 132}, {4, H - 60}, {30, H - 70}}, dark);
    Poly(p, {{70, H - 100}, {98, H - 132}, {96, H - 60}, {70, H - 70}}, dark);
    Limb(p, {40, H - 60}, {38, H - 18}, 12, stone);
    Limb(p, {60, H - 60}, {62, H - 18}, 12, stone);
    Poly(p, {{32, H - 58}, {68, H - 58}, {74, H - 106}, {26, H - 106}}, stone);
    Limb(p, {28, H - 100}, {16, H - 134}, 8, stone.lighter(110));
    Limb(p, {72, H - 100}, {84, H - 134}, 8, stone.lighter(110));
    Ball(p, {50, H - 118}, 14, 13, stone);
    Poly(p, {{58, H - 122}, {78, H - 108}, {56, H - 110}}, stone.lighter(120));
    Eye(p, {52, H - 121}, 3.5, l.accent);
    // Drawn last with an accent pen, this 20-unit band crosses the torso at height 84, above every
    // other shape.
    p.setPen(Rim(l.accent));
    p.drawLine(QPointF(40, H - 84), QPointF(60, H - 84));
}

// Fits a 100 by 100 box; any pose other than 0 or 1 gets the robot, and each case sets its own pen
// and brush before drawing directly.
void DrawMachine(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor metal = l.body;
    switch (l.pose) {
    case 0: {  // refill station: cabinet, glowing tank, lamp and hose
        p.fillRect(QRectF(10, 88, 80, 8), metal.darker(160));
        p.setPen(Rim(RimOf(metal)));
        p.setBrush(Shade(metal, QRectF(22, 14, 52, 76)));
        p.drawRoundedRect(QRectF(22, 14, 52, 76), 6, 6);
        p.setBrush(QColor(10, 14, 30));
        // A dark window (y 30 to 70) is painted first; the accent fill drawn over it covers only y
        // 46 to 69, leaving the top 16 units dark as an unfilled tank.
        p.drawRect(QRectF(32, 30, 32, 40));
        Glow(p, {48, 58}, 22, l.accent);
        // With no pen, the fill has no outline and stays one unit inside the window on each side
        // (33..63 within 32..64).
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawRect(QRectF(33, 46, 30, 23));
        p.setPen(Rim(l.accent.lighter(150)));
        // Three bars at x = 38, 47 and 56, 9 apart, inside the fluid.
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(38.0 + i * 9, 50), QPointF(38.0 + i * 9, 64));
        Glow(p, {48, 21}, 8, l.accent);
        Ball(p, {48, 21}, 3.5, 3.5, l.accent.lighter(140));
        QPainterPath hose({74, 40});
        hose.cubicTo({92, 40}, {96, 62}, {84, 74});
        Tube(p, hose, 4, metal.darker(140));
        Poly(p, {{80, 72}, {90, 72}, {88, 84}, {82, 84}}, metal.lighter(120));
        break;
    }
    case 1: {  // trophy cup
        Glow(p, {50, 40}, 40, l.accent);
        // A 5-wide rim-coloured pen with no brush draws the handles as open arcs.
        p.setPen(QPen(RimOf(l.body), 5));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: the
        // left handle spans 90° to 270° (its left half) and the right one -90° to 90° (its right
        // half).
        p.drawArc(QRectF(10, 20, 24, 28), 90 * 16, 180 * 16);
        p.drawArc(QRectF(66, 20, 24, 28), -90 * 16, 180 * 16);
        // The bowl is painted after the handles so it hides their inner ends.
        Poly(p, {{20, 14}, {80, 14}, {72, 46}, {56, 58}, {44, 58}, {28, 46}}, l.body);
        Poly(p, {{46, 58}, {54, 58}, {56, 76}, {44, 76}}, l.body.darker(120));
        Poly(p, {{28, 76}, {72, 76}, {76, 88}, {24, 88}}, l.body.darker(110));
        Poly(p, {{50, 22}, {54, 32}, {64, 32}, {56, 38}, {59, 48}, {50, 42}, {41, 48}, {44, 38}, {36, 32}, {46, 32}},
             l.accent);
        break;
    }
    default: {  // robot on treads, visor and pincers
        // The antenna comes before the head so the head covers its root.
        Limb(p, {50, 20}, {50, 6}, 2, metal);
        Glow(p, {50, 6}, 7, l.accent);
        p.setPen(Rim(RimOf(metal)));
        p.setBrush(Shade(metal, QRectF(30, 18, 40, 24)));
        p.drawRoundedRect(QRectF(30, 18, 40, 24), 4, 4);
        p.setBrush(l.accent);
        p.drawRect(QRectF(36, 26, 28, 7));
        p.setBrush(Shade(metal.darker(110), QRectF(26, 44, 48, 30)));
        p.drawRoundedRect(QRectF(26, 44, 48, 30), 4, 4);
        Limb(p, {26, 50}, {10, 66}, 6, metal);
        Limb(p, {74, 50}, {90, 66}, 6, metal);
        Poly(p, {{6, 66}, {14, 64}, {12, 76}}, l.accent);
        Poly(p, {{94, 66}, {86, 64}, {88, 76}}, l.accent);
        p.setBrush(QColor(40, 40, 50));
        p.setPen(Rim(RimOf(metal)));
        // The tread's corner radius 8 is half its height of 16, so its ends are fully round.
        p.drawRoundedRect(QRectF(20, 76, 60, 16), 8, 8);
        // Four wheels at x = 29, 43, 57 and 71 inside the tread, which runs from 20 to 80.
        for (int i = 0; i < 4; ++i) Ball(p, {29.0 + i * 14, 84}, 5, 5, metal.darker(130));
        break;
    }
    }
}

void DrawHopper(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor dark = l.body.darker(160);
    switch (l.pose) {
    case 0: {  // dome with bent legs, mid-crouch
        // s is -1 and then 1, so each leg is drawn twice, mirrored about x = 50; the hip 50 + s *
        // 18 lands at 32 and 68.
        for (double s : {-1.0, 1.0}) {  // frog legs folded for the jump
            Limb(p, {50 + s * 18, 60}, {50 + s * 42, 28}, 8, dark);
            Limb(p, {50 + s * 42, 28}, {50 + s * 38, 86}, 6, dark);
            Poly(p, {{50 + s * 28, 90}, {50 + s * 48, 90}, {50 + s * 38, 84}}, l.body.darker(120));
        }
        Ball(p, {50, 52}, 28, 22, l.body);
        Eye(p, {40, 46}, 6.5, l.accent);
        Eye(p, {60, 46}, 6.5, l.accent);
        p.setPen(Rim(dark));
        p.setBrush(Qt::NoBrush);
        // An arc from 200° spanning 140° passes through 270°, the bottom of its rectangle, so it
        // reads as a smile.
        p.drawArc(QRectF(40, 54, 20, 10), 200 * 16, 140 * 16);
        break;
    }
    case 1: {  // cell: membrane, nucleus, specks
        QColor membrane = l.body;
        // Alpha 150 of 255 lets the glow show through the membrane.
        membrane.setAlpha(150);
        Glow(p, {50, 50}, 46, l.body);
        Ball(p, {50, 50}, 38, 34, membrane);
        Ball(p, {56, 46}, 14, 12, l.accent);
        Ball(p, {57, 46}, 5, 5, l.accent.darker(170));
        for (const QPointF& s : {QPointF(30, 40), QPointF(36, 66), QPointF(64, 70), QPointF(72, 36)})
            Ball(p, s, 3.5, 3.5, l.body.lighter(140));
        break;
    }
    case 2: {  // mutant: lumpy, many eyes, tentacles
        // Tentacles come first so the lumps cover their roots at y = 64.
        for (int i = 0; i < 5; ++i) {
            QPainterPath t({30.0 + i * 10, 64});
            // The end x is 26 + 12i, plus 6 on odd i, so the tips land at 26, 44, 50, 68 and 74
            // rather than evenly.
            t.quadTo({20.0 + i * 14, 84}, {26.0 + i * 12 + (i % 2) * 6, 96});
            Tube(p, t, 4, l.body.darker(120));
        }
        Ball(p, {38, 48}, 24, 22, l.body);
        Ball(p, {62, 52}, 22, 20, l.body.lighter(110));
        Ball(p, {50, 32}, 18, 14, l.body);
        Eye(p, {38, 44}, 5, l.accent);
        Eye(p, {60, 48}, 6, l.accent);
        Eye(p, {50, 30}, 4, l.accent);
        Eye(p, {70, 60}, 3, l.accent);
        break;
    }
    default: {  // blob popping out of a pipe
        p.setPen(Rim(RimOf(l.accent)));
        // One brush shades both the pipe body and its wider rim; the rim is drawn second so it
        // overlaps the body's top from 70 to 72.
        p.setBrush(Shade(l.accent, QRectF(24, 62, 52, 38)));
        p.drawRect(QRectF(28, 70, 44, 30));
        p.drawRect(QRectF(22, 62, 56, 10));
        // Drawn after the pipe, the blob's lower edge at 42 + 24 = 66 overlaps the rim, which
        // starts at 62.
        Ball(p, {50, 42}, 22, 24, l.body);
        Eye(p, {42, 36}, 5, QColor(250, 250, 250));
        Eye(p, {58, 36}, 5, QColor(250, 250, 250));
        p.setPen(Rim(l.body.darker(170)));
        p.setBrush(l.body.darker(200));
        // A chord from 180° spanning 180° is the lower half of its ellipse, an open mouth.
        p.drawChord(QRectF(40, 44, 20, 14), 180 * 16, 180 * 16);
        break;
    }
    }
}

void DrawFlower(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    QPainterPath vine({50, 0});
    vine.cubicTo({40, 10}, {60, 16}, {50, 26});
    Tube(p, vine, 6, QColor(70, 140, 60));
    for (int i = 0; i < 8; ++i) {
        // Each petal has its own save and restore so the 45° turns don't add up from one petal to
        // the next.
        p.save();
        p.translate(50, 54);
        p.rotate(i * 45.0 + 22.5);
        // In the turned frame each petal sits 30 units from the centre (50, 54); odd i use l.body
        // and even i a darker shade, so the colours alternate.
        Ball(p, {0, -30}, 11, 19, i % 2 ? l.body : l.body.darker(115));
        p.restore();
    }
    Glow(p, {50, 54}, 30, l.accent);
    Ball(p, {50, 54}, 18, 18, l.accent);
    Ball(p, {50, 54}, 8, 8, QColor(255, 240, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200, 200));
    for (const QPointF& s : {QPointF(10, 14), QPointF(88, 20), QPointF(8, 86), QPointF(92, 90), QPointF(20, 40)})
        p.drawEllipse(s, 2.5, 2.5);
}

void DrawReptile(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor dark = l.body.darker(150);
    switch (l.pose) {
    case 0: {  // horned giant: pear body, belly spikes, claws
        // Four back spikes at angles 190, 204, 218 and 232 are drawn before the body, which paints
        // over them where they overlap.
        for (int i = 0; i < 4; ++i) Spike(p, {50, 60}, 190 + i * 14, 30, 46, 5, l.body.lighter(130));
        Ball(p, {50, 64}, 34, 32, l.body);
        Ball(p, {56, 70}, 18, 22, l.body.lighter(140));
        for (int i = 0; i < 3; ++i) Spike(p, {60.0, 58.0 + i * 12}, 0, 12, 24, 4, l.accent.lighter(110));
        Limb(p, {24, 60}, {12, 74}, 8, l.body);
        // Three claws fan out from the hand at (12, 74) to x = 4, 9 and 14.
        for (int i = 0; i < 3; ++i) Limb(p, {12, 74}, {4.0 + i * 5, 84}, 2.5, QColor(240, 240, 230));
        Limb(p, {36, 92}, {34, 98}, 10, dark);
        Limb(p, {64, 92}, {66, 98}, 10, dark);
        Ball(p, {54, 26}, 18, 16, l.body);
        Poly(p, {{42, 16}, {30, 0}, {48, 12}}, QColor(240, 230, 200));
        Poly(p, {{64, 14}, {74, 0}, {68, 18}}, QColor(240, 230, 200));
        Eye(p, {50, 22}, 4, l.accent);
        Eye(p, {64, 22}, 4, l.accent);
        p.setPen(Rim(dark.darker(130)));
        p.setBrush(QColor(40, 0, 0));
        p.drawChord(QRectF(44, 28, 24, 12), 180 * 16, 180 * 16);
        break;
    }
    case 1: {  // dragon: long neck, wings, tail curling left
        QPainterPath tail({30, 72});
        // The tail curls from (30, 72) to (24, 96) and is drawn first so the body hides its root.
        tail.cubicTo({10, 80}, {6, 96}, {24, 96});
        Tube(p, tail, 8, l.body);
        Poly(p, {{46, 54}, {20, 10}, {34, 30}, {10, 30}, {38, 60}}, l.body.darker(125));
        Ball(p, {46, 72}, 22, 16, l.body);
        QPainterPath neck({58, 64});
        neck.cubicTo({74, 56}, {64, 34}, {74, 24});
        Tube(p, neck, 11, l.body);
        Poly(p, {{56, 58}, {96, 20}, {88, 44}, {74, 56}}, l.body.darker(110));
        Ball(p, {78, 22}, 11, 8, l.body.lighter(110));
        Poly(p, {{86, 18}, {100, 24}, {86, 28}}, l.body.lighter(110));
        Poly(p, {{72, 16}, {66, 4}, {78, 14}}, l.accent);
        Eye(p, {78, 20}, 3, l.accent);
        Limb(p, {40, 84}, {38, 96}, 6, dark);
        Limb(p, {54, 84}, {58, 96}, 6, dark);
        break;
    }
    case 2: {  // winged space dragon, crest and spiked tail
        Poly(p, {{44, 44}, {4, 6}, {14, 30}, {2, 40}, {16, 52}, {6, 66}, {40, 62}}, l.body.darker(120));
        Poly(p, {{56, 44}, {96, 6}, {86, 30}, {98, 40}, {84, 52}, {94, 66}, {60, 62}}, l.body.darker(120));
        QPainterPath tail({50, 74});
        tail.cubicTo({50, 92}, {76, 90}, {86, 96});
        Tube(p, tail, 6, l.body);
        Poly(p, {{84, 90}, {100, 98}, {82, 100}}, l.accent);
        Ball(p, {50, 58}, 13, 20, l.body);
        Limb(p, {50, 42}, {52, 26}, 8, l.body);
        Ball(p, {54, 22}, 10, 8, l.body.lighter(115));
        Poly(p, {{60, 20}, {82, 28}, {60, 28}}, l.body.lighter(130));
        Poly(p, {{48, 18}, {30, 4}, {52, 14}}, l.body.lighter(120));
        Glow(p, {56, 20}, 8, l.accent);
        Eye(p, {56, 20}, 3, l.accent);
        Limb(p, {44, 74}, {40, 88}, 5, dark);
        Limb(p, {40, 88}, {34, 92}, 3, QColor(240, 240, 230));
        break;
    }
    default: {  // sea serpent looping out of the water
        QPainterPath body({8, 80});
        body.cubicTo({20, 30}, {40, 30}, {48, 70});
        body.cubicTo({54, 96}, {72, 70}, {74, 32});
        Tube(p, body, 14, l.body);
        p.setPen(Rim(l.body.lighter(170)));
        p.setBrush(Qt::NoBrush);
        // Dots at t = 0.08, 0.17 … 0.89 give ten scales spaced by path length, stopping before the
        // head end.
        for (double t = 0.08; t < 0.95; t += 0.09) p.drawEllipse(body.pointAtPercent(t), 2.5, 2.5);
        Ball(p, {78, 26}, 12, 9, l.body.lighter(110));
        Poly(p, {{70, 18}, {62, 6}, {78, 16}}, l.accent);
        Poly(p, {{86, 26}, {100, 30}, {86, 32}}, l.body.lighter(110));
        Eye(p, {80, 23}, 3, QColor(250, 230, 60));
        QColor water = l.accent;
        water.setAlpha(140);
        // Translucent water (alpha 140) from y = 84 down covers the coil's low ends, so they look
        // submerged.
        p.fillRect(QRectF(0, 84, 100, 16), water);
        p.setPen(Rim(l.accent.lighter(130)));
        // Five arcs, each 20 wide, span the full 100 units; 0 to 180° is the upper half of each
        // arc.
        for (int i = 0; i < 5; ++i) p.drawArc(QRectF(i * 20.0, 80, 20, 8), 0, 180 * 16);
        break;
    }
    }
}

void DrawFish(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    const QColor dark = l.body.darker(150);
    switch (l.pose) {
    case 0: {  // fish with a horn, bubbles rising
        Poly(p, {{22, 50}, {4, 32}, {8, 50}, {4, 68}}, l.body.darker(120));
        Poly(p, {{44, 36}, {58, 20}, {64, 38}}, l.body.darker(115));
        Ball(p, {52, 52}, 32, 18, l.body);
        Poly(p, {{76, 40}, {98, 24}, {82, 46}}, l.accent);
        Eye(p, {70, 48}, 4.5, QColor(20, 20, 40));
        p.setPen(Rim(l.accent));
        p.setBrush(Qt::NoBrush);
        for (const QPointF& b : {QPointF(86, 70), QPointF(92, 82), QPointF(84, 92)}) p.drawEllipse(b, 3.0, 3.0);
        break;
    }
    case 1: {  // crab: wide shell, raised claws, eye stalks
        // Each pass draws a mirrored pair of legs: left feet at x = 12, 16 and 20, right feet at
        // 88, 84 and 80, each pair 6 lower than the last.
        for (int i = 0; i < 3; ++i) {
            Limb(p, {36, 66}, {12.0 + i * 4, 80.0 + i * 6}, 3.5, dark);
            Limb(p, {64, 66}, {88.0 - i * 4, 80.0 + i * 6}, 3.5, dark);
        }
        Limb(p, {30, 56}, {16, 34}, 5, l.body);
        Limb(p, {70, 56}, {84, 34}, 5, l.body);
        Poly(p, {{16, 34}, {2, 18}, {12, 14}, {18, 24}, {24, 16}, {26, 30}}, l.body.lighter(110));
        Poly(p, {{84, 34}, {98, 18}, {88, 14}, {82, 24}, {76, 16}, {74, 30}}, l.body.lighter(110));
        Ball(p, {50, 62}, 26, 16, l.body);
        Limb(p, {42, 50}, {40, 38}, 2, dark);
        Limb(p, {58, 50}, {60, 38}, 2, dark);
        Eye(p, {40, 36}, 4, l.accent);
        Eye(p, {60, 36}, 4, l.accent);
        break;
    }
    default: {  // flying lobster: ringed tail, big claws, sheer wings
        // The wing gets its own save/restore so the translate and the -20° turn apply to it alone.
        p.save();
        p.setPen(Rim(QColor(230, 245, 255, 200)));
        p.setBrush(QColor(200, 230, 255, 110));
        p.translate(44, 34);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 22, 9);
        p.restore();
        // Tail rings step 5 to the left and shrink: radii 9 by 7, 8 by 6.2, 7 by 5.4, 6 by 4.6.
        for (int i = 0; i < 4; ++i) Ball(p, {22.0 - i * 5, 60.0 + i * 2}, 9 - i, 7 - i * 0.8, l.body.darker(110));
        Poly(p, {{6, 66}, {0, 58}, {0, 74}}, l.body);
        Ball(p, {48, 56}, 22, 11, l.body);
        Limb(p, {66, 52}, {80, 36}, 4, l.body);
        Limb(p, {66, 60}, {82, 74}, 4, l.body);
        Ball(p, {86, 30}, 9, 6, l.body.lighter(115));
        Ball(p, {88, 78}, 9, 6, l.body.lighter(115));
        Limb(p, {68, 52}, {98, 46}, 1.2, l.accent);
        Eye(p, {64, 52}, 3, QColor(20, 20, 20));
        break;
    }
    }
}

void DrawSeahorse(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 144);
    // Only pose 1 adds the glow and fins behind the body, and only pose 0 adds spots after it; any
    // other pose gets neither.
    if (l.pose == 1) {
        Glow(p, {50, 80}, 50, l.accent);
        for (int i = 0; i < 4; ++i)
            Poly(p, {{26.0 + i * 6, 60.0 + i * 14}, {8.0 + i * 4, 50.0 + i * 14}, {22.0 + i * 6, 70.0 + i * 14}}, l.accent);
    }
    // The body is three joined cubic curves from the neck at (58, 44) to the curled tail tip at
    // (54, 120), thickened by Tube.
    QPainterPath body({58, 44});
    body.cubicTo({30, 60}, {40, 96}, {60, 100});
    body.cubicTo({80, 104}, {74, 134}, {54, 132});
    body.cubicTo({42, 130}, {44, 118}, {54, 120});
    Tube(p, body, 18, l.body);
    Poly(p, {{40, 62}, {24, 70}, {36, 78}}, l.body.lighter(120));
    Ball(p, {60, 34}, 16, 13, l.body);
    Poly(p, {{70, 30}, {98, 38}, {96, 46}, {70, 42}}, l.body.lighter(110));
    Poly(p, {{50, 24}, {44, 6}, {58, 20}}, l.body.lighter(125));
    Poly(p, {{58, 22}, {60, 4}, {66, 22}}, l.body.lighter(125));
    Eye(p, {62, 30}, 4, l.pose == 1 ? QColor(255, 250, 200) : QColor(20, 20, 20));
    if (l.pose == 0) {
        for (const QPointF& s : {QPointF(48, 74), QPointF(54, 92), QPointF(62, 110)}) Ball(p, s, 3, 3, l.accent);
    }
}

void DrawRing(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    switch (l.pose) {
    case 0: {  // ring of fireballs round an empty eye
        Glow(p, {50, 50}, 48, l.body.darker(130));
        for (int i = 0; i < 8; ++i) {
            // a is i × 45° in radians; at radius 32 the fireballs sit at (82, 50) for i = 0 and at
            // (50, 82) for i = 2, since y grows downward.
            const double a = qDegreesToRadians(i * 45.0);
            const QPointF c(50 + std::cos(a) * 32, 50 + std::sin(a) * 32);
            Glow(p, c, 14, l.accent);
            Ball(p, c, 8, 8, l.body);
            Ball(p, c, 3.5, 3.5, l.accent);
        }
        Ball(p, {50, 50}, 9, 9, l.body.darker(130));
        Eye(p, {50, 50}, 4, l.accent);
        break;
    }
    case 1: {  // glowing ring with turning marks
        Glow(p, {50, 50}, 48, l.body);
        p.setBrush(Qt::NoBrush);
        // The ring is stroked twice on one circle: an 18-wide rim pen, then a 14-wide body pen,
        // leaving a 2-unit edge on each side.
        p.setPen(QPen(RimOf(l.body), 18));
        p.drawEllipse(QPointF(50, 50), 30, 30);
        p.setPen(QPen(l.body, 14));
        p.drawEllipse(QPointF(50, 50), 30, 30);
        p.setPen(QPen(l.accent, 4, Qt::SolidLine, Qt::RoundCap));
        // Six 20° arcs start every 60° on the radius-30 circle, the ring's centreline.
        for (int i = 0; i < 6; ++i) p.drawArc(QRectF(20, 20, 60, 60), i * 60 * 16, 20 * 16);
        break;
    }
    case 2: {  // fireball with a streaming tail
        Glow(p, {58, 42}, 42, l.body);
        // The tail is drawn before the ball; its base points (44, 30) and (70, 54) lie within 22
        // of the ball's centre, so the ball hides them.
        Poly(p, {{44, 30}, {4, 92}, {22, 70}, {12, 96}, {40, 66}, {34, 84}, {70, 54}}, l.body);
        Ball(p, {58, 42}, 22, 22, l.body);
        Ball(p, {60, 40}, 12, 12, l.accent);
        break;
    }
    default: {  // ice ball: faceted sphere with a sparkle
        Glow(p, {50, 50}, 46, l.body);
        Ball(p, {50, 50}, 32, 32, l.body);
        p.setPen(Rim(l.accent));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{50, 18}, {78, 40}, {68, 76}, {32, 76}, {22, 40}}));
        p.drawLine(QPointF(50, 18), QPointF(50, 50));
        p.drawLine(QPointF(50, 50), QPointF(68, 76));
        p.drawLine(QPointF(50, 50), QPointF(22, 40));
        p.setPen(QPen(l.accent, 2));
        p.drawLine(QPointF(34, 24), QPointF(34, 40));
        p.drawLine(QPointF(26, 32), QPointF(42, 32));
        break;
    }
    }
}

void DrawFlame(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    Glow(p, {50, 56}, 48, l.body);
    if (l.pose == 0) {  // a figure of fire mid-dance: one arm up, one leg kicked
        const QColor limb = l.body.lighter(115);
        Limb(p, {46, 62}, {32, 92}, 7, limb);
        Limb(p, {54, 62}, {70, 76}, 7, limb);
        Limb(p, {70, 76}, {84, 92}, 6, limb);
        Limb(p, {44, 40}, {26, 24}, 6, limb);
        Limb(p, {26, 24}, {20, 6}, 5, limb);
        Limb(p, {56, 42}, {76, 52}, 6, limb);
        Limb(p, {76, 52}, {90, 40}, 5, limb);
        Limb(p, {50, 64}, {50, 38}, 14, l.body);
        Limb(p, {50, 60}, {50, 44}, 6, l.accent);
        Poly(p, {{38, 28}, {40, 6}, {46, 16}, {52, 0}, {56, 14}, {64, 6}, {62, 28}}, l.accent);
        Ball(p, {50, 28}, 10, 10, l.body);
        Eye(p, {46, 27}, 2.5, QColor(60, 10, 0));
        Eye(p, {54, 27}, 2.5, QColor(60, 10, 0));
        return;
    }
    // snapping jaws of fire with teeth
    Poly(p, {{10, 50}, {30, 20}, {70, 16}, {96, 38}, {60, 44}, {14, 56}}, l.body);
    // The lower jaw mirrors the upper one about y = 56, and both meet at (14, 56).
    Poly(p, {{10, 60}, {30, 88}, {70, 92}, {96, 70}, {60, 64}, {14, 56}}, l.body.darker(115));
    // Four pairs of teeth, 14 apart from x = 34: upper tips point down to y = 52 and lower tips up
    // to 56.
    for (int i = 0; i < 4; ++i) {
        Poly(p, {{34.0 + i * 14, 43 - i * 0.8}, {40.0 + i * 14, 52}, {46.0 + i * 14, 42 - i * 0.8}}, QColor(255, 255, 230));
        Poly(p, {{34.0 + i * 14, 64}, {40.0 + i * 14, 56}, {46.0 + i * 14, 65}}, QColor(255, 255, 230));
    }
    Eye(p, {40, 32}, 5, l.accent);
}

void DrawMetroid(QPainter& p, const Look& l, const Frame& f) {
    Fit(p, f, 100, 100);
    // Pose 1 gives longer fangs, four nuclei and no eyes; every other pose gets the smaller form.
    const bool grown = l.pose == 1;
    // fangs under the dome
    for (int i = 0; i < 4; ++i) {
        const double x = 26 + i * 16.0;
        const double len = grown ? 30 : 18;
        // Fangs hang from y = 62 at x = 26, 42, 58 and 74; the left two lean 4 left, the right two
        // lean 4 right.
        Poly(p, {{x - 5, 62}, {x + (i < 2 ? -4 : 4), 62 + len}, {x + 5, 62}}, QColor(230, 220, 190));
    }
    QColor membrane = l.body;
    membrane.setAlpha(170);
    p.setPen(Rim(RimOf(l.body)));
    p.setBrush(Shade(membrane, QRectF(8, 8, 84, 72)));
    // A chord from 0° spanning 180° is the top half of an ellipse centred at y = 10 + 104 / 2 =
    // 62, so the dome is flat at 62, where the fangs start.
    p.drawChord(QRectF(8, 10, 84, 104), 0, 180 * 16);
    p.setBrush(l.body.darker(170));
    p.drawRoundedRect(QRectF(12, 58, 76, 10), 5, 5);
    const int nuclei = grown ? 4 : 3;
    for (int i = 0; i < nuclei; ++i) {
        // Nuclei are centred on x = 50: grown ones sit at offsets -1.5 to 1.5 times 17, giving x =
        // 24.5, 41.5, 58.5 and 75.5; otherwise x = 30, 50 and 70.
        const double x = 50 + (i - (nuclei - 1) / 2.0) * (grown ? 17 : 20);
        // Odd nuclei sit 10 higher, at y = 30, for a zig-zag.
        const double y = 40 - (i % 2) * 10;
        Ball(p, {x, y}, 8, 8, l.accent);
    }
    if (!grown) {
        Eye(p, {40, 50}, 4, QColor(20, 40, 20));
        Eye(p, {60, 50}, 4, QColor(20, 40, 20));
    }
}

// clang-format on
}  // namespace kelt::art

#pragma once
// Shared brushes and the body drawers behind the species pictures. Each
// drawer designs its creature in a box of its own choosing (Fit) and is told
// the colours and a pose number, so one routine serves a whole family.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <initializer_list>

namespace kelt::art {

struct Look {
    QColor body;
    QColor accent;
    int pose = 0;
};

// The picture's frame in painter units (the shorter side is 100).
struct Frame {
    double w;
    double h;
};

using Drawer = void (*)(QPainter&, const Look&, const Frame&);

// Scales and centres a design box of bw x bh inside the frame.
void Fit(QPainter& p, const Frame& f, double bw, double bh);

// A bright rim in device pixels, so small and large pictures look alike.
QPen Rim(const QColor& c);
QColor RimOf(const QColor& fill);
// Lit from the upper left.
QBrush Shade(const QColor& c, const QRectF& r);

void Blob(QPainter& p, const QRectF& r, const QColor& fill);
void Ball(QPainter& p, QPointF c, double rx, double ry, const QColor& fill);
void Poly(QPainter& p, std::initializer_list<QPointF> pts, const QColor& fill);
// A round-capped limb of the given width in design units, rimmed.
void Limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill);
void Tube(QPainter& p, const QPainterPath& path, double width, const QColor& fill);
void Glow(QPainter& p, QPointF c, double r, const QColor& c0);
void Eye(QPainter& p, QPointF c, double r, const QColor& iris);
void Spike(QPainter& p, QPointF c, double angleDeg, double r0, double r1, double halfWidth, const QColor& fill);

// Families, one per file region; the pose picks the member.
void DrawStatue(QPainter&, const Look&, const Frame&);    // 0 seated, 1 standing with wings
void DrawInsect(QPainter&, const Look&, const Frame&);    // 0 fly .. 6 water bug
void DrawSpiky(QPainter&, const Look&, const Frame&);     // 0 ball, 1 crawler, 2 plant, 3 shards
void DrawMantis(QPainter&, const Look&, const Frame&);    // 0 walker, 1 climber, 2 threat, 3 spinning
void DrawHumanoid(QPainter&, const Look&, const Frame&);  // 0 zombie, 1 lava man
void DrawFlat(QPainter&, const Look&, const Frame&);      // 0 ripper, 1 glider, 2 ray, 3 bat
void DrawSkree(QPainter&, const Look&, const Frame&);     // 0 hanging, 1 diving
void DrawMachine(QPainter&, const Look&, const Frame&);   // 0 fuel station, 1 trophy, 2 robot
void DrawHopper(QPainter&, const Look&, const Frame&);    // 0 hopper, 1 cell, 2 mutant, 3 pipe blob
void DrawFlower(QPainter&, const Look&, const Frame&);
void DrawReptile(QPainter&, const Look&, const Frame&);   // 0 horned giant, 1 dragon, 2 winged, 3 serpent
void DrawFish(QPainter&, const Look&, const Frame&);      // 0 horned fish, 1 crab, 2 flying lobster
void DrawSeahorse(QPainter&, const Look&, const Frame&);  // 0 plain, 1 burning
void DrawRing(QPainter&, const Look&, const Frame&);      // 0 fire ring, 1 ring, 2 fireball, 3 ice ball
void DrawFlame(QPainter&, const Look&, const Frame&);     // 0 dancer, 1 snapping jaws
void DrawMetroid(QPainter&, const Look&, const Frame&);   // 0 young, 1 grown
void DrawBird(QPainter&, const Look&, const Frame&);      // 0 gliding, 1 swooping
void DrawWorm(QPainter&, const Look&, const Frame&);      // 0 leech, 1 larva, 2 coil

}  // namespace kelt::art

#include "species/SpeciesArt.hpp"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>

#include "shell/Twips.hpp"
#include "species/SpeciesArtKit.hpp"
#include "core/species/SpeciesCatalogue.hpp"

// Tables laid out by hand, a species a line: the formatter leaves them as they are.
// clang-format off
namespace kelt {
namespace {

using namespace art;

struct Portrait {
    Drawer draw;
    Look look;
};

QColor C(int r, int g, int b) { return QColor(r, g, b); }

// By species index. Species sharing a name get their own tint or pose so the
// gallery frames can still be told apart.
const std::array<Portrait, kSpeciesCount>& Portraits() {
    static const std::array<Portrait, kSpeciesCount> table = {{
        {DrawStatue, {C(150, 128, 96), C(230, 40, 40), 0}},      // 0 Chozo Statue
        {DrawInsect, {C(96, 120, 84), C(230, 50, 50), 0}},       // 1 House Fly
        {DrawSpiky, {C(150, 96, 60), C(240, 220, 170), 0}},      // 2 Porcupine
        {DrawMantis, {C(70, 170, 70), C(240, 240, 90), 1}},      // 3 Mantis (climber)
        {DrawInsect, {C(150, 80, 170), C(250, 200, 60), 0}},     // 4 Big Fly
        {DrawMantis, {C(70, 170, 70), C(240, 240, 90), 0}},      // 5 Mantis (walker)
        {DrawFlat, {C(190, 120, 50), C(250, 230, 120), 0}},      // 6 Ripper
        {DrawSkree, {C(60, 160, 90), C(250, 210, 60), 0}},       // 7 Skree
        {DrawFlat, {C(120, 90, 150), C(250, 80, 80), 3}},        // 8 Flyer
        {DrawMantis, {C(190, 200, 60), C(250, 110, 40), 2}},     // 9 Mantis2
        {DrawMachine, {C(140, 150, 165), C(80, 240, 110), 0}},   // 10 Fuel Station
        {DrawMachine, {C(150, 140, 130), C(230, 230, 80), 0}},   // 11 Fuel Station
        {DrawSpiky, {C(150, 80, 190), C(250, 160, 220), 1}},     // 12 Creeper
        {DrawHopper, {C(80, 180, 80), C(250, 250, 120), 0}},     // 13 Jumper
        {DrawInsect, {C(170, 60, 40), C(250, 200, 60), 5}},      // 14 Kamakazi
        {DrawInsect, {C(180, 220, 90), C(255, 250, 120), 2}},    // 15 Light Bug
        {DrawInsect, {C(80, 190, 220), C(160, 255, 250), 2}},    // 16 Light Bug
        {DrawFlower, {C(200, 160, 60), C(240, 90, 150), 0}},     // 17 Spore Spawn
        {DrawSpiky, {C(230, 190, 50), C(250, 110, 40), 1}},      // 18 Zoomer
        {DrawSpiky, {C(70, 150, 60), C(240, 120, 190), 2}},      // 19 Porcuplant
        {DrawWorm, {C(140, 40, 60), C(250, 150, 160), 0}},       // 20 Leech
        {DrawMantis, {C(140, 140, 110), C(250, 120, 60), 0}},    // 21 Mantis 3
        {DrawReptile, {C(110, 170, 80), C(250, 230, 120), 0}},   // 22 Fake Kraid
        {DrawReptile, {C(60, 130, 60), C(250, 60, 40), 0}},      // 23 Kraid
        {DrawFlame, {C(240, 120, 30), C(255, 240, 120), 0}},     // 24 Fire Dancer
        {DrawHopper, {C(60, 110, 220), C(160, 230, 255), 0}},    // 25 Blue Hopper
        {DrawFish, {C(220, 80, 50), C(200, 230, 255), 2}},       // 26 Flying Lobster
        {DrawFlame, {C(230, 70, 30), C(255, 230, 90), 1}},       // 27 Fire Snap
        {DrawSeahorse, {C(230, 90, 40), C(255, 220, 60), 1}},    // 28 Fire Horse
        {DrawFlat, {C(60, 170, 170), C(250, 250, 150), 1}},      // 29 Glider
        {DrawInsect, {C(60, 90, 200), C(250, 200, 60), 5}},      // 30 Kamikazi 2
        {DrawHumanoid, {C(200, 70, 30), C(255, 200, 50), 1}},    // 31 Lava Man
        {DrawRing, {C(150, 210, 250), C(255, 255, 255), 3}},     // 32 Ice Ball
        {DrawSeahorse, {C(130, 150, 70), C(220, 200, 120), 0}},  // 33 Terra Horse
        {DrawMachine, {C(150, 120, 110), C(250, 140, 50), 0}},   // 34 Fuel Station
        {DrawMachine, {C(220, 180, 60), C(255, 250, 200), 1}},   // 35 Trophy
        {DrawMantis, {C(210, 50, 50), C(255, 220, 80), 2}},      // 36 Red Mantis
        {DrawSpiky, {C(190, 195, 210), C(120, 200, 255), 3}},    // 37 Silver Slivers
        {DrawInsect, {C(200, 100, 40), C(255, 240, 80), 1}},     // 38 Fire Fly
        {DrawHopper, {C(210, 90, 150), C(255, 230, 120), 0}},    // 39 Big Hopper
        {DrawFish, {C(230, 140, 40), C(250, 250, 210), 0}},      // 40 Horned Fish
        {DrawHumanoid, {C(110, 140, 100), C(250, 240, 120), 0}}, // 41 Zombie
        {DrawHopper, {C(120, 220, 170), C(250, 90, 120), 1}},    // 42 Cell
        {DrawRing, {C(240, 110, 30), C(255, 230, 90), 0}},       // 43 Pyrops
        {DrawHopper, {C(170, 90, 120), C(250, 250, 100), 2}},    // 44 Mutant
        {DrawInsect, {C(90, 170, 60), C(250, 210, 40), 4}},      // 45 Insecticide
        {DrawFlat, {C(220, 120, 200), C(255, 220, 250), 2}},     // 46 Jelly Ray
        {DrawMachine, {C(90, 160, 175), C(90, 170, 255), 0}},    // 47 Fuel Station (to Maridia)
        {DrawMachine, {C(100, 140, 190), C(200, 110, 255), 0}},  // 48 Fuel Station (to Maridia)
        {DrawFish, {C(220, 60, 50), C(250, 240, 200), 1}},       // 49 Crab E
        {DrawWorm, {C(200, 170, 80), C(120, 240, 220), 2}},      // 50 Slinky
        {DrawInsect, {C(50, 150, 150), C(140, 210, 255), 6}},    // 51 Water Bug
        {DrawMachine, {C(170, 175, 190), C(250, 60, 60), 2}},    // 52 Borg
        {DrawInsect, {C(160, 200, 60), C(250, 120, 40), 5}},     // 53 Bug E
        {DrawSkree, {C(70, 100, 210), C(250, 250, 140), 1}},     // 54 Dive Bomber
        {DrawMetroid, {C(150, 240, 150), C(240, 80, 80), 0}},    // 55 Baby Metroid
        {DrawReptile, {C(50, 150, 170), C(160, 230, 255), 3}},   // 56 Sea Serpent
        {DrawReptile, {C(60, 160, 120), C(250, 220, 80), 1}},    // 57 Dragoon
        {DrawMantis, {C(220, 80, 220), C(160, 255, 255), 0}},    // 58 Plasma Mantis
        {DrawMantis, {C(150, 90, 240), C(255, 160, 255), 2}},    // 59 Plasma Mantis
        {DrawBird, {C(60, 120, 230), C(250, 220, 80), 0}},       // 60 Blue Bird
        {DrawStatue, {C(200, 170, 90), C(120, 220, 255), 1}},    // 61 Chozo God
        {DrawMantis, {C(240, 150, 40), C(250, 250, 200), 3}},    // 62 Screw Mantis
        {DrawMantis, {C(60, 190, 200), C(250, 250, 200), 3}},    // 63 Screw Mantis
        {DrawBird, {C(100, 170, 250), C(250, 150, 60), 1}},      // 64 Blue Bird
        {DrawRing, {C(250, 140, 30), C(255, 250, 150), 2}},      // 65 Fire Ball
        {DrawInsect, {C(230, 90, 40), C(255, 220, 80), 3}},      // 66 Fire Aphid
        {DrawInsect, {C(150, 30, 50), C(240, 240, 240), 3}},     // 67 Killer Aphid
        {DrawReptile, {C(110, 60, 150), C(255, 230, 60), 2}},    // 68 Ridley
        {DrawMetroid, {C(90, 220, 110), C(220, 30, 50), 1}},     // 69 Metroid
        {DrawRing, {C(230, 80, 170), C(255, 200, 240), 1}},      // 70 Ringa
        {DrawHopper, {C(130, 70, 200), C(250, 250, 120), 0}},    // 71 Giant Hopper
        {DrawWorm, {C(230, 220, 180), C(150, 90, 60), 1}},       // 72 Larva
        {DrawHopper, {C(200, 120, 60), C(120, 200, 120), 3}},    // 73 Gump
    }};
    return table;
}

void PaintBackground(QPainter& p, const QRect& r) {
    QRadialGradient g(r.center(), std::max(r.width(), r.height()) * 0.75);
    g.setColorAt(0.0, QColor(22, 28, 70));
    g.setColorAt(1.0, QColor(4, 6, 20));
    p.fillRect(r, g);
}

}  // namespace

QPixmap SpeciesPicture(int index, qreal devicePixelRatio) {
    // An index outside the catalogue has no picture: a null pixmap, which an
    // image box shows as empty, rather than a throw inside a paint path.
    if (index < 0 || index >= kSpeciesCount) return QPixmap();
    const SpeciesEntry& e = SpeciesCatalogue()[static_cast<std::size_t>(index)];
    const Portrait& portrait = Portraits()[static_cast<std::size_t>(index)];
    const int w = Px(e.width);
    const int h = Px(e.height);
    // Drawn at the screen's pixel density, so that a 2x screen gets twice
    // the pixels each way rather than a blurred enlargement.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pm(QSize(w, h) * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    PaintBackground(p, QRect(0, 0, w, h));
    const double unit = std::min(w, h) / 100.0;
    p.scale(unit, unit);
    portrait.draw(p, portrait.look, Frame{w / unit, h / unit});
    p.end();
    return pm;
}

// clang-format on
}  // namespace kelt

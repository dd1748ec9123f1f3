#include "shell/Twips.hpp"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>

#include "shell/Contrast.hpp"

namespace kelt {
namespace {
// Title bar and borders of a fixed dialog window: the window heights of the
// layout leave exactly this much above the inside (a 4725-twip window ends
// just below the page bar at 4335).
constexpr double kDecorationHeightTw = 390.0;

// Installed by tools/setup.sh: fonts-dejavu-core, fonts-liberation, fonts-comic-neue.
constexpr const char* kUiFace = "DejaVu Sans";
struct Face {
    const char* windows;
    const char* installed;
    QFont::StyleHint hint;
};
// A character a face lacks (pasted into a box, typed into the intro text)
// is drawn from another face, as Qt does by default: the faces keep font
// merging, although it costs a fontconfig sort a face at start-up.
constexpr Face kFaces[] = {
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif}, {"Arial", "Liberation Sans", QFont::SansSerif},
    {"Courier", "Liberation Mono", QFont::Monospace},       {"Courier New", "Liberation Mono", QFont::Monospace},
    {"Comic Sans MS", "Comic Neue", QFont::Cursive},
};
}  // namespace

int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double Twips(double pixels) { return pixels * kTwipsPerPixel; }

QRect TwRect(double left, double top, double width, double height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

void PlaceTw(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwRect(left, top, width, height));
}

int ClientHeightForOuterTw(double outerHeight) { return Px(outerHeight - kDecorationHeightTw); }

QSize ClientSizeForOuterTw(double outerWidth, double outerHeight) {
    return QSize(Px(outerWidth), ClientHeightForOuterTw(outerHeight));
}

QColor ColorFromBgr(std::uint32_t packed) {
    return QColor(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>((packed >> 16) & 0xFF));
}

std::uint32_t BgrFromColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

void SetBackground(QWidget* w, const QColor& c) {
    // Setting a palette repaints the widget and its children even when
    // nothing changes, and most calls give a widget the colour it has.
    const QPalette& now = w->palette();
    const auto holds = [&](QPalette::ColorRole role) {
        return now.isBrushSet(QPalette::Active, role) && now.color(QPalette::Active, role) == c &&
               now.color(QPalette::Inactive, role) == c && now.color(QPalette::Disabled, role) == c;
    };
    if (w->autoFillBackground() && holds(QPalette::Window) && holds(QPalette::Base) && holds(QPalette::Button)) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    // On a dark desktop the theme's pale text would vanish on a forced pale box.
    SetReadableText(p, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void InstallFonts() {
    for (const Face& face : kFaces) QFont::insertSubstitution(face.windows, face.installed);
    // The desktop's size and style stay; only the face is named.
    QFont ui = QApplication::font();
    ui.setFamilies({QString::fromLatin1(kUiFace)});
    ui.setStyleHint(QFont::SansSerif);
    QApplication::setFont(ui);
}

QFont KeltFont(const char* family, double points, bool bold) {
    QFont f;
    QStringList families{QString::fromLatin1(family)};
    for (const Face& face : kFaces)
        if (qstrcmp(face.windows, family) == 0) {
            families.prepend(QString::fromLatin1(face.installed));
            f.setStyleHint(face.hint);
        }
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace kelt

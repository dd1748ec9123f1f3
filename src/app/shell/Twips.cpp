#include "shell/Twips.hpp"

#include <QPalette>
#include <QWidget>
#include <cmath>

namespace kelt {
namespace {
// Title bar and borders of a fixed dialog window: the window heights of the
// layout leave exactly this much above the inside (a 4725-twip window ends
// just below the page bar at 4335).
constexpr double kDecorationHeightTw = 390.0;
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
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void InstallFontSubstitutions() {
    QFont::insertSubstitution("Courier", "Liberation Mono");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
}

QFont KeltFont(const char* family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace kelt

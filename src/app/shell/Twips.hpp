#pragma once
// Places and sizes come in twips and colours as 24-bit RGB with red in the
// low byte; these are the only conversions to Qt's pixels and colours.
#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>

class QWidget;

namespace kelt {

constexpr double kTwipsPerPixel = 15.0;

int Px(double twips);                 // nearest pixel
double Twips(double pixels);          // pixels to twips
QRect TwRect(double left, double top, double width, double height);
void PlaceTw(QWidget* w, double left, double top, double width, double height);
// A top-level window's inside, from the outer size (title bar and borders
// included) that the layout is given in.
QSize ClientSizeForOuterTw(double outerWidth, double outerHeight);
int ClientHeightForOuterTw(double outerHeight);

QColor ColorFromBgr(std::uint32_t packed);  // 0x00BBGGRR
std::uint32_t BgrFromColor(const QColor& c);
inline QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }
// Sets a widget's background (and keeps its text readable).
void SetBackground(QWidget* w, const QColor& c);

// The Windows faces the layout names; mapped to metric-compatible faces once.
void InstallFontSubstitutions();
QFont KeltFont(const char* family, double points, bool bold = false);

}  // namespace kelt

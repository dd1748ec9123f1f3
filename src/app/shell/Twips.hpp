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

int Px(double twips);         // nearest pixel
double Twips(double pixels);  // pixels to twips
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

// The faces of the program, set once before any window: the application's
// default font becomes a neutral UI face asked for by its installed name, so
// a control the windows give no face never gets whatever the machine's
// generic "sans-serif" happens to be (a comic face on some machines). The
// Windows faces the layout names are also mapped to their metric-compatible
// faces, as a fallback for a font asked for by its Windows name alone.
void InstallFonts();
// The installed face that stands for a Windows face, asked for first, with
// the Windows name behind it.
QFont KeltFont(const char* family, double points, bool bold = false);

}  // namespace kelt

/*
 * Computes the WCAG 2 relative luminance of a colour from its linearised sRGB channels, the
 * contrast ratio of two colours, and from that ratio picks black or white text for a background
 * and writes it into a palette's text roles.
 */
#include "shell/Contrast.hpp"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace kelt {
namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The ratio runs from 1 (equal luminance) to 21 (black on white), whatever the order of the
    // arguments.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    // On a tie black is chosen, since the test is >=.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void SetReadableText(QPalette& palette, const QColor& background) {
    const QColor text = ReadableTextOn(background);
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(g, r, text);
}

}  // namespace kelt

#pragma once
// Text that stays readable on a background the windows force, whatever the
// desktop's theme: the contrast ratio of two colours as WCAG 2 defines it,
// and the text colour (black or white) with the higher ratio on a colour.
#include <QColor>

class QPalette;

namespace kelt {

double ContrastRatio(const QColor& a, const QColor& b);
QColor ReadableTextOn(const QColor& background);
// Sets the text roles (WindowText, Text, ButtonText) of the active and
// inactive groups to the readable colour on background.
void SetReadableText(QPalette& palette, const QColor& background);

}  // namespace kelt

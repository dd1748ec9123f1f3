#pragma once
// Every message of the program is a modal box titled "KELT" with one OK
// button, parented to the window whose action raised it.
#include <QString>

class QWidget;

namespace kelt {

class ImageError;

void ShowMessage(QWidget* parent, const QString& text);
void ShowImageError(QWidget* parent, const ImageError& error);

}  // namespace kelt

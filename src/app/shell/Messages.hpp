#pragma once
// Every message of the program is a modal box titled "KELT", parented to the
// window whose action raised it: one OK button, or Yes and No for a question.
#include <QString>

class QWidget;

namespace kelt {

class ImageError;

void ShowMessage(QWidget* parent, const QString& text);
// A question with Yes and No; No is the default, and closing the box
// answers No. True only when the user chose Yes.
bool AskYesNo(QWidget* parent, const QString& text);
void ShowImageError(QWidget* parent, const ImageError& error);

}  // namespace kelt

#include "shell/Messages.hpp"

#include <QMessageBox>

#include "image/ImageError.hpp"

namespace kelt {

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KELT"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELT"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void ShowImageError(QWidget* parent, const ImageError& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KELT"),
                    QStringLiteral("The image file could not be read or written.\n\n%1")
                        .arg(QString::fromStdString(error.message())),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.exec();
}

}  // namespace kelt

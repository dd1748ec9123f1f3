#include "shell/Messages.hpp"

#include <QMessageBox>

#include "image/ImageError.hpp"

namespace kelt {

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KELT"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.exec();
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

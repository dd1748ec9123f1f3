#include "shell/Messages.hpp"

#include <QMessageBox>

#include "core/image/FileSystem.hpp"
#include "core/image/ImageError.hpp"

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

void ShowChangedOnDisk(QWidget* parent, const std::string& imagePath) {
    ShowMessage(parent, QStringLiteral("%1 changed on disk since KELT last read it. Values you did not edit were not "
                                       "written back, and the windows now show the file as it is.")
                            .arg(QString::fromStdString(NameOf(imagePath))));
}

bool AskWriteOverChange(QWidget* parent, const std::string& imagePath, const QString& what) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELT"),
                    QStringLiteral("%1 changed on disk since it was read. Write your %2 over it?")
                        .arg(QString::fromStdString(NameOf(imagePath)), what),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("KeltQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace kelt

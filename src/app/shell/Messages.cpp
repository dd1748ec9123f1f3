#include "shell/Messages.hpp"

#include <QAbstractButton>
#include <QMessageBox>

#include "core/image/FileSystem.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/boxtext/StatusText.hpp"
#include "shell/StatusLine.hpp"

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
    StatusLine::Post(parent, FailedStatus(error.message()));
    const ImageMessage m = ImageErrorMessage(error);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KELT"), m.heading, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.setInformativeText(m.happened + QStringLiteral("\n\n") + m.todo);
    box.exec();
}

ImageMessage ImageErrorMessage(const ImageError& error) {
    const QString name = QString::fromStdString(NameOf(error.file()));
    const QString failure = QString::fromStdString(error.failure());
    ImageMessage m;
    const bool writing = failure.contains(QStringLiteral("writ")) || failure.contains(QStringLiteral("read-only"));
    m.heading = (writing ? QStringLiteral("Could not write %1") : QStringLiteral("Could not read %1")).arg(name);
    m.happened = QString::fromStdString(error.message());
    if (error.offset() >= 0)
        m.happened += QStringLiteral(" (at offset %1, 0x%2)").arg(error.offset()).arg(error.offset(), 0, 16);
    m.todo = QStringLiteral(
        "Nothing was written, and the windows keep what you typed. Check that the file is still there, "
        "whole and writable, then do the same again.");
    const std::vector<std::string> points = RestorePointsOf(SystemFiles(), error.file());
    if (!points.empty())
        m.todo +=
            QStringLiteral(" A copy of the image before this run is in %1.").arg(QString::fromStdString(points.back()));
    return m;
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
    // The buttons say what they do.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Write mine"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Keep the file's"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool AskWriteMineOrReload(QWidget* parent, const std::string& imagePath, const QString& what) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELT"),
                    QStringLiteral("%1 changed on disk since it was read. Write your %2 over it?")
                        .arg(QString::fromStdString(NameOf(imagePath)), what),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("KeltQuestion"));
    box.setInformativeText(
        QStringLiteral("Another program wrote the bytes your %1 came from. \"Reload\" shows what the file holds now "
                       "and writes nothing.")
            .arg(what));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Write mine"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Reload"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ShowRefusal(QWidget* parent, const QString& heading, const ImageError& error) {
    StatusLine::Post(parent, FailedStatus(error.message()));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KELT"), heading, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.setInformativeText(QString::fromStdString(error.message()) +
                           QStringLiteral("\n\nNothing was written: the image keeps what it holds now."));
    box.exec();
}

}  // namespace kelt

/*
 * Builds each modal QMessageBox of the shell, titled "KELT", parented to the calling window and
 * run with exec() so the caller waits for the answer. The by-kind forms take an ImageMessage and
 * show its heading as the main text, with what happened and what to do below it, a blank line
 * apart. ImageErrorMessage, ChangedOnDiskMessage and AskWriteMineOrReload put those three parts
 * together from an ImageError or an image path. The error-showing functions post a failed status
 * to the window's status line before the box opens, so it is already there while the box waits.
 */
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
    // With No as both the default and the escape button, Enter on an untouched box, Escape and the
    // close box all give false.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // The clicked button is compared, so every way of ending the box except clicking Yes yields
    // false.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

bool AskByKind(QWidget* parent, const ImageMessage& m, const QString& yes, const QString& no) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KELT"), m.heading, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QStringLiteral("KeltQuestion"));
    box.setInformativeText(m.happened + QStringLiteral("\n\n") + m.todo);
    // Only the labels change: the buttons keep their Yes and No roles, so the comparison below
    // still finds the Yes one.
    box.button(QMessageBox::Yes)->setText(yes);
    box.button(QMessageBox::No)->setText(no);
    // Closing the box, or Escape, is the answer that changes nothing.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void ShowByKind(QWidget* parent, const ImageMessage& m) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KELT"), m.heading, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    box.setInformativeText(m.happened + QStringLiteral("\n\n") + m.todo);
    box.exec();
}

void ShowImageError(QWidget* parent, const ImageError& error) {
    StatusLine::Post(parent, FailedStatus(error.message()));
    ShowByKind(parent, ImageErrorMessage(error));
}

ImageMessage ImageErrorMessage(const ImageError& error) {
    const QString name = QString::fromStdString(NameOf(error.file()));
    const QString failure = QString::fromStdString(error.failure());
    ImageMessage m;
    // The heading's verb comes from a case-sensitive search of the failure text: "writ" matches
    // write, writing and written, and "read-only" also counts as writing, so "read-only file
    // system" on TEST.SMC gives "Could not write TEST.SMC"; any other text gives "Could not read".
    const bool writing = failure.contains(QStringLiteral("writ")) || failure.contains(QStringLiteral("read-only"));
    m.heading = (writing ? QStringLiteral("Could not write %1") : QStringLiteral("Could not read %1")).arg(name);
    m.happened = QString::fromStdString(error.message());
    // A negative offset adds no position; otherwise it is given in decimal and lowercase hex, so
    // 4096 adds " (at offset 4096, 0x1000)".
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

ImageMessage ChangedOnDiskMessage(const std::string& imagePath) {
    const QString name = QString::fromStdString(NameOf(imagePath));
    return {QStringLiteral("%1 changed on disk").arg(name),
            QStringLiteral("Another program changed %1 after KELT read it. KELT wrote only the values you edited; "
                           "the other program's values were kept.")
                .arg(name),
            QStringLiteral("The window now shows the file as it is. Check the values it shows, and edit again any "
                           "that the other program should not have changed.")};
}

void ShowChangedOnDisk(QWidget* parent, const std::string& imagePath) {
    ShowByKind(parent, ChangedOnDiskMessage(imagePath));
}

bool AskWriteMineOrReload(QWidget* parent, const std::string& imagePath, const QString& what) {
    const QString name = QString::fromStdString(NameOf(imagePath));
    const ImageMessage m{
        QStringLiteral("%1 changed on disk").arg(name),
        QStringLiteral("Another program changed %1 after KELT read the %2 you are about to write: the bytes it "
                       "came from hold something else now.")
            .arg(name, what),
        QStringLiteral("\"Write mine\" writes your %1 over the file's. \"Reload\" writes nothing and shows what the "
                       "file holds now.")
            .arg(what)};
    // True only for "Write mine"; "Reload" is the No button, so Escape or closing the box also
    // answers it.
    return AskByKind(parent, m, QStringLiteral("Write mine"), QStringLiteral("Reload"));
}

void ShowRefusal(QWidget* parent, const QString& heading, const ImageError& error) {
    StatusLine::Post(parent, FailedStatus(error.message()));
    // The caller's heading replaces the read or write heading ImageErrorMessage would derive, and
    // no restore point is named.
    ShowByKind(parent, {heading, QString::fromStdString(error.message()),
                        QStringLiteral("Nothing was written: the image keeps what it holds now.")});
}

}  // namespace kelt

#pragma once
// Every message of the program is a modal box titled "KELT", parented to the
// window whose action raised it: one OK button, or two for a question. A
// message by kind has a heading of its kind in large type, then what
// happened and what the user can do; a question's buttons say what they do.
#include <QString>
#include <string>

class QWidget;

namespace kelt {

class ImageError;

void ShowMessage(QWidget* parent, const QString& text);
// A question with Yes and No; No is the default, and closing the box
// answers No. True only when the user chose Yes.
bool AskYesNo(QWidget* parent, const QString& text);
struct ImageMessage {
    QString heading, happened, todo;
};
// The same by kind: the Yes button reads yes, the No button reads no.
bool AskByKind(QWidget* parent, const ImageMessage& m, const QString& yes, const QString& no);
void ShowByKind(QWidget* parent, const ImageMessage& m);
// A failure of an image action: its heading ("Could not write TEST.SMC"),
// what happened, and what the user can do, with the newest restore point
// of the image where there is one. The window's status line says it too.
void ShowImageError(QWidget* parent, const ImageError& error);
ImageMessage ImageErrorMessage(const ImageError& error);
ImageMessage ChangedOnDiskMessage(const std::string& imagePath);
ImageMessage WriteOverChangeMessage(const std::string& imagePath, const QString& what);
// Another program changed the image since the window read what it shows;
// the window wrote only what the user edited and has read the file again.
void ShowChangedOnDisk(QWidget* parent, const std::string& imagePath);
// Before writing back what a window read, when the file no longer holds
// those bytes: true for "Write mine", false for "Reload" (the default).
bool AskWriteMineOrReload(QWidget* parent, const std::string& imagePath, const QString& what);
// An undo, redo or revert the image refused: heading ("Could not undo
// Species 57 ..."), the core's reason, and that nothing was written.
void ShowRefusal(QWidget* parent, const QString& heading, const ImageError& error);

}  // namespace kelt

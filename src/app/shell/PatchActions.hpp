#pragma once
// File > "Make Patch..." and File > "Apply Patch...": a patch made from an
// original image to the open one, and a patch applied to the open image
// after a question that says what it changes in the game's terms, as
// kelt-cli's patch commands do, through the same core functions.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kelt {

class ImageFile;

// The file dialogs the two items ask, each giving a path or "" when the user
// cancelled. The program's own dialogs unless replaced (the tests answer
// them without a native dialog).
struct PatchFileDialogs {
    std::function<QString(QWidget* parent)> original;  // the image the patch is made from
    std::function<QString(QWidget* parent, const QString& suggested)> patchToSave;
    std::function<QString(QWidget* parent)> patchToApply;
};
PatchFileDialogs& PatchDialogs();

// Make Patch...: asks for the original image and where to save the patch
// (.bps unless the name ends in .ips), makes the patch from the original to
// image and writes it whole, never onto either image. The status line says
// what was written; a failure shows its message and writes nothing.
void MakePatchFromChoice(QWidget* window, ImageFile& image);

// Apply Patch...: asks for a patch, shows what it is and what it would
// change in image, and on "Apply" applies it in one action. Returns the
// status to show once the windows show the image afresh; "" when nothing
// was written (cancelled, refused with its message, or nothing to change).
QString ApplyPatchFromChoice(QWidget* window, ImageFile& image);

// The question's text: the patch's summary, whether it applies and its
// changes, at most maxChanges of them and then how many more there are.
QString PatchQuestionText(const QString& patchName, const QString& imageName, const std::vector<std::string>& summary,
                          const std::vector<std::string>& effect, int maxChanges = 40);

}  // namespace kelt

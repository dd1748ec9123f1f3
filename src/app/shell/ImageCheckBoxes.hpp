#pragma once
// What the user is told, and asked, when an image is chosen: an interrupted
// action undone, a file of a size KELT does not take, a file that does not
// look like the game.
#include <string>

#include "shell/Messages.hpp"

class QWidget;

namespace kelt {

class ImageFile;
class NotAnImageOfTheGame;
struct ImageCheck;
struct Recovery;

// The boxes' texts, by kind.
ImageMessage RecoveryMessage(const ImageFile& file, const Recovery& r);  // no heading: nothing to tell
ImageMessage NotTheGameMessage(const NotAnImageOfTheGame& refusal);
ImageMessage LooksLikeAnotherGameMessage(const std::string& path, const ImageCheck& check);

// Runs the checks on file (setting its kind) and shows their boxes, parented
// to the dialog. True when the program should go on with this file; false
// when it was refused or the user answered No, with the dialog still up.
bool CheckChosenImage(QWidget* parent, ImageFile& file);

}  // namespace kelt

#pragma once
// What the user is told, and asked, when an image is chosen: an interrupted
// action undone, a file of a size KELT does not take, a file that does not
// look like the game.
class QWidget;

namespace kelt {

class ImageFile;

// Runs the checks on file (setting its kind) and shows their boxes, parented
// to the dialog. True when the program should go on with this file; false
// when it was refused or the user answered No, with the dialog still up.
bool CheckChosenImage(QWidget* parent, ImageFile& file);

}  // namespace kelt

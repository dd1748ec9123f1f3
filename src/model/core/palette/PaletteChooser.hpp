#pragma once
// Reading the chosen suit colour and writing it with its copies.
#include "core/palette/SuitTable.hpp"

namespace kelt {

class RomImage;
class ImageFile;

// The word at the selection's colour address (0..65535, bit 15 included).
int ReadSuitColour(RomImage& image, const SuitSelection& sel);

// A word (its lowest 16 bits) at the seven palettes and the copy address of
// the selection, low byte first, and at each of the suit's four further
// loading copies that held the same 16 colours as the copy at the copy
// address (a copy a hack changed on purpose keeps its colours). Returns how
// many loading copies took the word, 1 to 5. Refuses (ImageError, nothing
// queued) a selection without a suit, so nothing lands in the copier header.
int WriteSuitColourCopies(RomImage& image, const SuitSelection& sel, int word);

// "Set Color": the colour itself, then its copies, in one action; returns
// the loading copies written, as WriteSuitColourCopies.
int WriteSuitColour(RomImage& image, const SuitSelection& sel, int word);

// One action each on the image at path.
int ReadSuitColour(ImageFile& file, const SuitSelection& sel);
int WriteSuitColour(ImageFile& file, const SuitSelection& sel, int word);

}  // namespace kelt

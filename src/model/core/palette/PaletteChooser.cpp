#include "core/palette/PaletteChooser.hpp"

#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

void RequireSuit(const RomImage& image, const SuitSelection& sel) {
    if (!sel.Chosen()) throw ImageError(image.Path(), -1, "no suit is chosen, so there is no colour to read or write");
}

}  // namespace

int ReadSuitColour(RomImage& image, const SuitSelection& sel) {
    RequireSuit(image, sel);
    return image.ReadWord(sel.SuitColourAddress);
}

void WriteSuitColourCopies(RomImage& image, const SuitSelection& sel, int word) {
    RequireSuit(image, sel);
    word &= 0xFFFF;
    // The seven copies lie 32 bytes apart: with the span read in this action
    // the image sends them as one write instead of seven.
    image.ReadRecord(sel.SuitPalettesBase + 2 * sel.SuitColourIndex, kSuitPaletteStride * (kSuitPaletteCopies - 1) + 2);
    for (int k = 0; k < kSuitPaletteCopies; ++k)
        image.WriteWord(sel.SuitPalettesBase + kSuitPaletteStride * k + 2 * sel.SuitColourIndex, word);
    image.WriteWord(sel.SuitCopyAddress + 2 * sel.SuitColourIndex, word);
}

void WriteSuitColour(RomImage& image, const SuitSelection& sel, int word) {
    RequireSuit(image, sel);
    image.WriteWord(sel.SuitColourAddress, word & 0xFFFF);
    WriteSuitColourCopies(image, sel, word);
}

int ReadSuitColour(ImageFile& file, const SuitSelection& sel) {
    return WithImage(file, [&](RomImage& image) { return ReadSuitColour(image, sel); });
}

void WriteSuitColour(ImageFile& file, const SuitSelection& sel, int word) {
    WithImage(file, [&](RomImage& image) { WriteSuitColour(image, sel, word); });
}

}  // namespace kelt

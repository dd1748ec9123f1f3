#include "core/palette/PaletteChooser.hpp"

#include <vector>

#include "core/image/RomImage.hpp"
#include "core/palette/SuitLoadingCopies.hpp"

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

int WriteSuitColourCopies(RomImage& image, const SuitSelection& sel, int word) {
    RequireSuit(image, sel);
    word &= 0xFFFF;
    // Told before anything is queued: a further copy follows the loading copy
    // only where the two were the same before this write.
    std::vector<std::int32_t> following;
    if (const auto further = SuitFurtherCopies(sel.SuitCopyAddress)) {
        const auto loading = image.ReadRecord(sel.SuitCopyAddress, 2 * kSuitColourCount);
        for (const std::int32_t at : *further)
            if (image.ReadRecord(at, 2 * kSuitColourCount) == loading) following.push_back(at);
    }
    // The seven copies lie 32 bytes apart: with the span read in this action
    // the image sends them as one write instead of seven.
    image.ReadRecord(sel.SuitPalettesBase + 2 * sel.SuitColourIndex, kSuitPaletteStride * (kSuitPaletteCopies - 1) + 2);
    for (int k = 0; k < kSuitPaletteCopies; ++k)
        image.WriteWord(sel.SuitPalettesBase + kSuitPaletteStride * k + 2 * sel.SuitColourIndex, word);
    image.WriteWord(sel.SuitCopyAddress + 2 * sel.SuitColourIndex, word);
    for (const std::int32_t at : following) image.WriteWord(at + 2 * sel.SuitColourIndex, word);
    return 1 + static_cast<int>(following.size());
}

int WriteSuitColour(RomImage& image, const SuitSelection& sel, int word) {
    RequireSuit(image, sel);
    image.WriteWord(sel.SuitColourAddress, word & 0xFFFF);
    return WriteSuitColourCopies(image, sel, word);
}

int ReadSuitColour(ImageFile& file, const SuitSelection& sel) {
    return WithImage(file, [&](RomImage& image) { return ReadSuitColour(image, sel); });
}

int WriteSuitColour(ImageFile& file, const SuitSelection& sel, int word) {
    return WithImage(file, [&](RomImage& image) { return WriteSuitColour(image, sel, word); });
}

}  // namespace kelt

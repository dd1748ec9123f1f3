#pragma once
// The 74 enemy species KELT knows: where each one's picture stands on which
// gallery page, what the right button says about its palette, and where its
// property record starts in the image. Fixed in the program; nothing here is
// looked up in the image.
#include <array>
#include <cstdint>
#include <string_view>

namespace kelt {

constexpr int kSpeciesCount = 74;
constexpr int kGalleryPageCount = 7;

struct SpeciesEntry {
    int index;              // SpeciesIndex, also the picture's index in Image1
    std::string_view name;  // tooltip and window caption
    int page;               // gallery page 0..6
    int left, top;          // twips inside the page
    int width, height;      // twips
    std::string_view paletteNote;
    std::int32_t offset;  // image offset of the 8-byte property record
};

const std::array<SpeciesEntry, kSpeciesCount>& SpeciesCatalogue();

// The species' offsets by index: the table start-up hands to the editor.
std::array<std::int32_t, kSpeciesCount> SpeciesOffsetTable();

// Captions of the seven gallery pages, by page index.
std::string_view GalleryPageCaption(int page);

}  // namespace kelt

/*
 * Holds the fixed table of all 74 enemy species and the seven gallery page captions, and serves
 * both to the rest of the program. Each entry gives a species' index, name, gallery page, picture
 * rectangle in twips, palette note and property record offset. SpeciesCatalogue hands out the
 * table itself. SpeciesOffsetTable reorders the offsets by index. GalleryPageCaption names the
 * page that an entry's page field points to. Nothing is read from the image, so the values are
 * known before any file is opened.
 */
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

// Species 9 and 65 share 0x1053C3 on purpose: the same enemy appears on two
// pages under two names, and both edit the one record. Each record is the
// named enemy's header + 4 in bank $A0 (the Ripper's header is $A0:D47F, the
// Skree's $A0:DB7F), except 10, 11, 34, 47 and 48: those lie inside placed
// Kagos of room enemy lists in bank $A1 (SpeciesRecordPlace.hpp).
constexpr std::array<SpeciesEntry, kSpeciesCount> kCatalogue = {{
    {0, "Chozo Statue", 0, 1920, 240, 1020, 1500, "20", 0x107103},
    {1, "House Fly", 0, 240, 780, 540, 540, "1131F1", 0x105303},
    {2, "Porcupine", 0, 240, 240, 540, 540, "11E7B0", 0x105F03},
    {3, "Mantis (climber)", 0, 240, 2400, 780, 780, "20", 0x107557},
    {4, "Big Fly", 0, 780, 780, 540, 540, "20", 0x105483},
    {5, "Mantis (walker)", 0, 1020, 2400, 780, 780, "20", 0x107857},
    {6, "Ripper", 0, 780, 240, 540, 540, "116661", 0x105683},
    {7, "Skree", 0, 240, 1320, 540, 540, "11C840", 0x105D83},
    {8, "Flyer", 0, 780, 1320, 540, 540, "20", 0x105843},
    {9, "Mantis2", 0, 1800, 2400, 780, 780, "0", 0x1053C3},
    {10, "Fuel Station", 0, 1020, 3180, 780, 780, "20", 0x108DE6},
    {11, "Fuel Station", 0, 240, 3180, 780, 780, "20", 0x108DD6},
    {12, "Creeper", 1, 120, 240, 540, 540, "20", 0x105E83},
    {13, "Jumper", 1, 660, 240, 540, 540, "20", 0x105B43},
    {14, "Kamakazi", 1, 1200, 240, 540, 540, "20", 0x107397},
    {15, "Light Bug", 1, 1740, 240, 540, 540, "20", 0x1058C3},
    {16, "Light Bug", 1, 2520, 780, 780, 780, "10", 0x106CC3},
    {17, "Spore Spawn", 1, 120, 2520, 1500, 1500, "20", 0x106143},
    {18, "Zoomer", 1, 120, 780, 540, 540, "20", 0x107457},
    {19, "Porcuplant", 1, 660, 780, 540, 540, "20", 0x105203},
    {20, "Leech", 1, 1200, 780, 540, 540, "20", 0x106A83},
    {21, "Mantis 3", 1, 900, 1320, 540, 780, "20", 0x107897},
    {22, "Fake Kraid", 1, 120, 1320, 780, 1020, "20", 0x106303},
    {23, "Kraid", 1, 1620, 2520, 1500, 1500, "20", 0x1064C3},
    {24, "Fire Dancer", 2, 120, 240, 540, 540, "11E77E", 0x105EC3},
    {25, "Blue Hopper", 2, 660, 240, 540, 540, "20", 0x105B83},
    {26, "Flying Lobster", 2, 1200, 240, 540, 540, "20", 0x105503},
    {27, "Fire Snap", 2, 1740, 240, 540, 540, "20", 0x1054C3},
    {28, "Fire Horse", 2, 1800, 3120, 540, 780, "20", 0x1056C3},
    {29, "Glider", 2, 2280, 240, 780, 540, "20", 0x105643},
    {30, "Kamikazi 2", 2, 60, 840, 540, 540, "20", 0x107417},
    {31, "Lava Man", 2, 600, 840, 540, 540, "20", 0x106A43},
    {32, "Ice Ball", 2, 1140, 840, 540, 540, "20", 0x105CC3},
    {33, "Terra Horse", 2, 2340, 3120, 540, 780, "20", 0x106BC3},
    {34, "Fuel Station", 2, 660, 1440, 780, 780, "20", 0x10AB4D},
    {35, "Trophy", 2, 120, 1440, 540, 540, "20", 0x106903},
    {36, "Red Mantis", 2, 2880, 3120, 540, 780, "20", 0x1078D7},
    {37, "Silver Slivers", 2, 120, 2040, 540, 540, "20", 0x105F43},
    {38, "Fire Fly", 2, 120, 2640, 540, 540, "20", 0x105343},
    {39, "Big Hopper", 1, 1740, 780, 780, 780, "20", 0x105BC3},
    {40, "Horned Fish", 4, 120, 780, 540, 540, "20", 0x105903},
    {41, "Zombie", 3, 120, 240, 540, 540, "20", 0x106983},
    {42, "Cell", 3, 720, 240, 540, 540, "20", 0x106C03},
    {43, "Pyrops", 3, 1320, 240, 1500, 1500, "20", 0x1066C3},
    {44, "Mutant", 3, 120, 840, 540, 540, "20", 0x106B83},
    {45, "Insecticide", 3, 120, 1440, 780, 780, "20", 0x106D43},
    {46, "Jelly Ray", 4, 120, 240, 540, 540, "20", 0x1055C3},
    {47, "Fuel Station (to Maridia)", 0, 1800, 3180, 780, 780, "20", 0x108D4A},
    {48, "Fuel Station (to Maridia)", 0, 2580, 3180, 780, 780, "20", 0x108D5A},
    {49, "Crab E", 4, 120, 1320, 540, 540, "20", 0x105983},
    {50, "Slinky", 4, 660, 240, 540, 540, "20", 0x1051C3},
    {51, "Water Bug", 4, 660, 780, 540, 540, "20", 0x105C83},
    {52, "Borg", 4, 120, 3240, 780, 780, "20", 0x106843},
    {53, "Bug E", 4, 1200, 240, 540, 540, "20", 0x1073D7},
    {54, "Dive Bomber", 4, 1200, 780, 540, 540, "20", 0x105383},
    {55, "Baby Metroid", 4, 660, 1320, 540, 540, "20", 0x105B03},
    {56, "Sea Serpent", 4, 2400, 240, 1020, 1020, "20", 0x107497},
    {57, "Dragoon", 4, 1440, 2040, 1980, 1980, "20", 0x106043},
    {58, "Plasma Mantis", 4, 120, 1860, 540, 780, "20", 0x107957},
    {59, "Plasma Mantis", 4, 660, 1860, 540, 780, "20", 0x107657},
    {60, "Blue Bird", 5, 120, 240, 780, 540, "20", 0x105543},
    {61, "Chozo God", 5, 120, 2520, 1020, 1500, "20", 0x107183},
    {62, "Screw Mantis", 5, 2160, 240, 540, 780, "20", 0x107617},
    {63, "Screw Mantis", 5, 1560, 240, 540, 780, "20", 0x107917},
    {64, "Blue Bird", 5, 120, 840, 780, 780, "20", 0x105C43},
    {65, "Fire Ball", 5, 960, 1080, 540, 540, "20", 0x1053C3},
    {66, "Fire Aphid", 5, 120, 1680, 780, 780, "20", 0x106DC3},
    {67, "Killer Aphid", 5, 960, 240, 540, 780, "20", 0x107797},
    {68, "Ridley", 5, 1200, 2520, 1500, 1500, "20", 0x106383},
    {69, "Metroid", 6, 1140, 240, 780, 780, "20", 0x105F83},
    {70, "Ringa", 6, 1920, 240, 540, 540, "20", 0x105443},
    {71, "Giant Hopper", 6, 120, 240, 1020, 1020, "20", 0x105C03},
    {72, "Larva", 1, 2820, 240, 540, 540, "20", 0x1059C3},
    {73, "Gump", 1, 2280, 240, 540, 540, "20", 0x1050C3},
}};

// Indexed by SpeciesEntry::page, so the captions' order must match the page numbers in kCatalogue:
// Kraid's page 1 is "Brinstar".
constexpr std::array<std::string_view, kGalleryPageCount> kPageCaptions = {
    "Crateria", "Brinstar", "Norfair 1", "Wrecked Ship", "Maridia", "Inner Norfair", "Tourian"};

}  // namespace

// Returns a reference to the constexpr array, which lives for the whole program, so callers may
// keep the reference or the string_views in it.
const std::array<SpeciesEntry, kSpeciesCount>& SpeciesCatalogue() { return kCatalogue; }

std::array<std::int32_t, kSpeciesCount> SpeciesOffsetTable() {
    // Value-initialised, so any index not named by an entry would stay 0.
    std::array<std::int32_t, kSpeciesCount> table{};
    // Places each offset by the entry's own index field rather than by its position in the array.
    // Every index from 0 to 73 appears once in kCatalogue, so every slot is filled. The shared
    // record of species 9 and 65 shows up in both of their slots.
    for (const SpeciesEntry& e : kCatalogue) table[static_cast<std::size_t>(e.index)] = e.offset;
    return table;
}

std::string_view GalleryPageCaption(int page) {
    // A page outside 0..6 gets an empty view instead of an out-of-range read: page 7 or -1 gives
    // "", and page 4 gives "Maridia".
    return page >= 0 && page < kGalleryPageCount ? kPageCaptions[static_cast<std::size_t>(page)] : std::string_view{};
}

}  // namespace kelt

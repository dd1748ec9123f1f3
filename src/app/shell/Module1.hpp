#pragma once
// The state that more than one window uses, for the whole run. Created once
// in main() and handed to every window by reference. What only one page uses
// for as long as it lives (the suit colour chosen, the intro text) lives in
// that page, so a reader finds it next to the code that changes it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/ImageFile.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/EditorValues.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "shell/ActionRunner.hpp"

namespace kelt {

// Everything of Module1 that InitialiseModule sets back to its start.
struct ModuleState {
    // Set by Main before any window exists.
    float PreviewScale = 2.1f;
    std::uint32_t RoomHighlightColor = 0x009696FA;  // RGB(250, 150, 150), packed red-low
    std::uint32_t RoomBaseColor = 0x00FA9696;       // RGB(150, 150, 250)
    std::array<std::int32_t, kSpeciesCount> SpeciesOffsetTable{};
    RoomIdTable roomIds;

    // The chosen image: the full path as the user picked it (its extension
    // in whatever case it has), and the stem without the last four characters.
    ImageFile Image;
    std::string ImagePathStem;

    // The editor value cycle.
    EditorValues values;
    std::int16_t CurrentSpecies = 0;
    bool SpeciesShownFlag = false;
    ShownBoxes shownBoxes;

    // Mapper: the selected room's population, 0 when none. Only the mapper
    // uses it, but the mapper window is built anew at each opening and the
    // selection outlives it, so it stays here.
    std::int32_t CurrentPopulationOffset = 0;
};

struct Module1 : ModuleState {
    // Every writing action of the windows, undo and redo run through it, so
    // that what the image was last seen to hold is known in one place.
    ActionRunner Runner;
};

// The editor value cycle's view of the shared state.
EditorSession EditorSessionOf(Module1& m);

// Main's constants, in its order: everything a window needs before an image
// is chosen. Touches no file.
void InitialiseModule(Module1& m);

}  // namespace kelt

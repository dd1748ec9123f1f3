#pragma once
// The editor value cycle: read every species field and setting from the
// image, show one species and the settings in the boxes, and before anything
// else is shown clamp and collect the boxes into values and write them back.
// The boxes take the clamped texts only once that write has succeeded.
//
// Failures (ImageError) never leave the boxes and the state out of step: a
// write that fails leaves the boxes as the user typed them and changes
// nothing; a load that fails changes neither the values in memory, nor the
// species shown, nor the boxes; and the shown flag only becomes true once a
// load has filled the boxes, so empty boxes are never written over the image.
#include <array>
#include <cstdint>
#include <string>

#include "core/image/RomImage.hpp"
#include "core/species/EditorBoxes.hpp"
#include "core/species/EditorValues.hpp"

namespace kelt {

// What the boxes showed after the last load, and the image's count of
// changes by other programs as of that load. Against it the cycle tells the
// boxes the user edited from those that merely show what was read.
struct ShownBoxes {
    std::uint64_t outsideChanges = 0;
    std::array<std::string, kPropBoxCount> prop{};
    std::array<std::string, kStatsBoxCount> stats{};
};

// The boxes whose text differs from what was shown.
struct EditedBoxes {
    std::array<bool, kPropBoxCount> prop{};
    std::array<bool, kStatsBoxCount> stats{};
};

// The boxes whose text differs from what was last shown in them: the
// user's typing, not yet written.
EditedBoxes EditedSince(const ShownBoxes& shown, const EditorBoxView& boxes);
int EditedCount(const EditedBoxes& edited);

// The cycle's state, as Module1 holds it.
struct EditorSession {
    ImageFile& image;
    const std::array<std::int32_t, kSpeciesCount>& offsets;
    EditorValues& values;
    std::int16_t& CurrentSpecies;
    bool& SpeciesShownFlag;
    // Without it every write-back writes every field, as if the file could
    // not have changed.
    ShownBoxes* shown = nullptr;
};

// The five steps. The image steps take an open image so the caller decides
// where an action's one open begins and ends.
EditorValues LoadEditorValues(RomImage& image, const std::array<std::int32_t, kSpeciesCount>& offsets);
void ShowEditorValues(const EditorValues& values, int species, EditorBoxView& boxes);
void ClampEditorBoxes(EditorBoxView& boxes);
void CollectEditorValues(const EditorBoxView& boxes, int species, EditorValues& values);
// Every field of the species and every setting; with `only`, just the
// fields and settings whose boxes were edited.
void WriteEditorValues(RomImage& image, const std::array<std::int32_t, kSpeciesCount>& offsets, int species,
                       const EditorValues& values, const EditedBoxes* only = nullptr);

// A click on species s, in one open of the image: when a species is shown,
// clamp and collect it and the settings into values and write them back;
// then read everything and show s. s becomes the current species and the shown flag true only
// once the whole action has succeeded; on failure nothing is written.
//
// When another program changed the file since the boxes were shown, only
// what the user edited is written, never a value merely shown, so the other
// program's work stays; the result is then true, for the window to say so.
bool SelectSpecies(EditorSession& session, EditorBoxView& boxes, int species);

// "Set Properties": write back, then load and show the current species.
bool SetProperties(EditorSession& session, EditorBoxView& boxes);

// Reads every field and setting into memory again; the boxes stay.
void ReloadEditorValues(EditorSession& session);

// After the program's own rewrite of the image (an undo, a redo): reads
// every value again and shows the current species as the file holds it now,
// writing nothing. Does nothing while no species is shown.
void ShowImageAgain(EditorSession& session, EditorBoxView& boxes);

}  // namespace kelt

// Runs one user action's image work once, through the core calls the
// windows make, between two markers on standard error, so that strace can
// count the system calls the action makes on the image:
//   kelt_action_probe ACTION IMAGE
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "../MemoryBoxes.hpp"
#include "core/image/RomImage.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/boxtext/DoorFields.hpp"
#include "core/boxtext/DoorListText.hpp"
#include "core/mapper/DoorTable.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomHitTest.hpp"
#include "core/mapper/RoomList.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "core/palette/SuitTable.hpp"
#include "core/species/EditorCycle.hpp"

namespace {

void Mark(const char* what) { (void)!::write(2, what, std::strlen(what)); }

}  // namespace

int Run(int argc, char** argv) {
    using namespace kelt;
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelt_action_probe ACTION IMAGE\n");
        return 2;
    }
    const std::string action = argv[1];
    ImageFile path(argv[2]);

    // Everything a window holds before the action, prepared outside the markers.
    std::array<std::int32_t, kSpeciesCount> offsets = SpeciesOffsetTable();
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    EditorSession session{path, offsets, values, current, shown};
    bench::MemoryBoxes boxes;
    SelectSpecies(session, boxes, 0);
    const SuitSelection suit = SelectSuitColour(SuitSelection{}, "Samus", 1);
    const std::string introText =
        RemoveLineBreaks(IntroUpperCase(IntroTextOfRegion(ReadIntroRegion(path, kIntroTextOffset))));
    const RoomShape& room = RoomShapeTable(Crateria)[18];
    const PopulationView population =
        WithImage(path, [&](RomImage& i) { return ReadPopulation(i, room.populationOffset); });
    const auto doors = WithImage(path, [](RomImage& i) { return ReadDoorList(i); });
    const std::string doorShown = DoorLineText(doors.front().bytes);  // the double-clicked line, as its list showed it

    // Each writing action changes one value, as the user's edit does: a write
    // of what the file already holds is no write at all.
    const std::string hp = boxes.BoxText({BoxKind::Prop, 0});
    boxes.SetBoxText({BoxKind::Prop, 0}, hp == "100" ? "101" : "100");
    std::string introEdited = introText;
    introEdited[0] = introEdited[0] == 'A' ? 'B' : 'A';
    PopulationRows rowsEdited = population.rows;
    rowsEdited[0].x = rowsEdited[0].x == 0x0100 ? 0x0101 : 0x0100;

    const std::map<std::string, std::function<void()>> actions = {
        {"select_species", [&] { SelectSpecies(session, boxes, 1); }},
        {"set_properties", [&] { SetProperties(session, boxes); }},
        {"read_suit_colour", [&] { (void)ReadSuitColour(path, suit); }},
        {"set_color", [&] { WriteSuitColour(path, suit, 0x7FFF); }},
        {"get_text", [&] { (void)ReadIntroRegion(path, kIntroTextOffset); }},
        {"save_text", [&] { (void)WriteIntroText(path, kIntroTextOffset, introEdited); }},
        {"select_room",
         [&] {
             // As the mapper selects a room: its header, its states and the
             // rows of the list of its first state, in one opening.
             const auto r = FindRoomAt(Crateria, room.left + 10, room.top + 10);
             const RoomIdTable ids;
             (void)WithImage(path, [&](RomImage& i) { return ReadRoomList(i, ids, Crateria, *r).population; });
         }},
        {"place_enemies",
         [&] { WithImage(path, [&](RomImage& i) { WritePopulation(i, room.populationOffset, rowsEdited); }); }},
        {"door_scan", [&] { (void)WithImage(path, [](RomImage& i) { return ReadDoorList(i); }); }},
        {"place_door",
         [&] {
             DoorFieldTexts fields = SplitDoorLine(doorShown);
             fields[3] = fields[3] == "0000" ? "0101" : "0000";
             fields[2] = FigureDoorCap(fields[1], fields[2], fields[3]);
             (void)WithImage(path, [&](RomImage& i) {
                 WriteDoorLine(i, doors.front().position, DoorBytesOf(fields));
                 return ReadDoorList(i);
             });
         }},
    };
    const auto it = actions.find(action);
    if (it == actions.end()) {
        std::fprintf(stderr, "unknown action %s\n", action.c_str());
        return 2;
    }
    Mark("<<begin>>\n");
    it->second();
    Mark("<<end>>\n");
    return 0;
}

int main(int argc, char** argv) {
    // An image that cannot be read or written is a finding, not a crash.
    try {
        return Run(argc, argv);
    } catch (const kelt::ImageError& e) {
        std::fprintf(stderr, "kelt_action_probe: %s\n", e.what());
        return 1;
    }
}

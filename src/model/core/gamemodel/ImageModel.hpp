#pragma once
// Everything the windows edit in one image, read in one action: the model
// that the export writes out, the import compares a document against, and
// diff compares between two images.
#include <array>
#include <map>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/RomImage.hpp"
#include "core/mapper/DoorTable.hpp"
#include "core/mapper/Population.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/palette/SuitLoadingCopies.hpp"
#include "core/palette/SuitColours.hpp"
#include "core/species/EditorValues.hpp"

namespace kelt {

struct ImageInfo {
    std::string fileName;
    std::int64_t size = 0;
    bool headered = true;
    std::string title;  // the cartridge's internal name; bytes outside printable ASCII as '?'
};

struct SuitState {
    std::array<int, kSuitColourCount> colours{};  // as stored, bit 15 included
    // Every place "Set Color" writes each colour: the colour, its palettes, the copy.
    std::array<std::array<int, kSuitColourPlaces>, kSuitColourCount> places{};
    // The four further copies of the suit-loading effect, which "Set Color"
    // writes only where they agree with the loading copy.
    std::array<std::array<int, kSuitFurtherCopies>, kSuitColourCount> loading{};
};

// A room and one of its states; the state is empty for a room whose header
// was not found (its list is the one at its Tag).
struct RoomUse {
    RoomRef room;
    std::string state;
    bool Is(RoomRef r, const std::string& s) const { return room.area == r.area && room.room == r.room && state == s; }
};

// One enemy list of a room and state, as the mapper finds it: through the
// room's header where it reads as one, else at the room's Tag. Rooms and
// states that share a list share one entry, kept under the first of them in
// area and room order (each room's first state first, then its others).
struct RoomList {
    RoomRef room;                   // the first room that uses it
    std::string state;              // its state there; empty on the Tag
    std::vector<RoomUse> sharedBy;  // the others
    std::int32_t population = 0;    // the list's mapper offset: two bytes into its first entry
    PopulationRows rows;            // the 20 rows the enemy pane shows
    int endRow = kPopulationRows;   // the end marker's row; 20 when none is shown
};

struct ImageModel {
    ImageInfo image;
    EditorValues values;
    std::array<SuitState, kSuitTable.size()> suits;
    std::vector<std::uint8_t> intro;  // the intro text region
    std::vector<RoomList> rooms;
    // Each room's states in the State list's order, with the list each edits;
    // the first is the one the mapper shows first. One unnamed state on the Tag.
    std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::size_t>>> roomStates;
    std::vector<DoorEntry> doors;
};

// Reads the model in the action of `image`, opened on `path`.
ImageModel ReadImageModel(RomImage& image, const std::string& path);

// The image offsets the model shows in the game's terms, as sorted, merged
// [first, end) ranges: bytes outside them are the ones diff only counts.
struct ByteRange {
    std::int64_t first, end;
};
std::vector<ByteRange> KnownRanges(const ImageModel& model);
std::vector<ByteRange> MergedRanges(std::vector<ByteRange> ranges);

// --- names the document and the diff share ---------------------------------

std::string_view AreaName(int area);
std::string RoomName(const RoomRef& room);  // "Crateria room 3"
// "Crateria room 18 (Zebes awake)"; no state in brackets on the Tag.
std::string RoomUseName(const RoomUse& use);
// Other species whose record is the same eight bytes, ascending.
std::vector<int> SpeciesSharingRecord(int species);

// The four species fields: member name, words for messages.
struct SpeciesField {
    std::string_view member;
    std::string_view words;
};
inline constexpr std::array<SpeciesField, 4> kSpeciesFields = {
    {{"hitPoints", "hit points"}, {"damage", "damage"}, {"width", "width"}, {"height", "height"}}};
std::int32_t SpeciesFieldValue(const EditorValues& v, int species, int field);
std::int32_t& SpeciesFieldValue(EditorValues& v, int species, int field);

// The settings as the pages group and caption them, in the pages' order.
struct SettingMember {
    std::string_view group;  // the group frame's caption
    int label;               // Label3 index: its caption names the member
};
inline constexpr std::array<SettingMember, 11> kSettingMembers = {{{"Start-Up", 0},
                                                                   {"Start-Up", 1},
                                                                   {"Start-Up", 2},
                                                                   {"Timers & Fake Enemies", 3},
                                                                   {"Timers & Fake Enemies", 4},
                                                                   {"Timers & Fake Enemies", 10},
                                                                   {"Pick-Up", 7},
                                                                   {"Pick-Up", 9},
                                                                   {"Pick-Up", 6},
                                                                   {"Pick-Up", 5},
                                                                   {"Pick-Up", 8}}};
std::string_view SettingCaption(const SettingMember& m);
int SettingBox(const SettingMember& m);  // the Stats box (the left one of a timer)
int SettingRowOf(const SettingMember& m);

// The enemy columns in the order the document lists them.
struct EnemyField {
    std::string_view member;
    PopulationColumn column;
    int digits;  // 4 for a word, 2 for the property byte
};
inline constexpr std::array<EnemyField, 5> kEnemyFields = {{{"x", ColumnX, 4},
                                                            {"y", ColumnY, 4},
                                                            {"species", ColumnSpecies, 4},
                                                            {"speed", ColumnSpeed, 4},
                                                            {"property", ColumnPropX, 2}}};

// A field as the document writes it: upper-case hex of the field's digits.
std::string EnemyFieldText(const EnemyRow& row, const EnemyField& field);

}  // namespace kelt

/*
 * Builds the whole editable model of one image and works out which image bytes that model covers.
 * ReadImageModel reads the title, the species and settings values, the suit colours with all their
 * copies, the intro region, each room's enemy lists and the door list. KnownRanges then turns the
 * same tables and the model's lists into merged byte ranges for the diff. The remaining functions
 * are small naming and lookup helpers shared by the document and the diff, indexing the species,
 * settings and enemy tables.
 */
#include "core/gamemodel/ImageModel.hpp"

#include <algorithm>
#include <map>

#include "core/image/FileSystem.hpp"
#include "core/image/HexText.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/mapper/RoomHeader.hpp"
#include "core/mapper/RoomIdTable.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

// The cartridge's internal name: 21 bytes of the LoROM header at cartridge
// 0x7FC0, behind the copier header.
constexpr std::int64_t kTitleOffset = 0x7FC0 + 0x200;
constexpr std::int64_t kTitleLength = 21;
constexpr std::int64_t kSpeciesRecordBytes = 8;  // hit points, damage, width, height

// Keeps bytes 0x20 through 0x7E as characters and turns any other byte into '?', then drops
// trailing spaces. A title of only spaces becomes empty.
std::string TitleText(const std::vector<std::uint8_t>& bytes) {
    std::string title;
    for (const std::uint8_t b : bytes) title += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
    while (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
}

}  // namespace

ImageModel ReadImageModel(RomImage& image, const std::string& path) {
    ImageModel m;
    m.image.fileName = NameOf(path);
    m.image.size = image.FileSize();
    // An image whose first program offset is 0 counts as headered.
    m.image.headered = image.FirstOffset() == 0;
    m.image.title = TitleText(image.ReadRecord(kTitleOffset, kTitleLength));
    m.values = LoadEditorValues(image, SpeciesOffsetTable());
    // For each suit this reads its stored colours, then for every colour the word at each place
    // Set Color writes. When the suit's copy address has further copies, it also reads the word at
    // each copy plus twice the colour's index.
    for (std::size_t s = 0; s < kSuitTable.size(); ++s) {
        m.suits[s].colours = ReadSuitColours(image, kSuitTable[s]);
        for (int i = 0; i < kSuitColourCount; ++i) {
            const auto places = SuitColourPlaces(kSuitTable[s], i);
            for (std::size_t k = 0; k < places.size(); ++k)
                m.suits[s].places[static_cast<std::size_t>(i)][k] = image.ReadWord(places[k]);
            if (const auto further = SuitFurtherCopies(kSuitTable[s].copyAddress))
                for (std::size_t k = 0; k < further->size(); ++k)
                    m.suits[s].loading[static_cast<std::size_t>(i)][k] = image.ReadWord((*further)[k] + 2 * i);
        }
    }
    m.intro = image.ReadRecord(kIntroTextOffset, kIntroRegionSize);
    // Maps a list's population offset to its index in m.rooms, so rooms and states that point at
    // the same list share one entry.
    std::map<std::int32_t, std::size_t> byPopulation;
    const RoomIdTable ids;
    for (int a = 0; a < kAreaCount; ++a) {
        const auto shapes = RoomShapeTable(a);
        for (int r = 0; r < static_cast<int>(shapes.size()); ++r) {
            const std::int32_t tag = shapes[static_cast<std::size_t>(r)].populationOffset;
            // The states as the mapper offers them, its first state first.
            std::vector<std::pair<std::string, std::int32_t>> uses;
            const RoomHeaderRead read = ReadRoomHeader(image, ids.Lookup(a, r), a);
            // With a readable header, every state gets its own use, the mapper's first state
            // first. Without one, the room has a single unnamed use at its Tag.
            if (read.header) {
                const auto& states = read.header->states;
                const int first = FirstStateShown(*read.header, tag);
                // Example: three states with first state 2 give the order 2, 0, 1.
                std::vector<int> order{first};
                for (int s = 0; s < static_cast<int>(states.size()); ++s)
                    if (s != first) order.push_back(s);
                for (int s : order)
                    uses.emplace_back(StateName(states[static_cast<std::size_t>(s)]),
                                      PopulationOffsetOfList(states[static_cast<std::size_t>(s)].listAddress));
            } else {
                uses.emplace_back(std::string(), tag);
            }
            auto& roomStates = m.roomStates[{a, r}];
            for (const auto& [state, p] : uses) {
                // A list already seen is credited to this room and state in sharedBy, and the
                // room's state list points at the existing entry.
                if (const auto it = byPopulation.find(p); it != byPopulation.end()) {
                    m.rooms[it->second].sharedBy.push_back({{a, r}, state});
                    roomStates.emplace_back(state, it->second);
                    continue;
                }
                // The index is taken before push_back, so it is the new entry's position.
                byPopulation.emplace(p, m.rooms.size());
                roomStates.emplace_back(state, m.rooms.size());
                RoomList list;
                list.room = {a, r};
                list.state = state;
                list.population = p;
                list.rows = ReadPopulation(image, p).rows;
                list.endRow = EndRowOf(list.rows);
                m.rooms.push_back(std::move(list));
            }
        }
    }
    m.doors = ReadDoorList(image);
    return m;
}

std::vector<ByteRange> KnownRanges(const ImageModel& model) {
    std::vector<ByteRange> r;
    const auto add = [&r](std::int64_t first, std::int64_t length) { r.push_back({first, first + length}); };
    add(kTitleOffset, kTitleLength);
    for (const SpeciesEntry& e : SpeciesCatalogue()) add(e.offset, kSpeciesRecordBytes);
    for (const GameSetting& g : GameSettings()) add(g.offset, 2);
    for (const SuitAddresses& suit : kSuitTable)
        for (int i = 0; i < kSuitColourCount; ++i)
            for (const std::int32_t at : SuitColourPlaces(suit, i)) add(at, 2);
    for (const SuitAddresses& suit : kSuitTable)
        if (const auto further = SuitFurtherCopies(suit.copyAddress))
            for (const std::int32_t at : *further) add(at, 2 * kSuitColourCount);
    for (int k = 0; k < kIntroRecordCount; ++k) add(kIntroTextOffset + kIntroRecordSize * k, 3);  // row and code
    for (const RoomList& list : model.rooms) {
        // Rows run up to and including the end marker's row, capped at kPopulationRows. Example:
        // endRow 2 covers rows 0 and 1 in full, plus the species word and the kill-count byte of
        // row 2. endRow 20 covers rows 0 to 19 in full.
        for (int j = 0; j < std::min(list.endRow + 1, kPopulationRows); ++j) {
            const std::int64_t b = list.population + kPopulationEntrySize * j;
            add(b + kSpeciesAt, 2);
            if (j == list.endRow) {
                add(b + kXAt, 1);  // the kill count
                continue;
            }
            add(b + kXAt, 4);  // X and Y
            add(b + kPropertyAt, 1);
            add(b + kSpeedAt, 2);
        }
    }
    // Each door's window starts one byte before its position.
    for (const DoorEntry& d : model.doors) add(d.position - 1, kDoorWindowSize);
    return MergedRanges(std::move(r));
}

// Sorts by start and joins ranges that overlap or touch: {0,4}, {4,6}, {8,9} become {0,6}, {8,9}.
std::vector<ByteRange> MergedRanges(std::vector<ByteRange> r) {
    std::sort(r.begin(), r.end(), [](const ByteRange& a, const ByteRange& b) { return a.first < b.first; });
    std::vector<ByteRange> merged;
    for (const ByteRange& x : r) {
        if (!merged.empty() && x.first <= merged.back().end)
            merged.back().end = std::max(merged.back().end, x.end);
        else
            merged.push_back(x);
    }
    return merged;
}

std::string_view AreaName(int area) { return Area(area).caption; }

std::string RoomName(const RoomRef& room) {
    return std::string(AreaName(room.area)) + " room " + std::to_string(room.room);
}

std::string RoomUseName(const RoomUse& use) {
    return RoomName(use.room) + (use.state.empty() ? "" : " (" + use.state + ")");
}

// Uses `species` as a position in the catalogue, then gathers every other entry with the same
// record offset, in catalogue order.
std::vector<int> SpeciesSharingRecord(int species) {
    std::vector<int> others;
    const auto& table = SpeciesCatalogue();
    for (const SpeciesEntry& e : table)
        if (e.index != species && e.offset == table[static_cast<std::size_t>(species)].offset)
            others.push_back(e.index);
    return others;
}

// Forwards to the reference overload and returns the value it refers to.
std::int32_t SpeciesFieldValue(const EditorValues& v, int species, int field) {
    return SpeciesFieldValue(const_cast<EditorValues&>(v), species, field);
}

// Fields 0 to 2 choose hit points, damage and width; any other value, negative included, gives
// height.
std::int32_t& SpeciesFieldValue(EditorValues& v, int species, int field) {
    const auto s = static_cast<std::size_t>(species);
    switch (field) {
        case 0:
            return v.SpeciesHitPoints[s];
        case 1:
            return v.SpeciesDamage[s];
        case 2:
            return v.SpeciesWidth[s];
        default:
            return v.SpeciesHeight[s];
    }
}

std::string_view SettingCaption(const SettingMember& m) {
    return StatsLabels()[static_cast<std::size_t>(m.label)].caption;
}

int SettingBox(const SettingMember& m) { return StatsLabels()[static_cast<std::size_t>(m.label)].box; }

// The member's label names its Stats box, and that box's row indexes the settings tables.
int SettingRowOf(const SettingMember& m) { return StatsBoxes()[static_cast<std::size_t>(SettingBox(m))].row; }

// A 4-digit field prints as a hex word; any other prints as a hex byte.
std::string EnemyFieldText(const EnemyRow& row, const EnemyField& field) {
    const int value = RowField(row, field.column);
    return field.digits == 4 ? HexWordText(value) : HexByteText(value);
}

}  // namespace kelt

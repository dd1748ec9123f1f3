/*
 * Builds the export document from an ImageModel read out of the image. The members go in a fixed
 * order, image, species, settings, palettes, introText, rooms and doors, and ordered_json keeps
 * that order in the text. Each section helper turns one part of the model into JSON, with offsets
 * and raw bytes as hex text. ExportImage reads the model inside WithImage and only then forms the
 * whole document, which DocumentText turns into bytes.
 */
#include "cli/ExportDocument.hpp"

#include "core/image/HexText.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/species/SettingUnits.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt::cli {
namespace {

// Offsets are strings, "0x" followed by HexDigits' output, rather than numbers.
std::string OffsetText(std::int64_t offset) { return "0x" + HexDigits(offset); }

Json SpeciesRecords(const ImageModel& m) {
    Json list = Json::array();
    // One record per catalogue entry, in catalogue order. sharesRecordWith appears only for a
    // species that shares its bytes with others.
    for (const SpeciesEntry& e : SpeciesCatalogue()) {
        Json s;
        s["index"] = e.index;
        s["name"] = e.name;
        s["offset"] = OffsetText(e.offset);
        // Exactly four fields, each named by kSpeciesFields' member and read from the model by
        // field index.
        for (int f = 0; f < 4; ++f)
            s[std::string(kSpeciesFields[static_cast<std::size_t>(f)].member)] =
                SpeciesFieldValue(m.values, e.index, f);
        if (const auto others = SpeciesSharingRecord(e.index); !others.empty()) s["sharesRecordWith"] = others;
        list.push_back(std::move(s));
    }
    return list;
}

Json Settings(const ImageModel& m) {
    Json settings = Json::object();
    for (const SettingMember& member : kSettingMembers) {
        const auto row = static_cast<std::size_t>(SettingRowOf(member));
        // settings[group] creates the group on first use, so groups appear in the order their
        // first member has in kSettingMembers.
        Json& group = settings[std::string(member.group)];
        const std::string name(SettingCaption(member));
        // A word setting is one number; any other kind is a timer made of two bytes.
        if (GameSettings()[row].kind == SettingKind::Word) {
            group[name] = m.values.SettingWords[row];
        } else {
            // Minutes stand left of seconds, at the higher offset.
            Json& timer = group[name];
            timer["minutes"] = TimerValue(m.values.TimerBytes[row][1]);
            timer["seconds"] = TimerValue(m.values.TimerBytes[row][0]);
        }
    }
    return settings;
}

Json Palettes(const ImageModel& m) {
    Json palettes = Json::object();
    for (std::size_t s = 0; s < kSuitTable.size(); ++s) {
        Json colours = Json::array();
        for (const int word : m.suits[s].colours) {
            const ColourChannels ch = SplitColourWord(word);
            // Each colour word becomes [red, green, blue].
            colours.push_back(Json::array({ch.red, ch.green, ch.blue}));
        }
        palettes[std::string(kSuitTable[s].name)] = std::move(colours);
    }
    return palettes;
}

Json Rooms(const ImageModel& m) {
    // One room-id table serves every room of the export.
    const RoomIdTable ids;
    Json rooms = Json::array();
    for (const RoomList& list : m.rooms) {
        Json r;
        r["area"] = AreaName(list.room.area);
        r["room"] = list.room.room;
        r["roomId"] = ids.Lookup(list.room.area, list.room.room);
        // state and sharedBy appear only when non-empty.
        if (!list.state.empty()) r["state"] = list.state;
        r["population"] = OffsetText(list.population);
        if (!list.sharedBy.empty()) {
            Json shared = Json::array();
            for (const RoomUse& other : list.sharedBy) shared.push_back(RoomUseName(other));
            r["sharedBy"] = std::move(shared);
        }
        Json enemies = Json::array();
        // Only the rows before endRow are written as enemies.
        for (int j = 0; j < list.endRow; ++j) {
            Json& e = enemies.emplace_back(Json::object());
            for (const EnemyField& f : kEnemyFields)
                e[std::string(f.member)] = EnemyFieldText(list.rows[static_cast<std::size_t>(j)], f);
        }
        r["enemies"] = std::move(enemies);
        // killCount appears only when KillCount gives a value.
        if (const auto kills = KillCount(list.rows)) r["killCount"] = *kills;
        rooms.push_back(std::move(r));
    }
    return rooms;
}

Json Doors(const ImageModel& m) {
    Json doors = Json::array();
    for (const DoorEntry& d : m.doors) {
        Json& line = doors.emplace_back(Json::object());
        line["position"] = d.position;
        line["bytes"] = HexBytesText(d.bytes);
    }
    return doors;
}

}  // namespace

// A byte that reads as a timer number gives that number; any other byte gives its hex text, so an
// unusual byte still shows.
Json TimerValue(std::uint8_t byte) {
    if (const auto n = TimerNumberOfByte(byte)) return *n;
    return HexByteText(byte);
}

Json ExportDocument(const ImageModel& m) {
    Json doc;
    // header is a boolean, taken from whether the image has a copier header.
    doc["image"] = Json{{"file", m.image.fileName}, {"header", m.image.headered}, {"title", m.image.title}};
    doc["species"] = SpeciesRecords(m);
    doc["settings"] = Settings(m);
    doc["palettes"] = Palettes(m);
    doc["introText"] = IntroTextForBox(IntroTextOfRegion(m.intro));
    doc["rooms"] = Rooms(m);
    doc["doors"] = Doors(m);
    return doc;
}

std::string ExportImage(ImageFile file) {
    // The model is read inside WithImage and returned by value; the document and its text are
    // built from it afterwards.
    const ImageModel model = WithImage(file, [&](RomImage& image) { return ReadImageModel(image, file.Path()); });
    return DocumentText(ExportDocument(model));
}

}  // namespace kelt::cli

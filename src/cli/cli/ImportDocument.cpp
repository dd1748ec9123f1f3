#include "cli/ImportDocument.hpp"

#include <algorithm>
#include <cctype>
#include <span>

#include "core/image/HexText.hpp"
#include "core/introtext/IntroCharTable.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/DoorEdit.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "cli/DiffModels.hpp"
#include "cli/SharedValues.hpp"
#include "cli/StrictDocument.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SettingUnits.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt::cli {

DocumentError::DocumentError(std::string where, std::string rule)
    : std::runtime_error((where.empty() ? std::string("the document") : where) + ": " + rule),
      where_(std::move(where)),
      rule_(std::move(rule)) {}

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& rule) { throw DocumentError(where, rule); }

std::string Str(std::int64_t v) { return std::to_string(v); }
std::string OffsetText(std::int64_t offset) { return "0x" + HexDigits(offset); }

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

void OnlyMembers(const Json& j, const std::string& path, const std::vector<std::string>& allowed) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Refuse(PointerTo(path, it.key()), "unknown member; the members here are " + Listed(allowed));
}

void ExpectObject(const Json& j, const std::string& path, const std::string& what) {
    if (!j.is_object()) Refuse(path, "is " + std::string(j.type_name()) + ", but " + what + " is a JSON object");
}

void ExpectArray(const Json& j, const std::string& path, const std::string& what) {
    if (!j.is_array()) Refuse(path, "is " + std::string(j.type_name()) + ", but " + what + " is a JSON array");
}

bool HexDigitsOnly(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

int HexValue(const Json& j, const std::string& path, int digits) {
    const std::string example = digits == 4 ? "\"0020\"" : "\"20\"";
    if (!j.is_string())
        Refuse(path, "is " + std::string(j.type_name()) + ", but hex text of 1 to " + Str(digits) +
                         " digits belongs here, like " + example);
    const std::string s = j.get<std::string>();
    if (s.empty() || static_cast<int>(s.size()) > digits || !HexDigitsOnly(s))
        Refuse(path, "\"" + s + "\" is not hex text of 1 to " + Str(digits) + " digits, like " + example);
    return HexTextValue(s);
}

DoorBytes BytesOfLine(std::string_view digits) {
    DoorBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(HexTextValue(digits.substr(2 * i, 2)));
    return b;
}

std::string SpeciesList(const std::vector<int>& species) {
    std::vector<std::string> names;
    for (const int s : species) names.push_back(Str(s));
    return Listed(names);
}

const std::vector<std::string> kTopMembers = {"image",     "species", "settings", "palettes",
                                              "introText", "rooms",   "doors"};

class Planner {
public:
    Planner(const StrictDocument& doc, const ImageModel& image) : doc_(doc) {
        plan_.before = image;
        plan_.after = image;
    }

    ImportPlan Take() {
        const Json& doc = doc_.json;
        if (!doc.is_object())
            Refuse("", "is " + std::string(doc.type_name()) +
                           ", but the document is one JSON object, as the export writes it");
        OnlyMembers(doc, "", kTopMembers);
        if (doc.contains("image")) ExpectObject(doc["image"], "/image", "the image's description");  // not applied
        if (doc.contains("species")) Species(doc["species"], "/species");
        if (doc.contains("settings")) Settings(doc["settings"], "/settings");
        if (doc.contains("palettes")) Palettes(doc["palettes"], "/palettes");
        if (doc.contains("introText")) Intro(doc["introText"], "/introText");
        if (doc.contains("rooms")) Rooms(doc["rooms"], "/rooms");
        if (doc.contains("doors")) Doors(doc["doors"], "/doors");
        return std::move(plan_);
    }

private:
    std::int64_t Whole(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) const {
        return WholeNumber(doc_, j, path, lo, hi);
    }

    void Changed(const std::string& unit, const std::string& path) { plan_.paths.try_emplace(unit, path); }
    void GivenValue(ImportPlan::Given::Kind kind, std::size_t index, const std::string& path) {
        plan_.given.push_back({kind, index, path});
    }

    void Species(const Json& list, const std::string& path) {
        ExpectArray(list, path, "the species list");
        struct Given {
            std::int64_t value;
            std::string path;
        };
        std::map<std::pair<std::int32_t, int>, Given> given;  // by record offset and field
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string ep = PointerTo(path, i);
            ExpectObject(e, ep, "a species");
            OnlyMembers(e, ep,
                        {"index", "name", "offset", "hitPoints", "damage", "width", "height", "sharesRecordWith"});
            if (!e.contains("index")) Refuse(ep, "a species names its index, 0 to 73");
            const std::int64_t index = Whole(e["index"], PointerTo(ep, "index"), 0, kSpeciesCount - 1);
            if (index < 0 || index >= kSpeciesCount)
                Refuse(PointerTo(ep, "index"), "unknown species " + Str(index) + "; the species are 0 to 73");
            const SpeciesEntry& entry = SpeciesCatalogue()[static_cast<std::size_t>(index)];
            const std::string who = "species " + Str(index) + " " + std::string(entry.name);
            if (e.contains("name") && e["name"] != entry.name)
                Refuse(PointerTo(ep, "name"),
                       who + " is called \"" + std::string(entry.name) + "\"; names are not edited");
            if (e.contains("offset") && e["offset"] != OffsetText(entry.offset))
                Refuse(PointerTo(ep, "offset"),
                       who + " has its record at " + OffsetText(entry.offset) + "; offsets are not edited");
            const std::vector<int> sharing = SpeciesSharingRecord(static_cast<int>(index));
            if (e.contains("sharesRecordWith") && e["sharesRecordWith"] != Json(sharing))
                Refuse(PointerTo(ep, "sharesRecordWith"),
                       who +
                           (sharing.empty() ? " has a record of its own"
                                            : " shares its record with species " + SpeciesList(sharing)) +
                           "; this is not edited");
            for (int f = 0; f < 4; ++f) {
                const SpeciesField& field = kSpeciesFields[static_cast<std::size_t>(f)];
                const std::string member(field.member);
                if (!e.contains(member)) continue;
                const std::string fp = PointerTo(ep, member);
                const std::int64_t v = Whole(e[member], fp, 0, 65535);
                const std::int32_t current = SpeciesFieldValue(plan_.before.values, static_cast<int>(index), f);
                if (v != current && !SpeciesOwnsField(entry.offset, f))
                    Refuse(fp, who + "'s " + std::string(field.words) + " bytes at " +
                                   OffsetText(entry.offset + 2 * f) +
                                   " belong to the room's next enemy (or its list's end), not to this species; they "
                                   "are not written");
                if (v != current && (v < 0 || v > 65535))
                    Refuse(fp, Str(v) + " is out of range: " + std::string(field.words) +
                                   " are 0 to 65535, as the property boxes clamp them");
                const auto [it, fresh] = given.try_emplace({entry.offset, f}, Given{v, fp});
                if (!fresh && it->second.value != v)
                    Refuse(fp, Str(v) + " disagrees with " + Str(it->second.value) + " at " + it->second.path + ": " +
                                   (sharing.empty() ? "one species, one value"
                                                    : who + " shares its record with species " + SpeciesList(sharing) +
                                                          ", so give them the same " + std::string(field.words)));
                SpeciesFieldValue(plan_.after.values, static_cast<int>(index), f) = static_cast<std::int32_t>(v);
                for (const int other : sharing)
                    SpeciesFieldValue(plan_.after.values, other, f) = static_cast<std::int32_t>(v);
                if (v != current) Changed("species " + OffsetText(entry.offset), ep);
                GivenValue(ImportPlan::Given::Kind::Species, static_cast<std::size_t>(index), fp);
            }
        }
    }

    std::uint8_t TimerByte(const Json& j, const std::string& path, std::uint8_t current) {
        const std::string rule = "the timer boxes clamp minutes and seconds at 59";
        if (j.is_string()) {  // the box's two hex digits, for a byte that is not BCD
            const std::string s = j.get<std::string>();
            if (s.size() != 2 || !HexDigitsOnly(s))
                Refuse(path, "\"" + s + "\" is neither a number 0 to 59 nor two hex digits");
            const auto b = static_cast<std::uint8_t>(HexTextValue(s));
            if (b != current && TextNumber(s) > 59) Refuse(path, "\"" + s + "\" is out of range: " + rule);
            return b;
        }
        const std::int64_t v = Whole(j, path, 0, 59);
        if (TimerNumberOfByte(current) == v) return current;
        if (v < 0 || v > 59) Refuse(path, Str(v) + " is out of range: " + rule);
        return TimerByteOfNumber(static_cast<int>(v));
    }

    void Settings(const Json& settings, const std::string& path) {
        ExpectObject(settings, path, "the settings");
        std::vector<std::string> groups;
        for (const SettingMember& m : kSettingMembers)
            if (std::find(groups.begin(), groups.end(), m.group) == groups.end()) groups.emplace_back(m.group);
        OnlyMembers(settings, path, groups);
        for (const std::string& group : groups) {
            if (!settings.contains(group)) continue;
            const std::string gp = PointerTo(path, group);
            const Json& g = settings[group];
            ExpectObject(g, gp, "a settings group");
            std::vector<std::string> captions;
            for (const SettingMember& m : kSettingMembers)
                if (m.group == group) captions.emplace_back(SettingCaption(m));
            OnlyMembers(g, gp, captions);
            for (const SettingMember& m : kSettingMembers) {
                const std::string caption(SettingCaption(m));
                if (m.group != group || !g.contains(caption)) continue;
                Setting(m, g[caption], PointerTo(gp, caption));
            }
        }
    }

    void Setting(const SettingMember& m, const Json& value, const std::string& path) {
        const auto row = static_cast<std::size_t>(SettingRowOf(m));
        if (GameSettings()[row].kind == SettingKind::Word) {
            const std::int64_t v = Whole(value, path, 0, 65535);
            if (v == plan_.before.values.SettingWords[row]) return;
            const int limit = StatsBoxLimit(SettingBox(m));
            if (v < 0 || v > limit)
                Refuse(path, Str(v) + " is out of range: " + std::string(SettingCaption(m)) + " is 0 to " + Str(limit) +
                                 ", as its box holds it");
            plan_.after.values.SettingWords[row] = static_cast<std::int32_t>(v);
            Changed("settings", path);
            return;
        }
        ExpectObject(value, path, "a timer");
        OnlyMembers(value, path, {"minutes", "seconds"});
        auto& bytes = plan_.after.values.TimerBytes[row];
        // Minutes are the byte at the higher offset.
        if (value.contains("minutes")) bytes[1] = TimerByte(value["minutes"], PointerTo(path, "minutes"), bytes[1]);
        if (value.contains("seconds")) bytes[0] = TimerByte(value["seconds"], PointerTo(path, "seconds"), bytes[0]);
        if (bytes != plan_.before.values.TimerBytes[row]) Changed("settings", path);
    }

    void Palettes(const Json& palettes, const std::string& path) {
        ExpectObject(palettes, path, "the palettes");
        std::vector<std::string> suits;
        for (const SuitAddresses& s : kSuitTable) suits.emplace_back(s.name);
        OnlyMembers(palettes, path, suits);
        for (std::size_t s = 0; s < kSuitTable.size(); ++s) {
            if (!palettes.contains(suits[s])) continue;
            const std::string sp = PointerTo(path, suits[s]);
            const Json& colours = palettes[suits[s]];
            ExpectArray(colours, sp, "a suit's colours");
            if (colours.size() != kSuitColourCount)
                Refuse(sp, "has " + Str(static_cast<std::int64_t>(colours.size())) +
                               " colours, but a suit has 16, 0 to 15");
            for (std::size_t i = 0; i < kSuitColourCount; ++i) Colour(s, i, colours[i], PointerTo(sp, i));
        }
    }

    void Colour(std::size_t suit, std::size_t i, const Json& c, const std::string& path) {
        if (!c.is_array() || c.size() != 3) Refuse(path, "a colour is [red, green, blue], each 0 to 31");
        std::array<std::int64_t, 3> v{};
        for (std::size_t k = 0; k < 3; ++k) v[k] = Whole(c[k], PointerTo(path, k), 0, 31);
        const ColourChannels current = SplitColourWord(plan_.before.suits[suit].colours[i]);
        if (v[0] == current.red && v[1] == current.green && v[2] == current.blue) return;
        for (std::size_t k = 0; k < 3; ++k)
            if (v[k] < 0 || v[k] > 31)
                Refuse(PointerTo(path, k),
                       Str(v[k]) + " is out of range: red, green and blue are 0 to 31, as the Palettes page's bars go");
        // The word "Set Color" makes of the page colour the bars give.
        const ColourChannels ch{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])};
        const int word = ColourWordOf(ChannelsToColour(ch));
        SuitState& after = plan_.after.suits[suit];
        after.colours[i] = word;
        after.places[i].fill(word);
        Changed("colour " + Str(static_cast<std::int64_t>(suit)) + " " + Str(static_cast<std::int64_t>(i)), path);
    }

    void Intro(const Json& j, const std::string& path) {
        if (!j.is_string())
            Refuse(path, "is " + std::string(j.type_name()) + ", but the intro text is one text with line breaks");
        std::string box = j.get<std::string>();
        for (std::size_t at; (at = box.find("\r\n")) != std::string::npos;) box.erase(at, 1);
        box = IntroUpperCase(box);
        int line = 1, column = 0, characters = 0;
        for (std::size_t i = 0; i < box.size(); ++i) {
            const auto c = static_cast<unsigned char>(box[i]);
            if (c == '\n') {
                ++line;
                column = 0;
                continue;
            }
            if ((c & 0xC0) == 0x80) continue;  // the rest of a character already counted
            ++column;
            ++characters;
            std::size_t n = 1;
            while (i + n < box.size() && (static_cast<unsigned char>(box[i + n]) & 0xC0) == 0x80) ++n;
            const std::string_view one = std::string_view(box).substr(i, n);
            if (one == "#" || IntroCodeOfCharText(one)) continue;
            Refuse(path, "line " + Str(line) + ", column " + Str(column) +
                             ": a character the intro cannot show; it shows A to Z, 0 to 9, space and . , \u00B7 ' : "
                             "! and \"#\" keeps a character as it is");
        }
        if (characters > kIntroRecordCount)
            Refuse(path,
                   "has " + Str(characters) + " characters, but the intro has room for 780 (line breaks not counted)");
        // What Save Text writes: the box's text upper-cased, without its line breaks.
        const std::string written = RemoveLineBreaks(IntroTextFromBox(box));
        std::vector<std::uint8_t> region = plan_.before.intro;
        const IntroWriteResult result = WriteIntroTextToRegion(region, written);
        if (!result.kept.empty())
            Refuse(path, "character " + Str(result.kept.front() + 1) +
                             " (line breaks not counted) falls on a record that holds the intro's script, not a "
                             "character; keep \"#\" there");
        if (region == plan_.before.intro) return;
        plan_.after.intro = std::move(region);
        plan_.introText = written;
        Changed("intro", path);
    }

    // The list a room's state edits; with no state, the one the mapper shows first.
    static std::optional<std::size_t> ListOf(const ImageModel& m, RoomRef room,
                                             const std::optional<std::string>& state) {
        const auto it = m.roomStates.find({room.area, room.room});
        if (it == m.roomStates.end() || it->second.empty()) return std::nullopt;
        if (!state) return it->second.front().second;
        for (const auto& [name, list] : it->second)
            if (name == *state) return list;
        return std::nullopt;
    }

    void Rooms(const Json& list, const std::string& path) {
        ExpectArray(list, path, "the room list");
        const RoomIdTable ids;
        std::map<std::size_t, std::pair<std::string, PopulationRows>> given;  // by enemy list
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string ep = PointerTo(path, i);
            ExpectObject(e, ep, "a room");
            OnlyMembers(e, ep, {"area", "room", "roomId", "state", "population", "sharedBy", "enemies", "killCount"});
            std::vector<std::string> areas;
            for (int a = 0; a < kAreaCount; ++a) areas.emplace_back(AreaName(a));
            if (!e.contains("area") || !e.contains("room")) Refuse(ep, "a room names its area and its room number");
            const auto area =
                std::find(areas.begin(), areas.end(), e["area"].is_string() ? e["area"].get<std::string>() : "");
            if (area == areas.end())
                Refuse(PointerTo(ep, "area"), "unknown area " + e["area"].dump() + "; the areas are " + Listed(areas));
            const int a = static_cast<int>(area - areas.begin());
            const std::int64_t r =
                Whole(e["room"], PointerTo(ep, "room"), 0, kLastRoomIndex[static_cast<std::size_t>(a)]);
            const int last = kLastRoomIndex[static_cast<std::size_t>(a)];
            if (r < 0 || r > last)
                Refuse(PointerTo(ep, "room"), "unknown room " + Str(r) + "; " + *area + " has rooms 0 to " + Str(last));
            const RoomRef room{a, static_cast<int>(r)};
            // A document made before rooms had states names none: the list
            // the mapper shows first.
            std::optional<std::string> state;
            if (e.contains("state")) {
                if (!e["state"].is_string()) Refuse(PointerTo(ep, "state"), "a state is named by a string");
                state = e["state"].get<std::string>();
            }
            const auto found = ListOf(plan_.before, room, state);
            if (!found) {
                std::vector<std::string> names;
                for (const auto& [name, list] : plan_.before.roomStates.at({a, room.room}))
                    if (!name.empty()) names.push_back(name);
                Refuse(PointerTo(ep, "state"),
                       names.empty() ? RoomName(room) + "'s header was not found: it has no states to name"
                                     : "unknown state " + e["state"].dump() + "; " + RoomName(room) +
                                           " has the states " + Listed(names));
            }
            const std::size_t li = *found;
            const RoomList& before = plan_.before.rooms[li];
            if (e.contains("roomId") && e["roomId"] != ids.Lookup(a, room.room))
                Refuse(PointerTo(ep, "roomId"),
                       RoomName(room) + " is " + ids.Lookup(a, room.room) + "; room identifiers are not edited here");
            if (e.contains("population") && e["population"] != OffsetText(before.population))
                Refuse(PointerTo(ep, "population"), RoomUseName({room, state.value_or(before.state)}) +
                                                        " has its enemy list at " + OffsetText(before.population) +
                                                        "; this is not edited");
            if (e.contains("sharedBy"))
                ExpectArray(e["sharedBy"], PointerTo(ep, "sharedBy"), "the rooms sharing the list");
            PopulationRows rows = before.rows;
            if (e.contains("enemies")) Enemies(e["enemies"], PointerTo(ep, "enemies"), before, rows);
            if (e.contains("killCount")) {
                const std::string kp = PointerTo(ep, "killCount");
                const std::int64_t v = Whole(e["killCount"], kp, 0, 255);
                const auto current = KillCount(rows);
                if (!current)
                    Refuse(kp,
                           "the list shows no end marker in the 20 rows of the mapper, so it has no kill count to set");
                if (v != *current) {
                    if (v < 0 || v > 255) Refuse(kp, Str(v) + " is out of range: the kill count is one byte, 0 to 255");
                    SetKillCount(rows, EndRowOf(rows), static_cast<int>(v));
                }
            }
            const auto [it, fresh] = given.try_emplace(li, ep, rows);
            if (!fresh && it->second.second != rows)
                Refuse(ep, RoomName(room) + " shares its enemy list with the room at " + it->second.first +
                               ", which gives it differently; give both the same list");
            RoomList& after = plan_.after.rooms[li];
            after.rows = rows;
            after.endRow = EndRowOf(rows);
            if (rows != before.rows) Changed("room " + Str(static_cast<std::int64_t>(li)), ep);
            if (e.contains("enemies") || e.contains("killCount")) GivenValue(ImportPlan::Given::Kind::List, li, ep);
        }
    }

    static void Enemies(const Json& enemies, const std::string& path, const RoomList& before, PopulationRows& rows) {
        ExpectArray(enemies, path, "an enemy list");
        const auto n = static_cast<int>(enemies.size());
        if (n > before.endRow)
            Refuse(path, "has " + Str(n) + " enemies, but this list has " + Str(before.endRow) +
                             (before.endRow == kPopulationRows ? " rows in the mapper" : "") +
                             " and cannot grow: its length is fixed in the image");
        for (int j = 0; j < n; ++j) {
            const Json& enemy = enemies[static_cast<std::size_t>(j)];
            const std::string jp = PointerTo(path, static_cast<std::size_t>(j));
            ExpectObject(enemy, jp, "an enemy");
            std::vector<std::string> members;
            for (const EnemyField& f : kEnemyFields) members.emplace_back(f.member);
            OnlyMembers(enemy, jp, members);
            for (const EnemyField& f : kEnemyFields) {
                const std::string member(f.member);
                if (!enemy.contains(member)) continue;
                const std::string fp = PointerTo(jp, member);
                const int v = HexValue(enemy[member], fp, f.digits);
                EnemyRow& row = rows[static_cast<std::size_t>(j)];
                if (v == RowField(row, f.column)) continue;
                if (f.column == ColumnSpecies && v == kPopulationEndMarker)
                    Refuse(fp, "FFFF ends the list; to end it here, give a shorter list");
                SetRowField(row, f.column, v);
            }
        }
        if (n < before.endRow) {
            // A shorter list: the end marker moves up and keeps the image's kill count.
            const auto kills = KillCount(before.rows);
            rows[static_cast<std::size_t>(n)].species = kPopulationEndMarker;
            if (kills) SetKillCount(rows, n, *kills);
        }
    }

    void Doors(const Json& list, const std::string& path) {
        ExpectArray(list, path, "the door lines");
        std::map<std::int32_t, std::size_t> byPosition;
        for (std::size_t i = 0; i < plan_.before.doors.size(); ++i)
            byPosition.emplace(plan_.before.doors[i].position, i);
        std::map<std::size_t, std::pair<std::string, std::string>> given;
        // Door lines overlap: every byte a line gives, changed or not, must be
        // what each other line that holds it gives, or the document says two
        // things about one byte.
        std::map<std::int64_t, std::pair<std::uint8_t, std::string>> bytesGiven;
        struct ChangedLine {
            std::size_t line;
            DoorBytes wanted;
            std::string path, bytesPath;
        };
        std::vector<ChangedLine> changed;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string ep = PointerTo(path, i);
            ExpectObject(e, ep, "a door line");
            OnlyMembers(e, ep, {"position", "bytes"});
            if (!e.contains("position")) Refuse(ep, "a door line names its position");
            const std::int64_t position = Whole(e["position"], PointerTo(ep, "position"), 0, INT32_MAX);
            const auto found = byPosition.find(static_cast<std::int32_t>(position));
            if (position < 0 || position > INT32_MAX || found == byPosition.end())
                Refuse(PointerTo(ep, "position"), "no door line of the scan is at " + Str(position));
            if (!e.contains("bytes")) continue;
            const std::string bp = PointerTo(ep, "bytes");
            const Json& b = e["bytes"];
            std::string text = b.is_string() ? b.get<std::string>() : "";
            if (text.size() != 2 * kDoorWindowSize || !HexDigitsOnly(text))
                Refuse(bp, "a door line is 16 hex digits, its 8 bytes in image order");
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const std::size_t li = found->second;
            const auto [it, fresh] = given.try_emplace(li, ep, text);
            if (!fresh && it->second.second != text) Refuse(bp, "disagrees with the same line at " + it->second.first);
            const DoorEntry& before = plan_.before.doors[li];
            const DoorBytes wanted = BytesOfLine(text);
            GivenValue(ImportPlan::Given::Kind::Door, li, bp);
            for (std::size_t k = 0; k < wanted.size(); ++k) {
                const std::int64_t at = before.position - 1 + static_cast<std::int64_t>(k);
                const auto [b, first] = bytesGiven.try_emplace(at, wanted[k], bp);
                if (!first && b->second.first != wanted[k])
                    Refuse(b->second.second + " and " + bp,
                           "door lines that share the byte at " + OffsetText(at) + " give it as " +
                               HexBytesText(std::span(&b->second.first, 1)) + " and " +
                               HexBytesText(std::span(&wanted[k], 1)) + "; make them agree");
            }
            if (wanted == before.bytes) continue;
            changed.push_back({li, wanted, ep, bp});
        }
        // A line is changed as Place Door changes it, or else only in bytes
        // a line that is so changed writes: the line shows what sharing
        // those bytes does to it, as the export after the import will.
        std::map<std::int64_t, bool> placedBytes;  // byte offset: written by a line Place Door accepts
        std::vector<std::string> refusals(changed.size());
        for (std::size_t n = 0; n < changed.size(); ++n) {
            const ChangedLine& c = changed[n];
            const DoorEntry& before = plan_.before.doors[c.line];
            std::string why;
            const auto placed = PlacedDoorLine(before.bytes, c.wanted, why);
            if (placed && *placed == c.wanted) {
                for (std::size_t k = 0; k < c.wanted.size(); ++k)
                    if (c.wanted[k] != before.bytes[k])
                        placedBytes[before.position - 1 + static_cast<std::int64_t>(k)] = true;
                continue;
            }
            refusals[n] = !placed
                              ? why
                              : "bytes 4 and 5 (the door cap) are " + HexBytesText(std::span(*placed).subspan(4, 2)) +
                                    " for this side and room cell: Place Door figures them";
        }
        for (std::size_t n = 0; n < changed.size(); ++n) {
            const ChangedLine& c = changed[n];
            const DoorEntry& before = plan_.before.doors[c.line];
            if (!refusals[n].empty())
                for (std::size_t k = 0; k < c.wanted.size(); ++k)
                    if (c.wanted[k] != before.bytes[k] &&
                        !placedBytes.count(before.position - 1 + static_cast<std::int64_t>(k)))
                        Refuse(c.bytesPath, refusals[n]);
            plan_.after.doors[c.line] = DoorEntry{c.wanted, before.position};
            Changed("door " + Str(static_cast<std::int64_t>(c.line)), c.path);
        }
    }

    const StrictDocument& doc_;
    ImportPlan plan_;
};

// Each write of the import runs through here: the bytes it changes are
// claimed, and a byte another write already changed to something else
// refuses the document.
class Claims {
public:
    template <typename Write>
    void Run(RomImage& image, const std::vector<ByteRange>& footprint, const std::string& path, Write write) {
        std::vector<std::vector<std::uint8_t>> before;
        for (const ByteRange& r : footprint) before.push_back(image.ReadRecord(r.first, r.end - r.first));
        write();
        for (std::size_t k = 0; k < footprint.size(); ++k) {
            const auto after = image.ReadRecord(footprint[k].first, footprint[k].end - footprint[k].first);
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (after[i] == before[k][i]) continue;
                const std::int64_t offset = footprint[k].first + static_cast<std::int64_t>(i);
                const auto [it, fresh] = claims_.try_emplace(offset, path);
                if (!fresh)
                    Refuse(it->second + " and " + path,
                           "both change the byte at " + OffsetText(offset) + ", to different values; make them agree");
            }
        }
    }

    // The document member whose write changed a byte of [first, end), other
    // than `path`, if any.
    std::optional<std::string> WriterIn(std::int64_t first, std::int64_t end, const std::string& path) const {
        for (auto it = claims_.lower_bound(first); it != claims_.end() && it->first < end; ++it)
            if (it->second != path) return it->second;
        return std::nullopt;
    }

private:
    std::map<std::int64_t, std::string> claims_;
};

std::vector<ByteRange> Footprint(std::int64_t first, std::int64_t length) { return {{first, first + length}}; }

}  // namespace

Json ParseDocument(const std::string& text) { return ParseStrictDocument(text).json; }

ImportPlan PlanImport(const StrictDocument& doc, const ImageModel& image) { return Planner(doc, image).Take(); }

ImageModel WriteImport(RomImage& image, const ImportPlan& plan) {
    const ImageModel& b = plan.before;
    const ImageModel& a = plan.after;
    const auto pathOf = [&](const std::string& unit) { return plan.paths.at(unit); };
    Claims claims;
    const auto& offsets = SpeciesOffsetTable();
    // Settings and species first: their writer puts whole records from memory.
    if (a.values.SettingWords != b.values.SettingWords || a.values.TimerBytes != b.values.TimerBytes) {
        std::vector<ByteRange> footprint;
        for (const GameSetting& g : GameSettings()) footprint.push_back({g.offset, g.offset + 2});
        EditorValues values = b.values;
        values.SettingWords = a.values.SettingWords;
        values.TimerBytes = a.values.TimerBytes;
        claims.Run(image, footprint, pathOf("settings"), [&] { WriteEditorValues(image, offsets, 0, values); });
    }
    std::vector<std::int32_t> written;
    for (int s = 0; s < kSpeciesCount; ++s) {
        const std::int32_t o = offsets[static_cast<std::size_t>(s)];
        bool changed = false;
        for (int f = 0; f < 4; ++f) changed |= SpeciesFieldValue(a.values, s, f) != SpeciesFieldValue(b.values, s, f);
        if (!changed || std::find(written.begin(), written.end(), o) != written.end()) continue;
        written.push_back(o);
        claims.Run(image, Footprint(o, 2 * SpeciesFieldsOwned(o)), pathOf("species " + OffsetText(o)),
                   [&] { WriteEditorValues(image, offsets, s, a.values); });
    }
    for (std::size_t s = 0; s < kSuitTable.size(); ++s)
        for (int i = 0; i < kSuitColourCount; ++i) {
            const int word = a.suits[s].colours[static_cast<std::size_t>(i)];
            if (word == b.suits[s].colours[static_cast<std::size_t>(i)]) continue;
            std::vector<ByteRange> footprint;
            for (const std::int32_t at : SuitColourPlaces(kSuitTable[s], i)) footprint.push_back({at, at + 2});
            const SuitSelection sel = SelectSuitColour({}, kSuitTable[s].name, i);
            claims.Run(image, footprint, pathOf("colour " + Str(static_cast<std::int64_t>(s)) + " " + Str(i)),
                       [&] { WriteSuitColour(image, sel, ColourWordOf(ChannelsToColour(SplitColourWord(word)))); });
        }
    if (plan.introText)
        claims.Run(image, Footprint(kIntroTextOffset, kIntroRegionSize), pathOf("intro"),
                   [&] { WriteIntroText(image, kIntroTextOffset, *plan.introText); });
    // Rooms and doors start from what the image holds by now and change only
    // what the document changes, as a window that reads before it writes.
    for (std::size_t li = 0; li < a.rooms.size(); ++li) {
        const RoomList& before = b.rooms[li];
        const RoomList& after = a.rooms[li];
        if (after.rows == before.rows) continue;
        const PopulationSpan span = PopulationSpanOf(before.population);
        claims.Run(image, Footprint(span.first, span.length), pathOf("room " + Str(static_cast<std::int64_t>(li))),
                   [&] {
                       PopulationRows rows = ReadPopulation(image, before.population).rows;
                       for (std::size_t j = 0; j < rows.size(); ++j)
                           for (int c = 0; c < kPopulationColumns; ++c) {
                               const auto column = static_cast<PopulationColumn>(c);
                               const int value = RowField(after.rows[j], column);
                               if (value != RowField(before.rows[j], column)) SetRowField(rows[j], column, value);
                           }
                       WritePopulation(image, before.population, rows);
                   });
    }
    for (std::size_t li = 0; li < a.doors.size(); ++li) {
        if (a.doors[li] == b.doors[li]) continue;
        const std::int32_t position = b.doors[li].position;
        claims.Run(image, Footprint(position - 1, kDoorWindowSize),
                   pathOf("door " + Str(static_cast<std::int64_t>(li))), [&] {
                       DoorBytes bytes = ReadDoorLine(image, position);
                       const DoorBytes& from = b.doors[li].bytes;
                       const DoorBytes& to = a.doors[li].bytes;
                       for (std::size_t i = 0; i < bytes.size(); ++i)
                           if (to[i] != from[i]) bytes[i] = to[i];
                       WriteDoorLine(image, position, bytes);
                   });
    }
    // A value the document gives, changed or not, that another value's write
    // changed otherwise: the document gives those bytes two contents.
    ImageModel readBack = ReadImageModel(image, image.Path());
    for (const ImportPlan::Given& g : plan.given) {
        std::int64_t first = 0, end = 0;
        bool same = true;
        switch (g.kind) {
            case ImportPlan::Given::Kind::Species: {
                const int s = static_cast<int>(g.index);
                // A field the record does not own (a placed enemy's record
                // reaches into the next entry) is the list's, not the species'.
                for (int f = 0; f < 4; ++f)
                    if (SpeciesOwnsField(offsets[g.index], f))
                        same &= SpeciesFieldValue(readBack.values, s, f) == SpeciesFieldValue(a.values, s, f);
                first = offsets[g.index];
                end = first + 8;
                break;
            }
            case ImportPlan::Given::Kind::List: {
                // The list's own bytes end with its end mark and kill count;
                // the rows after them show the next list's bytes, which this
                // list's write never touches.
                const PopulationRows& want = a.rooms[g.index].rows;
                const PopulationRows& got = readBack.rooms[g.index].rows;
                const int endRow = EndRowOf(want);
                for (int r = 0; r < endRow; ++r)
                    same &= got[static_cast<std::size_t>(r)] == want[static_cast<std::size_t>(r)];
                if (endRow < kPopulationRows) {
                    const EnemyRow& g2 = got[static_cast<std::size_t>(endRow)];
                    const EnemyRow& w2 = want[static_cast<std::size_t>(endRow)];
                    same &= g2.species == w2.species && (g2.x & 0xFF) == (w2.x & 0xFF);
                }
                const PopulationSpan span = PopulationSpanOf(b.rooms[g.index].population);
                first = span.first;
                end = span.first + span.length;
                break;
            }
            case ImportPlan::Given::Kind::Door:
                same = readBack.doors[g.index].bytes == a.doors[g.index].bytes;
                first = b.doors[g.index].position - 1;
                end = first + kDoorWindowSize;
                break;
        }
        if (same) continue;
        const auto writer = claims.WriterIn(first, end, g.path);
        Refuse((writer ? *writer : std::string("another value")) + " and " + g.path,
               "both give the bytes at " + OffsetText(first) + " to " + OffsetText(end - 1) +
                   ", differently: the first's write changes what the second gives; make them agree");
    }
    return readBack;
}

ImportResult ImportDocument(ImageFile file, const std::string& documentText, bool dryRun) {
    const StrictDocument doc = ParseStrictDocument(documentText);
    RomImage image(file);
    const ImportPlan plan = PlanImport(doc, ReadImageModel(image, file.Path()));
    ImportResult result;
    if (!DescribeChanges(plan.before, plan.after).empty()) {
        // The report is read back from the queued bytes themselves, so it
        // names every value they change, those that merely share the bytes
        // included, and a dry run tells exactly what the import writes.
        result.changes = ChangesWithSharing(plan.before, plan.after, WriteImport(image, plan));
    }
    if (dryRun) return result;  // the queued writes go with the image, unwritten
    image.Close();
    result.written = !result.changes.empty();
    return result;
}

}  // namespace kelt::cli

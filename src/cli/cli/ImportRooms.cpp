// The rooms: each state's enemy list and kill count.
#include "cli/ImportPlanner.hpp"

#include <algorithm>
#include <map>

#include "core/mapper/EnemyList.hpp"
#include "core/mapper/RoomShapes.hpp"

namespace kelt::cli::importer {

namespace {

// The list a room's state edits; with no state, the one the mapper shows first.
std::optional<std::size_t> ListOf(const ImageModel& m, RoomRef room, const std::optional<std::string>& state) {
    // roomStates maps an (area, room) pair to that room's states in order, each a name with the
    // index of its list in rooms. A room missing from the map, or one with no states, gives no
    // list.
    const auto it = m.roomStates.find({room.area, room.room});
    if (it == m.roomStates.end() || it->second.empty()) return std::nullopt;
    if (!state) return it->second.front().second;
    // The first state whose name matches wins. A name not among them gives no list, and PlanRooms
    // refuses it, naming the states it does know.
    for (const auto& [name, list] : it->second)
        if (name == *state) return list;
    return std::nullopt;
}

void Enemies(const Json& enemies, const std::string& path, const RoomList& before, PopulationRows& rows) {
    ExpectArray(enemies, path, "an enemy list");
    const auto n = static_cast<int>(enemies.size());
    // The row count endRow is fixed by the image, so any enemy past it is refused. The mapper
    // wording is added only when endRow equals kPopulationRows.
    if (n > before.endRow)
        Refuse(path, "has " + Str(n) + " enemies, but this list has " + Str(before.endRow) +
                         (before.endRow == kPopulationRows ? " rows in the mapper" : "") +
                         " and cannot grow: its length is fixed in the image");
    for (int j = 0; j < n; ++j) {
        const Json& enemy = enemies[static_cast<std::size_t>(j)];
        const std::string jp = PointerTo(path, static_cast<std::size_t>(j));
        ExpectObject(enemy, jp, "an enemy");
        std::vector<std::string> members;
        // The members an enemy may hold are exactly the member names of kEnemyFields. Each one
        // given is read as hex with that field's digit count.
        for (const EnemyField& f : kEnemyFields) members.emplace_back(f.member);
        OnlyMembers(enemy, jp, members);
        for (const EnemyField& f : kEnemyFields) {
            const std::string member(f.member);
            if (!enemy.contains(member)) continue;
            const std::string fp = PointerTo(jp, member);
            const int v = HexValue(enemy[member], fp, f.digits);
            EnemyRow& row = rows[static_cast<std::size_t>(j)];
            // An unchanged value is skipped before the end-marker test. So a species column that
            // already holds FFFF may give it again, and only changing a species to the marker is
            // refused.
            if (v == RowField(row, f.column)) continue;
            if (f.column == ColumnSpecies && v == kPopulationEndMarker)
                Refuse(fp, "FFFF ends the list; to end it here, give a shorter list");
            SetRowField(row, f.column, v);
        }
    }
    // Example: a list of five rows given three enemies puts the end marker in row 3, with the kill
    // count KillCount found in the image's rows. Rows 4 onward keep their old values. If the
    // image's rows show no kill count, none is set.
    if (n < before.endRow) {
        // A shorter list: the end marker moves up and keeps the image's kill count.
        const auto kills = KillCount(before.rows);
        rows[static_cast<std::size_t>(n)].species = kPopulationEndMarker;
        if (kills) SetKillCount(rows, n, *kills);
    }
}

}  // namespace

void PlanRooms(PlanContext& ctx, const Json& list, const std::string& path) {
    ExpectArray(list, path, "the room list");
    // Keyed by list index, not by room. So two entries reaching one list, whether the same room
    // named twice or rooms sharing a list, must produce identical rows; the first entry's path is
    // kept for the message.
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
        // The area's position among the AreaName names is its number, which also indexes
        // kLastRoomIndex.
        const int a = static_cast<int>(area - areas.begin());
        const std::int64_t r =
            ctx.Whole(e["room"], PointerTo(ep, "room"), 0, kLastRoomIndex[static_cast<std::size_t>(a)]);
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
        // Lists are looked up in plan.before, the image as read, so which list a state names never
        // depends on edits made earlier in the document.
        const auto found = ListOf(ctx.plan.before, room, state);
        if (!found) {
            std::vector<std::string> names;
            for (const auto& [name, list] : ctx.plan.before.roomStates.at({a, room.room}))
                if (!name.empty()) names.push_back(name);
            Refuse(PointerTo(ep, "state"), names.empty()
                                               ? RoomName(room) + "'s header was not found: it has no states to name"
                                               : "unknown state " + e["state"].dump() + "; " + RoomName(room) +
                                                     " has the states " + Listed(names));
        }
        const std::size_t li = *found;
        const RoomList& before = ctx.plan.before.rooms[li];
        // roomId and population are only checked against the image, never written: a differing
        // value is refused. sharedBy is checked to be an array, and its contents are not compared.
        if (e.contains("roomId") && e["roomId"] != ids.Lookup(a, room.room))
            Refuse(PointerTo(ep, "roomId"),
                   RoomName(room) + " is " + ids.Lookup(a, room.room) + "; room identifiers are not edited here");
        if (e.contains("population") && e["population"] != OffsetText(before.population))
            Refuse(PointerTo(ep, "population"), RoomUseName({room, state.value_or(before.state)}) +
                                                    " has its enemy list at " + OffsetText(before.population) +
                                                    "; this is not edited");
        if (e.contains("sharedBy")) ExpectArray(e["sharedBy"], PointerTo(ep, "sharedBy"), "the rooms sharing the list");
        // rows starts as the image's rows, so any member the entry leaves out keeps its value.
        // Enemies are applied before killCount, so a kill count given with a shorter list lands at
        // the new end row.
        PopulationRows rows = before.rows;
        if (e.contains("enemies")) Enemies(e["enemies"], PointerTo(ep, "enemies"), before, rows);
        if (e.contains("killCount")) {
            const std::string kp = PointerTo(ep, "killCount");
            const std::int64_t v = ctx.Whole(e["killCount"], kp, 0, 255);
            // The count is read from the rows as already edited; with no end marker among them
            // there is nowhere to hold a count.
            const auto current = KillCount(rows);
            if (!current)
                Refuse(kp, "the list shows no end marker in the 20 rows of the mapper, so it has no kill count to set");
            // Only a changed count is range-checked and written, at the row EndRowOf finds.
            if (v != *current) {
                if (v < 0 || v > 255) Refuse(kp, Str(v) + " is out of range: the kill count is one byte, 0 to 255");
                SetKillCount(rows, EndRowOf(rows), static_cast<int>(v));
            }
        }
        const auto [it, fresh] = given.try_emplace(li, ep, rows);
        if (!fresh && it->second.second != rows)
            Refuse(ep, RoomName(room) + " shares its enemy list with the room at " + it->second.first +
                           ", which gives it differently; give both the same list");
        RoomList& after = ctx.plan.after.rooms[li];
        after.rows = rows;
        after.endRow = EndRowOf(rows);
        // Changed keeps the first path given for a unit, so when several entries change one list,
        // the unit points at the first of them.
        if (rows != before.rows) ctx.Changed("room " + Str(static_cast<std::int64_t>(li)), ep);
        // Each entry giving enemies or killCount is recorded, changed or not, so CheckGivenValues
        // can compare the list read back with these rows.
        if (e.contains("enemies") || e.contains("killCount")) ctx.GivenValue(ImportPlan::Given::Kind::List, li, ep);
    }
}

}  // namespace kelt::cli::importer

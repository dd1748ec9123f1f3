// The settings: the game's words and its timers, as their boxes hold them.
#include "cli/ImportPlanner.hpp"

#include <algorithm>

#include "core/image/HexText.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SettingUnits.hpp"

namespace kelt::cli::importer {

namespace {

// Returns the byte a timer member gives. A string is two hex digits taken as the raw byte; a
// number 0 to 59 is encoded by TimerByteOfNumber. `current` is the byte the plan holds so far.
std::uint8_t TimerByte(PlanContext& ctx, const Json& j, const std::string& path, std::uint8_t current) {
    const std::string rule = "the timer boxes clamp minutes and seconds at 59";
    if (j.is_string()) {  // the box's two hex digits, for a byte that is not BCD
        const std::string s = j.get<std::string>();
        if (s.size() != 2 || !HexDigitsOnly(s))
            Refuse(path, "\"" + s + "\" is neither a number 0 to 59 nor two hex digits");
        const auto b = static_cast<std::uint8_t>(HexTextValue(s));
        // A string equal to the current byte passes unchecked, so a byte outside the box's range
        // that the image already holds can be given back as it is.
        if (b != current && TextNumber(s) > 59) Refuse(path, "\"" + s + "\" is out of range: " + rule);
        return b;
    }
    const std::int64_t v = ctx.Whole(j, path, 0, 59);
    // A number matching what the current byte shows returns that byte untouched, so an unchanged
    // value is never re-encoded. Only a changed number reaches the range check.
    if (TimerNumberOfByte(current) == v) return current;
    if (v < 0 || v > 59) Refuse(path, Str(v) + " is out of range: " + rule);
    return TimerByteOfNumber(static_cast<int>(v));
}

void PlanSetting(PlanContext& ctx, const SettingMember& m, const Json& value, const std::string& path) {
    const auto row = static_cast<std::size_t>(SettingRowOf(m));
    // Word settings are limited by their box's StatsBoxLimit. An unchanged word returns before
    // that limit is checked, and nothing is marked changed.
    if (GameSettings()[row].kind == SettingKind::Word) {
        const std::int64_t v = ctx.Whole(value, path, 0, 65535);
        if (v == ctx.plan.before.values.SettingWords[row]) return;
        const int limit = StatsBoxLimit(SettingBox(m));
        if (v < 0 || v > limit)
            Refuse(path, Str(v) + " is out of range: " + std::string(SettingCaption(m)) + " is 0 to " + Str(limit) +
                             ", as its box holds it");
        ctx.plan.after.values.SettingWords[row] = static_cast<std::int32_t>(v);
        ctx.Changed("settings", path);
        return;
    }
    ExpectObject(value, path, "a timer");
    OnlyMembers(value, path, {"minutes", "seconds"});
    // bytes refers into the plan's after copy, so each given member edits it in place and an
    // absent member leaves it as it is. The settings unit is marked changed only when the pair
    // then differs from the image.
    auto& bytes = ctx.plan.after.values.TimerBytes[row];
    // Minutes are the byte at the higher offset.
    if (value.contains("minutes")) bytes[1] = TimerByte(ctx, value["minutes"], PointerTo(path, "minutes"), bytes[1]);
    if (value.contains("seconds")) bytes[0] = TimerByte(ctx, value["seconds"], PointerTo(path, "seconds"), bytes[0]);
    if (bytes != ctx.plan.before.values.TimerBytes[row]) ctx.Changed("settings", path);
}

}  // namespace

void PlanSettings(PlanContext& ctx, const Json& settings, const std::string& path) {
    ExpectObject(settings, path, "the settings");
    std::vector<std::string> groups;
    // Group names come from kSettingMembers in first-seen order, without duplicates; these are the
    // only members the settings object may hold.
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
        // Members are planned in the table's order, not the document's, and a caption counts only
        // within its own group.
        for (const SettingMember& m : kSettingMembers) {
            const std::string caption(SettingCaption(m));
            if (m.group != group || !g.contains(caption)) continue;
            PlanSetting(ctx, m, g[caption], PointerTo(gp, caption));
        }
    }
}

}  // namespace kelt::cli::importer

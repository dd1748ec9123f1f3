/*
 * Builds the text naming what an editor write changed: each species field and each setting whose
 * value differs becomes a "name old -> new" piece, and the pieces are joined with commas. Changed
 * species fields are led by the species title. Word values are shown in decimal, and timers as
 * their two bytes in hex.
 */
#include "core/species/EditorChanges.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "core/image/HexText.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

std::string Change(std::string_view what, const std::string& from, const std::string& to) {
    return std::string(what) + " " + from + " -> " + to;
}

// A timer as the game keeps it: two BCD bytes, shown as the boxes show them.
std::string TimerText(const std::array<std::uint8_t, 2>& bytes) {
    // The byte at [1], the higher offset, comes first, matching the left box of each timer pair.
    return HexByteText(bytes[1]) + ":" + HexByteText(bytes[0]);
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    // The separator goes before every part but the first, and an empty list of parts gives an
    // empty string.
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The settings in the game's words, by SettingRow.
constexpr std::array<std::string_view, kSettingCount> kSettingWords = {
    "starting energy",    "starting super missiles", "starting power bombs", "Ceres escape timer",
    "Zebes escape timer", "Fake Ridley hits",        "energy pick-up",       "small energy pick-up",
    "missile pick-up",    "super missile pick-up",   "power bomb pick-up",
};

}  // namespace

std::string SpeciesTitle(int species) {
    return "Species " + DecimalText(species) + " " +
           std::string(SpeciesCatalogue()[static_cast<std::size_t>(species)].name);
}

std::string EditorChangeText(const EditorValues& before, const EditorValues& after, int species) {
    const auto s = static_cast<std::size_t>(species);
    std::vector<std::string> fields;
    // Equal values add nothing, so only the fields that changed are named, in the record's order.
    const auto field = [&](std::string_view what, std::int32_t from, std::int32_t to) {
        if (from != to) fields.push_back(Change(what, DecimalText(from), DecimalText(to)));
    };
    field("hit points", before.SpeciesHitPoints[s], after.SpeciesHitPoints[s]);
    field("damage", before.SpeciesDamage[s], after.SpeciesDamage[s]);
    field("width", before.SpeciesWidth[s], after.SpeciesWidth[s]);
    field("height", before.SpeciesHeight[s], after.SpeciesHeight[s]);
    std::vector<std::string> settings;
    for (int row = 0; row < kSettingCount; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const std::string_view what = kSettingWords[r];
        // Each row is compared by its own kind: a word row by SettingWords and a timer row by both
        // TimerBytes together. The other array's entry for that row is never looked at.
        if (GameSettings()[r].kind == SettingKind::Word) {
            if (before.SettingWords[r] != after.SettingWords[r])
                settings.push_back(
                    Change(what, DecimalText(before.SettingWords[r]), DecimalText(after.SettingWords[r])));
        } else if (before.TimerBytes[r] != after.TimerBytes[r]) {
            settings.push_back(Change(what, TimerText(before.TimerBytes[r]), TimerText(after.TimerBytes[r])));
        }
    }
    std::vector<std::string> parts;
    // The species title appears only when one of its fields changed, so changes to settings alone
    // are named without it. When neither list has entries, the result is empty.
    if (!fields.empty()) parts.push_back(SpeciesTitle(species) + ": " + Joined(fields));
    if (!settings.empty()) parts.push_back(Joined(settings));
    return Joined(parts);
}

}  // namespace kelt

// The species list: each record's hit points, damage, width and height.
#include "cli/ImportPlanner.hpp"

#include <map>

#include "core/species/EditorCycle.hpp"
#include "core/species/SpeciesCatalogue.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt::cli::importer {

namespace {

// Turns species numbers into Listed's wording, for messages that name the species sharing a
// record.
std::string SpeciesList(const std::vector<int>& species) {
    std::vector<std::string> names;
    for (const int s : species) names.push_back(Str(s));
    return Listed(names);
}

}  // namespace

void PlanSpecies(PlanContext& ctx, const Json& list, const std::string& path) {
    ExpectArray(list, path, "the species list");
    struct Given {
        std::int64_t value;
        std::string path;
    };
    // Keyed by record offset and field, so values for species sharing a record meet here. The same
    // species given twice, or two sharers, must agree on each field; the first value and its path
    // are kept.
    std::map<std::pair<std::int32_t, int>, Given> given;  // by record offset and field
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string ep = PointerTo(path, i);
        ExpectObject(e, ep, "a species");
        OnlyMembers(e, ep, {"index", "name", "offset", "hitPoints", "damage", "width", "height", "sharesRecordWith"});
        if (!e.contains("index")) Refuse(ep, "a species names its index, 0 to 73");
        // An entry must give an index. name, offset and sharesRecordWith are checked against the
        // catalogue and refused when they differ; they are never written.
        const std::int64_t index = ctx.Whole(e["index"], PointerTo(ep, "index"), 0, kSpeciesCount - 1);
        if (index < 0 || index >= kSpeciesCount)
            Refuse(PointerTo(ep, "index"), "unknown species " + Str(index) + "; the species are 0 to 73");
        const SpeciesEntry& entry = SpeciesCatalogue()[static_cast<std::size_t>(index)];
        const std::string who = "species " + Str(index) + " " + std::string(entry.name);
        if (e.contains("name") && e["name"] != entry.name)
            Refuse(PointerTo(ep, "name"), who + " is called \"" + std::string(entry.name) + "\"; names are not edited");
        if (e.contains("offset") && e["offset"] != OffsetText(entry.offset))
            Refuse(PointerTo(ep, "offset"),
                   who + " has its record at " + OffsetText(entry.offset) + "; offsets are not edited");
        const std::vector<int> sharing = SpeciesSharingRecord(static_cast<int>(index));
        // sharesRecordWith is compared as a JSON array of exactly the numbers SpeciesSharingRecord
        // returns, in its order.
        if (e.contains("sharesRecordWith") && e["sharesRecordWith"] != Json(sharing))
            Refuse(PointerTo(ep, "sharesRecordWith"),
                   who +
                       (sharing.empty() ? " has a record of its own"
                                        : " shares its record with species " + SpeciesList(sharing)) +
                       "; this is not edited");
        // Each of the four fields is two bytes at entry.offset + 2 * f, which the message names. A
        // field the record does not own still passes when it is given unchanged.
        for (int f = 0; f < 4; ++f) {
            const SpeciesField& field = kSpeciesFields[static_cast<std::size_t>(f)];
            const std::string member(field.member);
            if (!e.contains(member)) continue;
            const std::string fp = PointerTo(ep, member);
            const std::int64_t v = ctx.Whole(e[member], fp, 0, 65535);
            const std::int32_t current = SpeciesFieldValue(ctx.plan.before.values, static_cast<int>(index), f);
            if (v != current && !SpeciesOwnsField(entry.offset, f))
                Refuse(fp, who + "'s " + std::string(field.words) + " bytes at " + OffsetText(entry.offset + 2 * f) +
                               " belong to the room's next enemy (or its list's end), not to this species; they "
                               "are not written");
            // Only a changed value is range-checked.
            if (v != current && (v < 0 || v > 65535))
                Refuse(fp, Str(v) + " is out of range: " + std::string(field.words) +
                               " are 0 to 65535, as the property boxes clamp them");
            // Example: two species sharing a record, one given hitPoints 100 and the other 120.
            // The second finds the first's entry under the same offset and field and is refused.
            const auto [it, fresh] = given.try_emplace({entry.offset, f}, Given{v, fp});
            if (!fresh && it->second.value != v)
                Refuse(fp, Str(v) + " disagrees with " + Str(it->second.value) + " at " + it->second.path + ": " +
                               (sharing.empty() ? "one species, one value"
                                                : who + " shares its record with species " + SpeciesList(sharing) +
                                                      ", so give them the same " + std::string(field.words)));
            // The value is written for this species and for each sharer, so their copies of the
            // shared record stay equal in the plan.
            SpeciesFieldValue(ctx.plan.after.values, static_cast<int>(index), f) = static_cast<std::int32_t>(v);
            for (const int other : sharing)
                SpeciesFieldValue(ctx.plan.after.values, other, f) = static_cast<std::int32_t>(v);
            // The change unit is named by the record offset, so sharers changing one record count
            // as one unit.
            if (v != current) ctx.Changed("species " + OffsetText(entry.offset), ep);
            // Every given field is recorded, changed or not, for CheckGivenValues to compare with
            // the image read back.
            ctx.GivenValue(ImportPlan::Given::Kind::Species, static_cast<std::size_t>(index), fp);
        }
    }
}

}  // namespace kelt::cli::importer

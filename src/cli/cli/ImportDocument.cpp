/*
 * Turns a checked document into writes on an image, in two phases. PlanImport copies the image's
 * model into before and after, then lets each member's planner check its part, change after, and
 * record the document path behind each write unit. WriteImport compares after with before unit by
 * unit, runs each differing unit's writer through Claims.Run with its byte footprint and path,
 * then reads the model back and checks the given values against it. ImportDocument joins the two:
 * it parses strictly, plans, writes only when a change is described, and, outside a dry run, names
 * the step and closes the image.
 */
#include "cli/ImportDocument.hpp"

#include <algorithm>

#include "core/introtext/IntroRegion.hpp"
#include "core/introtext/IntroText.hpp"
#include "core/mapper/DoorEdit.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/palette/ColourWord.hpp"
#include "core/palette/PaletteChooser.hpp"
#include "cli/DiffModels.hpp"
#include "cli/ImportPlanner.hpp"
#include "cli/SharedValues.hpp"
#include "cli/StrictDocument.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/GameSettings.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt::cli {

// An empty where reads as "the document" in the message, so Refuse("", rule) gives "the document:
// rule" while where() still returns the empty text.
DocumentError::DocumentError(std::string where, std::string rule)
    : std::runtime_error((where.empty() ? std::string("the document") : where) + ": " + rule),
      where_(std::move(where)),
      rule_(std::move(rule)) {}

using namespace importer;

namespace {

// The top-level members OnlyMembers allows; any other name refuses the document.
const std::vector<std::string> kTopMembers = {"image",     "species", "settings", "palettes",
                                              "introText", "rooms",   "doors"};

}  // namespace

Json ParseDocument(const std::string& text) { return ParseStrictDocument(text).json; }

// Each member of the document in turn, in the order the export writes them.
ImportPlan PlanImport(const StrictDocument& document, const ImageModel& image) {
    // before and after start as the same model. The planners change only after, and WriteImport
    // writes a unit only where the two differ.
    ImportPlan plan;
    plan.before = image;
    plan.after = image;
    PlanContext ctx(document, plan);
    const Json& doc = document.json;
    if (!doc.is_object())
        Refuse("",
               "is " + std::string(doc.type_name()) + ", but the document is one JSON object, as the export writes it");
    OnlyMembers(doc, "", kTopMembers);
    if (doc.contains("image")) ExpectObject(doc["image"], "/image", "the image's description");  // not applied
    if (doc.contains("species")) PlanSpecies(ctx, doc["species"], "/species");
    if (doc.contains("settings")) PlanSettings(ctx, doc["settings"], "/settings");
    if (doc.contains("palettes")) PlanPalettes(ctx, doc["palettes"], "/palettes");
    if (doc.contains("introText")) PlanIntroText(ctx, doc["introText"], "/introText");
    if (doc.contains("rooms")) PlanRooms(ctx, doc["rooms"], "/rooms");
    if (doc.contains("doors")) PlanDoors(ctx, doc["doors"], "/doors");
    return plan;
}

ImageModel WriteImport(RomImage& image, const ImportPlan& plan) {
    const ImageModel& b = plan.before;
    const ImageModel& a = plan.after;
    // plan.paths.at throws std::out_of_range for a unit no planner recorded. The names built
    // below, such as "door " with the line's index, "intro" or "colour " with the suit and index,
    // match those the planners pass to ctx.Changed.
    const auto pathOf = [&](const std::string& unit) { return plan.paths.at(unit); };
    Claims claims;
    const auto& offsets = SpeciesOffsetTable();
    // Settings and species first: their writer puts whole records from memory.
    if (a.values.SettingWords != b.values.SettingWords || a.values.TimerBytes != b.values.TimerBytes) {
        std::vector<ByteRange> footprint;
        for (const GameSetting& g : GameSettings()) footprint.push_back({g.offset, g.offset + 2});
        // values starts from before and takes only the setting words and timer bytes from after,
        // so this write carries no species change; species changes go through the loop below, with
        // their own footprints.
        EditorValues values = b.values;
        values.SettingWords = a.values.SettingWords;
        values.TimerBytes = a.values.TimerBytes;
        claims.Run(image, footprint, pathOf("settings"), [&] { WriteEditorValues(image, offsets, 0, values); });
    }
    std::vector<std::int32_t> written;
    // A species counts as changed when any of its four fields differs. Species can share a record
    // offset, so written makes each record's write run once, for the first changed species at it.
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
            // A changed colour word is written at every place SuitColourPlaces gives for it, two
            // bytes each. The word is rebuilt through channels the same way PlanColour built it.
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
                       // Only the columns where after differs from before are set, on the rows the
                       // image holds now. Elsewhere, bytes that an earlier write in this import
                       // changed keep their new value.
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
        // The footprint starts one byte before position and spans kDoorWindowSize bytes, the
        // window PlanDoors gives each line. Inside the write, only the bytes the document changes
        // replace what the image holds.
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
    CheckGivenValues(plan, readBack, claims);
    return readBack;
}

ImportResult ImportDocument(ImageFile file, const std::string& documentText, bool dryRun,
                            const std::string& documentName) {
    // Strict parsing comes first, so text that is not a valid document is refused before the image
    // is opened.
    const StrictDocument doc = ParseStrictDocument(documentText);
    RomImage image(file);
    const ImportPlan plan = PlanImport(doc, ReadImageModel(image, file.Path()));
    ImportResult result;
    // With no described change, WriteImport is skipped, changes stays empty and written ends
    // false.
    if (!DescribeChanges(plan.before, plan.after).empty()) {
        // The report is read back from the queued bytes themselves, so it
        // names every value they change, those that merely share the bytes
        // included, and a dry run tells exactly what the import writes.
        result.changes = ChangesWithSharing(plan.before, plan.after, WriteImport(image, plan));
    }
    if (dryRun) return result;  // the queued writes go with the image, unwritten
    if (!documentName.empty()) {
        const std::size_t n = result.changes.size();
        // With documentName "rooms.json" and one change, the step reads "Import of rooms.json: 1
        // value". An empty name leaves the step unnamed here.
        image.NameStep("Import of " + documentName + ": " + std::to_string(n) + (n == 1 ? " value" : " values"));
    }
    // Close is reached only without dryRun. written is true exactly when the report names a
    // change.
    image.Close();
    result.written = !result.changes.empty();
    return result;
}

}  // namespace kelt::cli

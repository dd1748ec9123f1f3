/*
 * Builds the change lines of an import report and adds to each one the other values that share its
 * bytes. Marks gathers prefix and note pairs from three sources: species whose record is shared,
 * rooms of `before` whose enemy list is shared, and changed door lines whose positions lie within
 * kDoorWindowSize of another changed door line. ChangesWithSharing describes the changes from
 * before to written, attaches the note of the first mark whose prefix starts a line, and flags any
 * line that the before-to-planned description does not contain.
 */
#include "cli/SharedValues.hpp"

#include <algorithm>
#include <set>

#include "core/gamemodel/DiffModels.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt::cli {
namespace {

// Joins the names with ", " and no trailing separator, so {"3", "7"} gives "3, 7" and an empty
// list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

// rfind starting at position 0 can only match at the start, so this is a prefix test that never
// scans the rest of the line.
bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// What to add to a line that begins with `prefix`, the name diff gives the value.
struct Mark {
    std::string prefix, note;
};

// The order of the marks matters, because ChangesWithSharing uses only the first mark whose prefix
// matches a line.
std::vector<Mark> Marks(const ImageModel& before, const ImageModel& after) {
    std::vector<Mark> marks;
    for (int s = 0; s < kSpeciesCount; ++s) {
        const std::vector<int> sharing = SpeciesSharingRecord(s);
        if (sharing.empty()) continue;
        std::vector<std::string> names;
        for (const int o : sharing) names.push_back(std::to_string(o));
        // The space after the number keeps the prefix "species 1 " from also matching a line that
        // begins "species 12".
        marks.push_back({"species " + std::to_string(s) + " ", "one record with species " + Listed(names)});
    }
    for (const RoomList& list : before.rooms) {
        if (list.sharedBy.empty()) continue;
        std::vector<std::string> names;
        for (const RoomUse& r : list.sharedBy) names.push_back(RoomUseName(r));
        const std::string name = RoomUseName({list.room, list.state});
        const std::string note = "one enemy list with " + Listed(names);
        // Both the ':' and the ',' form carry the same note, so the room's line matches whichever
        // separator follows its name, and a name that begins a longer name does not match.
        marks.push_back({name + ":", note});
        marks.push_back({name + ",", note});
    }
    // Door lines overlap where their positions lie less than 8 apart; only
    // changed lines can share changed bytes.
    std::vector<std::size_t> changed;
    // Only indices that exist in both lists are compared, and positions come from `before`, so
    // doors beyond the shorter list get no mark.
    for (std::size_t i = 0; i < std::min(before.doors.size(), after.doors.size()); ++i)
        if (before.doors[i].bytes != after.doors[i].bytes) changed.push_back(i);
    for (const std::size_t i : changed) {
        std::vector<std::string> others;
        const std::int32_t p = before.doors[i].position;
        for (const std::size_t j : changed) {
            const std::int32_t q = before.doors[j].position;
            // Both bounds are strict: with a window of 8, a door at 100 lists one at 107 but not
            // one at 108. Every changed door is checked against every other, so the cost grows
            // with the square of their count.
            if (j != i && q > p - static_cast<std::int32_t>(kDoorWindowSize) &&
                q < p + static_cast<std::int32_t>(kDoorWindowSize))
                others.push_back(std::to_string(q));
        }
        if (!others.empty())
            marks.push_back(
                {"door line " + std::to_string(p) + ":",
                 "shares bytes with door line" + std::string(others.size() > 1 ? "s " : " ") + Listed(others)});
    }
    return marks;
}

}  // namespace

std::vector<std::string> ChangesWithSharing(const ImageModel& before, const ImageModel& planned,
                                            const ImageModel& written) {
    // The report lists what was actually written. When nothing changed, it returns at once and the
    // marks are never computed.
    std::vector<std::string> lines = DescribeChanges(before, written);
    if (lines.empty()) return lines;
    const std::vector<std::string> asked = DescribeChanges(before, planned);
    // A written line counts as asked for only when it equals a planned line character for
    // character.
    const std::set<std::string> given(asked.begin(), asked.end());
    const std::vector<Mark> marks = Marks(before, written);
    for (std::string& line : lines) {
        const auto mark =
            std::find_if(marks.begin(), marks.end(), [&](const Mark& m) { return StartsWith(line, m.prefix); });
        // Only the first matching mark's note is used; a line that no mark matches starts with no
        // note.
        std::string notes = mark != marks.end() ? mark->note : "";
        // A line the plan did not produce changed through shared bytes. It gets the generic note
        // unless a door note already says that it shares bytes.
        if (!given.count(line) && !StartsWith(notes, "shares bytes"))
            notes += (notes.empty() ? "" : "; ") + std::string("shares bytes with a value the document changes");
        // Notes go in parentheses at the end of the line, e.g. "species 3 ... (one record with
        // species 65)".
        if (!notes.empty()) line += " (" + notes + ")";
    }
    return lines;
}

}  // namespace kelt::cli

/*
 * Builds the status-line sentences: the editor's write report from EditorChangeText, and the plain
 * "written" and failure lines.
 */
#include "core/boxtext/StatusText.hpp"

#include "core/species/EditorChanges.hpp"

namespace kelt {

std::string EditorWriteStatus(const EditorValues& before, const EditorValues& after, int species,
                              std::string_view fileName) {
    const std::string file(fileName);
    const std::string change = EditorChangeText(before, after, species);
    // An empty change text means the two readings match, so the line names the species instead of
    // a change.
    if (change.empty()) return SpeciesTitle(species) + ": nothing changed in " + file;
    return change + " written to " + file;
}

std::string WrittenStatus(std::string_view what, std::string_view fileName) {
    return std::string(what) + " written to " + std::string(fileName);
}

std::string FailedStatus(std::string_view failure) { return "Nothing was written: " + std::string(failure); }

}  // namespace kelt

/*
 * Opens a command's image through ChooseImage, which first settles any interrupted action, and
 * turns what that check found into warnings on the notes stream. The notes only inform: none of
 * them stops the command, which gets the file either way. TwoNamesAndDryRun splits the arguments
 * of a command that reads one file into another.
 */
#include "cli/ChosenImage.hpp"

#include <stdexcept>

#include "core/image/ImageChoice.hpp"

namespace kelt::cli {

ImageFile ChooseForCli(const std::string& path, std::ostream* notes) {
    ImageFile file(path);
    const ImageCheck check = ChooseImage(file);
    // ChooseImage has already run by here, so leaving out notes skips only the telling, not the
    // check.
    if (!notes) return file;
    const std::string name = NameOf(path);
    const Recovery& r = check.recovery;
    if (r.outcome == Recovery::Outcome::RolledBack)
        *notes << "kelt-cli: the last action on " << name << " was interrupted and has been undone: " << r.bytesRestored
               << " bytes were put back as they were before it\n";
    if (r.outcome == Recovery::Outcome::NotApplied)
        *notes << "kelt-cli: warning: " << NameOf(JournalPathOf(path)) << " was not applied: " << r.reason
               << ". Both files were left as they are, and nothing can be written to " << name
               << " while it is there\n";
    if (r.outcome == Recovery::Outcome::NotAJournal)
        *notes << "kelt-cli: warning: " << NameOf(JournalPathOf(path)) << " is not a journal of KELT's, so it was "
               << "left alone; nothing can be written to " << name << " while it is there\n";
    // The map mode is reported only when the title matches, so an image gets at most one of these
    // two warnings.
    if (!check.titleMatches)
        *notes << "kelt-cli: warning: " << name << " does not look like a Super Metroid image: its internal title is '"
               << check.title << "'\n";
    else if (!check.mapModeMatches)
        *notes << "kelt-cli: warning: " << name << " does not look like a Super Metroid image: its map mode byte is "
               << std::hex << std::uppercase << check.mapMode << std::dec << ", not LoROM\n";
    return file;
}

TwoNames TwoNamesAndDryRun(const std::vector<std::string>& args, const std::string& command, const std::string& usage) {
    TwoNames parsed;
    for (const std::string& a : args) {
        // --dry-run may stand anywhere among the names. A lone "-" is kept as a name, because only
        // longer words starting with '-' are refused.
        if (a == "--dry-run")
            parsed.dryRun = true;
        else if (a.size() > 1 && a[0] == '-')
            throw std::invalid_argument(command + ": " + a + " is not an option here");
        else
            parsed.names.push_back(a);
    }
    if (parsed.names.size() != 2) throw std::invalid_argument(command + ": " + usage);
    return parsed;
}

}  // namespace kelt::cli

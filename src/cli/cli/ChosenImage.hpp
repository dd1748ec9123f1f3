#pragma once
// The image a command works on, chosen as the windows choose one: an action
// that a crash interrupted is undone, and the copier header is told from the
// size, so the command reads and writes the same bytes the windows do.
#include <ostream>
#include <string>
#include <vector>

#include "core/image/ImageFile.hpp"

namespace kelt::cli {

// Throws ImageError when the file cannot be read or has no image size.
// What the user should know (an action undone, a file that does not look
// like the game) goes to notes, when given.
ImageFile ChooseForCli(const std::string& path, std::ostream* notes = nullptr);

// The arguments of a command that writes one file from another ("import",
// "patch apply"): exactly two names, in order, and an optional --dry-run.
// Throws std::invalid_argument, naming `command` and saying `usage`.
struct TwoNames {
    std::vector<std::string> names;
    bool dryRun = false;
};
TwoNames TwoNamesAndDryRun(const std::vector<std::string>& args, const std::string& command, const std::string& usage);

}  // namespace kelt::cli

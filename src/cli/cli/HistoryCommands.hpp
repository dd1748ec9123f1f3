#pragma once
// kelt-cli history, undo, redo and revert: the image's steps as the windows
// keep them, taken back or done again through the same core actions.
#include <ostream>
#include <string>
#include <vector>

namespace kelt::cli {

extern const char* const kHistoryHelp;
extern const char* const kUndoHelp;
extern const char* const kRedoHelp;
extern const char* const kRevertHelp;

// args after the command's name. Exit status: 0 done, 1 refused or failed
// (nothing written); throws std::invalid_argument for a usage mistake.
int RunHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunUndo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRedo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRevert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelt::cli

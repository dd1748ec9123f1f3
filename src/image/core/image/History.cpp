#include "core/image/History.hpp"

#include "core/image/ImageError.hpp"
#include "core/image/RestorePoint.hpp"

namespace kelt {

std::string HistoryPathOf(const std::string& imagePath) {
    const std::size_t slash = imagePath.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
    return RestoreFolderOf(imagePath) + "/" + name + ".history";
}

// Not yet kept: see the history issue.
History ReadHistory(FileSystem&, const std::string&) { return {}; }
History ReadHistory(const ImageFile& file) { return ReadHistory(file.Files(), file.Path()); }

std::vector<Step> UndoSteps(ImageFile& file, int) { throw ImageError(file.Path(), -1, "there is nothing to undo"); }
std::vector<Step> RedoSteps(ImageFile& file, int) { throw ImageError(file.Path(), -1, "there is nothing to redo"); }
Step RevertStep(ImageFile& file, std::int64_t number) {
    throw ImageError(file.Path(), -1, "there is no step " + std::to_string(number));
}

}  // namespace kelt

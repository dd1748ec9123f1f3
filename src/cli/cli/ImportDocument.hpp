#pragma once
// The import: a document (all of an export, or any part of it) checked
// against the image and the windows' limits, then written through the
// windows' own writers. One bad value refuses the whole document.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/DocumentText.hpp"
#include "cli/ImageModel.hpp"

namespace kelt::cli {

// A refused document: where (a JSON Pointer, or a line and column for text
// that is not JSON) and the rule it breaks.
class DocumentError : public std::runtime_error {
public:
    DocumentError(std::string where, std::string rule);
    const std::string& where() const { return where_; }
    const std::string& rule() const { return rule_; }

private:
    std::string where_, rule_;
};

struct ImportPlan {
    ImageModel before, after;
    std::optional<std::string> introText;      // the text Save Text would write, when it changes the intro
    std::map<std::string, std::string> paths;  // the document member behind each write, for messages
    // Every species record, enemy list and door line the document gives,
    // changed or not: each must come out of the import as given.
    struct Given {
        enum class Kind { Species, List, Door } kind;
        std::size_t index;  // the species, or the list's or line's place in the model
        std::string path;
    };
    std::vector<Given> given;
};

struct StrictDocument;

// Parses a document's text with the strict reader (cli/StrictDocument.hpp).
Json ParseDocument(const std::string& text);

// Checks every member against the image and the windows' limits and works
// out the image as the import leaves it. A value equal to the image's is no
// change and is not written, even where a window would clamp it.
ImportPlan PlanImport(const StrictDocument& doc, const ImageModel& image);

// Queues the plan's writes in the image's action, each through the writer
// the windows use for it, and refuses (before anything reaches the file)
// two members that would write one byte differently, or a write that changes
// a value the document gives otherwise. Gives the image as the queued
// writes leave it.
ImageModel WriteImport(RomImage& image, const ImportPlan& plan);

struct ImportResult {
    std::vector<std::string> changes;  // as diff words them
    bool written = false;
};

// The whole import in one action on the image. With dryRun, or when nothing
// changes, nothing is written and the file is left untouched. The step the
// image's history keeps is named "Import of <documentName>: <n> values".
ImportResult ImportDocument(ImageFile image, const std::string& documentText, bool dryRun,
                            const std::string& documentName = {});

}  // namespace kelt::cli

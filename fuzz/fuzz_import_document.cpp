// kelt-cli's strict document reader and import planner on arbitrary text,
// against the demo image: a document is either planned (and its writes
// queued, as a dry run queues them) or refused with a DocumentError;
// nothing else is thrown, nothing crashes, and the image file is never
// written. A document the reader takes reads back the same once written out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/support/TempFolder.hpp"
#include "DemoImage.hpp"
#include "cli/ChosenImage.hpp"
#include "cli/ImportDocument.hpp"
#include "cli/StrictDocument.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"

namespace {

struct Demo {
    kelt::test::TempFolder folder{"kelt-fuzz-import"};
    std::string path = folder.FilePath("DEMO.SMC");
    kelt::ImageFile file;
    kelt::ImageModel model;
    Demo() {
        kelt::test::WriteFileBytes(path, kelt::demo::BuildDemoImage());
        file = kelt::cli::ChooseForCli(path);
        kelt::RomImage image(file);
        model = kelt::ReadImageModel(image, path);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelt::cli;
    static Demo demo;
    const std::string text(reinterpret_cast<const char*>(data), size);
    StrictDocument doc;
    try {
        doc = ParseStrictDocument(text);
    } catch (const DocumentError&) {
        return 0;
    }
    // What was read is one meaning: written out and read again, it is the same.
    if (ParseStrictDocument(doc.json.dump()).json != doc.json) std::abort();
    try {
        const ImportPlan plan = PlanImport(doc, demo.model);
        kelt::RomImage image(demo.file);
        WriteImport(image, plan);  // queued only: the image is never closed, so never written
    } catch (const DocumentError&) {
    }
    return 0;
}

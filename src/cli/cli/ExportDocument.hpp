#pragma once
// The export: the model of one image as a document in the game's terms.
#include <string>

#include "cli/DocumentText.hpp"
#include "core/gamemodel/ImageModel.hpp"

namespace kelt::cli {

Json ExportDocument(const ImageModel& model);

// A timer byte as the document holds it: its BCD number, or the box's two
// hex digits for a byte that is not BCD.
Json TimerValue(std::uint8_t byte);

// Reads the image at path in one action and returns the document's text.
std::string ExportImage(ImageFile image);

}  // namespace kelt::cli

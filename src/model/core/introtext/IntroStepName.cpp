#include "core/introtext/IntroStepName.hpp"

#include "core/image/HexText.hpp"

namespace kelt {

std::string IntroTextStepName(std::string_view writtenText) {
    return "Intro text (" + DecimalText(static_cast<std::int64_t>(writtenText.size())) + " characters)";
}

}  // namespace kelt

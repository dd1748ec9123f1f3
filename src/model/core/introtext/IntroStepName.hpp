#pragma once
// The name of the step a "Save Text" records.
#include <string>
#include <string_view>

namespace kelt {

// "Intro text (412 characters)": the text as written, line breaks not counted.
std::string IntroTextStepName(std::string_view writtenText);

}  // namespace kelt

#pragma once
// The name of the step a "Save Text" records.
#include <cstdint>
#include <span>
#include <string>

namespace kelt {

// "Intro text page 2", "Intro text pages 1 and 3": the pages of the intro
// whose records differ between the region as it was and as written. The
// game starts each page at a script record (IntroScriptRecords), so the
// page of a record is one more than the script records before it.
std::string IntroTextStepName(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

}  // namespace kelt

#pragma once
// The name of the step a "Set Color" records, as the page shows the suit and
// the colour: "Suit colour 3 of the Varia suit".
#include <string>
#include <string_view>

namespace kelt {

std::string SuitColourStepName(std::string_view suit, int index);

}  // namespace kelt

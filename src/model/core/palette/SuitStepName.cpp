/*
 * Joins the index, written by DecimalText, and the suit's name into the name of a recorded step.
 */
#include "core/palette/SuitStepName.hpp"

#include "core/image/HexText.hpp"

namespace kelt {

std::string SuitColourStepName(std::string_view suit, int index) {
    return "Suit colour " + DecimalText(index) + " of the " + std::string(suit) + " suit";
}

}  // namespace kelt

#pragma once
// The box-text rules of the species editor's boxes: how the PROP boxes are
// coloured, what typing and pasting let into a box, and the energy tooltip.
// How a box's text becomes a number, and when it is clamped, is the value
// cycle's own (core/species/BoxNumbers), which these rules build on.
#include <array>
#include <string>
#include <string_view>

#include "core/species/BoxNumbers.hpp"

namespace kelt {

// The colour pass over PROP(0..4), run on every change of any PROP box:
// from the first box on, 20000..65534 turns pink and stops the pass (the
// boxes after it keep their colours), above 65535 red, anything else white.
enum class BoxColour { White, Pink, Red };
void PropColourPass(const std::array<std::string, kPropBoxCount>& texts, std::array<BoxColour, kPropBoxCount>& colours);

// The key filter of the PROP boxes: digits and backspace only.
bool PropKeyAccepted(char32_t key);

// What a paste puts into a box: the pasted characters that typing would let
// through (digits only in the PROP boxes, any character but a control
// character in the others), in order, as many as still fit once the kept
// characters (the box's text less the selection it replaces) are counted.
// So pasting can never get a text past the box that typing could not.
std::u32string PastedBoxText(std::u32string_view pasted, bool digitsOnly, int maxLength, int kept);

// "Energy (14 tanks + 99)", the tooltip of an energy box's caption: the
// number in the box as whole tanks of 100 and the rest. A number that does
// not fit 16 bits is pinned to -32768..32767 first, so a pasted "9E99" reads
// as 327 tanks + 67 instead of failing.
std::string EnergyTooltip(std::string_view boxText);

}  // namespace kelt

/*
 * Implements the species editor's box rules. TextNumber turns a box's text into a number, and
 * ToInt16Saturating clamps it, for the colour pass and the tooltip, while pastes go through the
 * same digit test that typing uses.
 */
#include "core/boxtext/EditorBoxText.hpp"

#include <algorithm>

#include "core/image/HexText.hpp"

namespace kelt {

void PropColourPass(const std::array<std::string, kPropBoxCount>& texts,
                    std::array<BoxColour, kPropBoxCount>& colours) {
    for (int i = 0; i < kPropBoxCount; ++i) {
        const double v = TextNumber(texts[static_cast<std::size_t>(i)]);
        auto& colour = colours[static_cast<std::size_t>(i)];
        // This test comes first, so a pink box returns before its own red or white step. 65535
        // itself falls in neither range and stays white.
        if (v > 19999 && v < 65535) {
            colour = BoxColour::Pink;
            return;
        }
        colour = v > 65535 ? BoxColour::Red : BoxColour::White;
    }
}

bool PropKeyAccepted(char32_t key) { return (key >= U'0' && key <= U'9') || key == U'\b'; }

std::u32string PastedBoxText(std::u32string_view pasted, bool digitsOnly, int maxLength, int kept) {
    std::u32string out;
    // This is the room left for pasted characters. With kept 3 of maxLength 5, pasting "a1b2c3"
    // into a digits-only box lets only "12" in, and a kept count above maxLength leaves no room at
    // all.
    const int room = std::max(0, maxLength - kept);
    for (const char32_t c : pasted) {
        if (static_cast<int>(out.size()) >= room) break;
        // Backspace is a key, not a character a paste can carry.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (control || (digitsOnly && !PropKeyAccepted(c))) continue;
        out += c;
    }
    return out;
}

std::string EnergyTooltip(std::string_view boxText) {
    int n = ToInt16Saturating(TextNumber(boxText));
    int tanks = 0;
    // The tanks come from repeated subtraction: 1499 gives 14 tanks + 99. A negative number skips
    // the loop and shows as 0 tanks with the negative rest.
    while (n >= 100) {
        n -= 100;
        ++tanks;
    }
    return "Energy (" + DecimalText(tanks) + " tanks + " + DecimalText(n) + ")";
}

}  // namespace kelt

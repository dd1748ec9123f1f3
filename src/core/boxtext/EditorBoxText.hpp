#pragma once
// The box-text rules of the species editor's boxes: how a PROP or Stats
// box's text becomes a number, when it is clamped, how the PROP boxes are
// coloured, and what typing and pasting let into a box.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelt {

constexpr int kPropBoxCount = 5;

// The box text that replaces one above its bound; empty when the text stays.
// The comparison reads the text as decimal, also in the timer boxes.
std::string ClampedText(std::string_view text, int bound);

// The number the collect step takes from a decimal box: the magnitude of the
// number the text begins with, rounded half to even. A magnitude beyond 32
// bits (only pasted exponent texts such as "9E99" get there) is pinned to
// 2147483647, so it is written as the largest word, FF FF.
std::int32_t CollectedWord(std::string_view text);

// The byte a timer box gives: its leading hex digits as a number, made
// positive; beyond one byte (pasted text only) it is pinned to FF.
std::uint8_t CollectedTimerByte(std::string_view text);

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

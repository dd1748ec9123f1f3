#pragma once
// The numbers the editor value cycle takes from its boxes' texts. The cycle
// reads the boxes itself (it clamps and collects them before every write),
// so these rules belong to the model; the texts the windows put into the
// boxes and what typing lets in stay with the box-text rules, which build on
// these.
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

}  // namespace kelt

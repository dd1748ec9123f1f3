#pragma once
// The settings in the units the settings pages show them: decimal numbers
// no larger than their box can hold once clamped, and the timers as minutes
// and seconds.
#include <cstdint>
#include <optional>

namespace kelt {

// The largest number a decimal Stats box keeps through the clamp step: its
// bound, or the largest number of as many digits as the box takes when that
// is smaller (a three-digit pick-up box holds 999 whatever its clamp), and
// never more than a word.
int StatsBoxLimit(int box);

// The timer bytes are BCD: two decimal digits in the two halves of a byte,
// so 01:30 is stored as the bytes 01 and 30. nullopt for a byte whose halves
// are not both decimal digits.
std::optional<int> TimerNumberOfByte(std::uint8_t byte);
// 0..99 as its BCD byte.
std::uint8_t TimerByteOfNumber(int number);

}  // namespace kelt

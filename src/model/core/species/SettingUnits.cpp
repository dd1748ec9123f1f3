/*
 * Converts settings between the image's form and the pages' form: the largest value a decimal
 * Stats box keeps, and timer bytes to and from two-digit numbers.
 */
#include "core/species/SettingUnits.hpp"

#include <algorithm>

#include "core/species/GameSettings.hpp"

namespace kelt {

int StatsBoxLimit(int box) {
    const StatsBox& b = StatsBoxes().at(static_cast<std::size_t>(box));
    int digits = 1;
    // The guard on digits stops the multiplying once past a word, so a long box cannot overflow
    // int: maxLength 3 gives 1000 and a limit of 999, while maxLength 5 gives 100000, which the
    // next line cuts to 65535.
    for (int i = 0; i < b.maxLength && digits <= 65535; ++i) digits *= 10;
    int limit = std::min(digits - 1, 65535);
    if (b.clamp != kNoClamp) limit = std::min(limit, b.clamp);
    return limit;
}

std::optional<int> TimerNumberOfByte(std::uint8_t byte) {
    // The high nibble is the tens digit and the low nibble the units: 0x30 gives 30, and 0x3A
    // gives nullopt.
    const int high = byte >> 4, low = byte & 0xF;
    if (high > 9 || low > 9) return std::nullopt;
    return high * 10 + low;
}

// Only the last two decimal digits survive, so 130 becomes 0x30.
std::uint8_t TimerByteOfNumber(int number) { return static_cast<std::uint8_t>((number / 10 % 10) << 4 | number % 10); }

}  // namespace kelt

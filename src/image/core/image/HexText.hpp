#pragma once
// The hex and decimal text forms of bytes and words, and the number parsing
// under every text KELT reads back: the core's messages, kelt-cli's
// documents and the box-text rules (core/boxtext) all build on these.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelt {

// Upper-case hex digits without leading zeros ("0" for zero). A fraction is
// rounded half to even first; a negative value gives the eight digits of its
// 32-bit two's complement.
std::string HexDigits(double value);
std::string HexDigits(std::int64_t value);

// Two / four upper-case digits: the lowest 8 / 16 bits of the value.
std::string HexByteText(std::int64_t value);
std::string HexWordText(std::int64_t value);
std::string HexWordTextOf(double value);  // rounded half to even first
// The upper-case digit of the lowest 4 bits.
char HexDigitChar(int value);
// Two digits a byte, in order: "1A2B" for {0x1A, 0x2B}.
std::string HexBytesText(std::span<const std::uint8_t> bytes);

// The number that "&H" + text + "&" denotes: blanks, tabs and line feeds are
// ignored, hex digits are read from the left up to the first other character
// (at most eight of them), and eight digits with the top bit set give the
// negative 32-bit number of that pattern. Never fails: no digits give 0.
std::int32_t HexTextValue(std::string_view text);

// The decimal number a text begins with (sign, digits, fraction, exponent),
// blanks ignored; 0 when it begins with none; "&H..." is read as hex.
double TextNumber(std::string_view text);

// Round half to even, then a range test. std::nullopt is the overflow.
std::optional<std::uint8_t> ToByte(double value);
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::int32_t> ToInt32(double value);

// The same rounding, but a value outside the range is pinned to its nearest
// end (NaN gives 0). Used where a box's text must always yield a number.
std::int16_t ToInt16Saturating(double value);
std::int32_t ToInt32Saturating(double value);

// Decimal text of a whole number, as the boxes show it.
std::string DecimalText(std::int64_t value);

// The last n characters of a text; all of it when it is shorter.
std::string_view LastChars(std::string_view text, std::size_t n);

// The last n characters of n zeros followed by the text: the text
// right-aligned in n digits, as a field of that width keeps it.
std::string LastDigits(std::string_view text, std::size_t n);

}  // namespace kelt

#pragma once
// The characters the intro can show, each named in its record by the address
// of the instruction that draws it. Letters and digits are one run of 6-byte
// instructions; 0xD769 and 0xD775 lie in that run but draw no character.
#include <array>
#include <cstdint>
#include <optional>

namespace kelt {

struct IntroChar {
    char character;
    std::uint16_t code;
};

const std::array<IntroChar, 41>& IntroCharTable();

std::optional<char> IntroCharOfCode(std::uint16_t code);
// Only the table's own characters: upper case, digits, " .,'!".
std::optional<std::uint16_t> IntroCodeOfChar(char32_t c);

}  // namespace kelt

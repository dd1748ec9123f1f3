#pragma once
// The characters the intro can show, each named in its record by the address
// of the instruction that draws it. Letters, digits and signs are one run of
// 6-byte instructions; 0xD769 and 0xD775 in that run are the game's decimal
// point and colon, shown and typed as "·" and ":".
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelt {

struct IntroChar {
    std::string_view character;  // UTF-8, one code point
    char32_t codePoint;
    std::uint16_t code;
};

inline constexpr int kIntroCharCount = 43;

// The code that draws nothing: a window holding it takes a character too.
inline constexpr std::uint16_t kIntroNothingCode = 0xD683;

const std::array<IntroChar, kIntroCharCount>& IntroCharTable();

std::optional<std::string_view> IntroCharOfCode(std::uint16_t code);
// Only the table's own characters: upper case, digits, " .,'!·:".
std::optional<std::uint16_t> IntroCodeOfChar(char32_t c);
// The same for one character given as its UTF-8 bytes.
std::optional<std::uint16_t> IntroCodeOfCharText(std::string_view utf8);

// Whether "Save Text" may put a character into a window holding `code`: a
// character of the table or the nothing code. Anything else (the pointer of
// the instruction that starts the intro's next page, say) is part of the
// intro's script and keeps its bytes.
bool IntroWindowTakesCharacter(std::uint16_t code);

}  // namespace kelt

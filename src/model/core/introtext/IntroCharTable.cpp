/*
 * Builds, at compile time, the fixed table of characters the intro can draw, and looks characters
 * and codes up in it; each lookup scans the 43 entries in order and returns the first match or
 * nullopt.
 */
#include "core/introtext/IntroCharTable.hpp"

namespace kelt {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

// Entries go in table order: space, A-Z, 0-9, then six signs, so n ends at 43, the array's size.
// Letters and digits step by 6 from their first code, so C (i = 2) gets 0xD685 + 12 = 0xD691.
constexpr std::array<IntroChar, kIntroCharCount> BuildTable() {
    std::array<IntroChar, kIntroCharCount> t{};
    std::size_t n = 0;
    t[n++] = {" ", U' ', 0xD67D};
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        t[n++] = {kLetters.substr(i, 1), static_cast<char32_t>(kLetters[i]),
                  static_cast<std::uint16_t>(0xD685 + 6 * i)};
    for (std::size_t d = 0; d < kDigits.size(); ++d)
        t[n++] = {kDigits.substr(d, 1), static_cast<char32_t>(kDigits[d]), static_cast<std::uint16_t>(0xD721 + 6 * d)};
    t[n++] = {".", U'.', 0xD75D};
    t[n++] = {",", U',', 0xD763};
    t[n++] = {"\u00B7", U'\u00B7', 0xD769};  // the game's decimal point
    t[n++] = {"'", U'\'', 0xD76F};
    t[n++] = {":", U':', 0xD775};
    t[n++] = {"!", U'!', 0xD77B};
    return t;
}

constexpr std::array<IntroChar, kIntroCharCount> kTable = BuildTable();

}  // namespace

const std::array<IntroChar, kIntroCharCount>& IntroCharTable() { return kTable; }

std::optional<std::string_view> IntroCharOfCode(std::uint16_t code) {
    for (const IntroChar& c : kTable)
        if (c.code == code) return c.character;
    return std::nullopt;
}

std::optional<std::uint16_t> IntroCodeOfChar(char32_t ch) {
    for (const IntroChar& c : kTable)
        if (c.codePoint == ch) return c.code;
    return std::nullopt;
}

std::optional<std::uint16_t> IntroCodeOfCharText(std::string_view utf8) {
    for (const IntroChar& c : kTable)
        if (c.character == utf8) return c.code;
    return std::nullopt;
}

bool IntroWindowTakesCharacter(std::uint16_t code) {
    // The nothing code is not in the table, so it has to be allowed here on its own.
    return code == kIntroNothingCode || IntroCharOfCode(code).has_value();
}

}  // namespace kelt

#include "core/introtext/IntroCharTable.hpp"

namespace kelt {
namespace {

constexpr std::array<IntroChar, 41> BuildTable() {
    std::array<IntroChar, 41> t{};
    std::size_t n = 0;
    t[n++] = {' ', 0xD67D};
    for (int i = 0; i < 26; ++i) t[n++] = {static_cast<char>('A' + i), static_cast<std::uint16_t>(0xD685 + 6 * i)};
    for (int d = 0; d < 10; ++d) t[n++] = {static_cast<char>('0' + d), static_cast<std::uint16_t>(0xD721 + 6 * d)};
    t[n++] = {'.', 0xD75D};
    t[n++] = {',', 0xD763};
    t[n++] = {'\'', 0xD76F};
    t[n++] = {'!', 0xD77B};
    return t;
}

constexpr std::array<IntroChar, 41> kTable = BuildTable();

}  // namespace

const std::array<IntroChar, 41>& IntroCharTable() { return kTable; }

std::optional<char> IntroCharOfCode(std::uint16_t code) {
    for (const IntroChar& c : kTable)
        if (c.code == code) return c.character;
    return std::nullopt;
}

std::optional<std::uint16_t> IntroCodeOfChar(char32_t ch) {
    for (const IntroChar& c : kTable)
        if (static_cast<char32_t>(static_cast<unsigned char>(c.character)) == ch) return c.code;
    return std::nullopt;
}

}  // namespace kelt

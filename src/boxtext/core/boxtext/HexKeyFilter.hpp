#pragma once
// The mapper window sees every typed character before its controls do: only
// hex digits (lower case raised) and backspace get through.
namespace kelt {

// The character to pass on, or 0 to drop it.
constexpr int HexKeyFilter(int c) {
    if (c >= 'a' && c <= 'f') return c - 32;
    if ((c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == 8) return c;
    return 0;
}

}  // namespace kelt

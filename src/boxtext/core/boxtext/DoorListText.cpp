#include "core/boxtext/DoorListText.hpp"

#include "core/image/HexText.hpp"

namespace kelt {
namespace {

// HexBytesText's form, without a heap text: the pane makes 1942 of them.
void PutDigits(std::span<const std::uint8_t> bytes, char* out) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = HexDigitChar(bytes[i] >> 4);
        out[2 * i + 1] = HexDigitChar(bytes[i]);
    }
}

// The List step's key, as FilterDoorList compares it.
std::string DoorListKey(std::string_view roomIdText) {
    std::string key(roomIdText.substr(0, 4));
    key.resize(4, ' ');
    return key;
}

}  // namespace

std::string DoorLineText(std::span<const std::uint8_t> bytes) { return HexBytesText(bytes); }

std::array<char, 2 * kDoorWindowSize> DoorLineDigits(const DoorBytes& bytes) {
    std::array<char, 2 * kDoorWindowSize> digits;
    PutDigits(bytes, digits.data());
    return digits;
}

std::vector<DoorEntry> FilterDoorList(const std::vector<DoorEntry>& all, std::string_view roomIdText) {
    const std::string key = DoorListKey(roomIdText);
    std::vector<DoorEntry> kept;
    for (const DoorEntry& e : all) {
        // A line's first four characters are the digits of its first two bytes.
        char head[4];
        PutDigits(std::span(e.bytes).first(2), head);
        if (std::string_view(head, 4) == key) kept.push_back(e);
    }
    return kept;
}

}  // namespace kelt

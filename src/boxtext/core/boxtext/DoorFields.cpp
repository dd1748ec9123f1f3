/*
 * Converts between a door line's hex text and its parts. A line is cut into four 4-character
 * fields that are checked and packed into bytes, and helpers derive from the fields the direction
 * option, the cap text and the preview mark places.
 */
#include "core/boxtext/DoorFields.hpp"

#include <algorithm>
#include <cctype>

#include "core/image/HexText.hpp"
#include "core/mapper/DoorEdit.hpp"

namespace kelt {
namespace {

bool IsHexDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

DoorFieldTexts SplitDoorLine(std::string_view line) {
    DoorFieldTexts f;
    // min keeps each start inside the line, so a short line gives short or empty fields instead of
    // failing; a 10-character line gives fields of 4, 4, 2 and 0 characters.
    for (std::size_t i = 0; i < 4; ++i) f[i] = std::string(line.substr(std::min(line.size(), 4 * i), 4));
    return f;
}

std::optional<int> DirectionOption(std::string_view appearAt) {
    // Only the last two characters count, and a text that yields no value gives no option.
    const auto value = ToInt16(HexTextValue(LastChars(appearAt, 2)));
    if (!value) return std::nullopt;
    // For example, "0105" ends in "05", which gives option 5, as "01" and "09" do; any value other
    // than 0 to 7 or 9 gives none.
    switch (*value) {
        case 0:
        case 4:
            return 4;
        case 1:
        case 5:
        case 9:
            return 5;
        case 2:
        case 6:
            return 6;
        case 3:
        case 7:
            return 7;
        default:
            return std::nullopt;
    }
}

std::string AppearAtForOption(std::string_view appearAt, int option) {
    // The first two characters are kept and the rest is replaced by the option's byte text.
    return std::string(appearAt.substr(0, 2)) + HexByteText(option);
}

RoomCell RoomCellOf(std::string_view roomXY) {
    return {HexTextValue(roomXY.substr(0, 2)), HexTextValue(LastChars(roomXY, 2))};
}

DoorMarks DoorMarkPlaces(RoomCell cell, std::optional<int> option) {
    double across = 0, down = 0;
    // For option 5 and cell (2, 3), the first place is (2k, 3k) and the mark sits at (2.75k,
    // 3.25k), with k = kCellMarkTw; without an option both places are the same.
    if (option == 4) across = -0.25, down = 0.25;
    if (option == 5) across = 0.75, down = 0.25;
    if (option == 6) across = 0.25, down = -0.25;
    if (option == 7) across = 0.25, down = 0.75;
    const double left = cell.x * kCellMarkTw, top = cell.y * kCellMarkTw;
    return {left, top, left + across * kCellMarkTw, top + down * kCellMarkTw};
}

std::string RoomXYFromPreview(std::string_view xText, std::string_view yText) {
    // Takes the first two of the last four characters of each preview text.
    return std::string(LastChars(xText, 4).substr(0, 2)) + std::string(LastChars(yText, 4).substr(0, 2));
}

std::string FigureDoorCap(std::string_view appearAt, std::string_view currentCap, std::string_view roomXY,
                          std::optional<LoadedDoorFields> loaded) {
    // The second and fourth characters of the room text give x and y, and '0' is used when the
    // text is too short.
    const char x = roomXY.size() > 1 ? roomXY[1] : '0';
    const char y = roomXY.size() > 3 ? roomXY[3] : '0';
    const char d = appearAt.empty() ? '\0' : appearAt.back();
    // Only a decimal digit names a side with a place.
    if (d >= '0' && d <= '9')
        if (const auto cap = DoorCapPlaceOf(d - '0')) {
            // As Place Door's bytes rule: a side that stays keeps the loaded
            // line's own place in the cell; a door that does not move, its cap.
            const bool sameSide = loaded && loaded->cap.size() == 4 && IsHexDigits(loaded->cap) &&
                                  LastChars(loaded->appearAt, 2) == LastChars(appearAt, 2);
            if (sameSide && loaded->roomXY == roomXY) return loaded->cap;
            // A loaded cap "1A2B" on the same side, with roomXY now "0304", becomes "3A4B", which
            // keeps the loaded place within the cell.
            if (sameSide) return {x, loaded->cap[1], y, loaded->cap[3]};
            return {x, HexDigitChar(cap->first), y, HexDigitChar(cap->second)};
        }
    // With no usable side, a current cap of four hex digits is kept; otherwise the cap is x0y0.
    if (currentCap.size() == 4 && IsHexDigits(currentCap)) return std::string(currentCap);
    return {x, '0', y, '0'};
}

DoorFieldProblem CheckDoorFields(const DoorFieldTexts& fields) {
    // The room id is checked before the other fields, so a short room id is reported as such
    // rather than as a general short field.
    if (fields[0].size() != 4) return DoorFieldProblem::ShortRoomId;
    for (const std::string& f : fields)
        if (f.size() != 4) return DoorFieldProblem::ShortField;
    return DoorFieldProblem::None;
}

DoorBytes DoorBytesOf(const DoorFieldTexts& fields) {
    const std::string s = fields[0] + fields[1] + fields[2] + fields[3];
    DoorBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::string_view pair = std::string_view(s).substr(std::min(s.size(), 2 * i), 2);
        // Each byte comes from hex pair 2i of the joined text, and a pair that gives no byte
        // becomes 0.
        bytes[i] = ToByte(HexTextValue(pair)).value_or(0);
    }
    return bytes;
}

std::string PreviewPointText(char axis, float value) {
    return std::string(1, axis) + " = " + HexWordTextOf(static_cast<double>(value));
}

}  // namespace kelt

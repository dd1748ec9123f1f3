#pragma once
// The door editor's four fields and what follows from them: the side option
// a direction selects, the two preview marks, the room cell read from the
// preview, the Figure step and the 8 bytes that Place Door writes.
//
// Fields: 0 Room ID (bytes 0-1), 1 "Appear at" (bytes 2-3, the last two
// digits are the direction), 2 the computed door cap pair (bytes 4-5),
// 3 Room X/Y (bytes 6-7).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/mapper/DoorTable.hpp"

namespace kelt {

using DoorFieldTexts = std::array<std::string, 4>;

// A door line cut into its four groups of four characters.
DoorFieldTexts SplitDoorLine(std::string_view line);

// The side option (4 left, 5 right, 6 top, 7 bottom) that the direction in
// the last two characters of "Appear at" selects; nullopt clears all four.
std::optional<int> DirectionOption(std::string_view appearAt);

// Clicking side option k keeps the first two characters and puts k after them.
std::string AppearAtForOption(std::string_view appearAt, int option);

// Room X/Y: X from its first two characters, Y from its last two (all of a
// shorter text; empty gives 0).
struct RoomCell {
    int x = 0, y = 0;
};
RoomCell RoomCellOf(std::string_view roomXY);

// Where the two marks go on the preview, in twips: the cell square at the
// cell, the side circle offset from it by the selected option.
constexpr double kCellMarkTw = 255;
struct DoorMarks {
    double cellLeft, cellTop, sideLeft, sideTop;
};
DoorMarks DoorMarkPlaces(RoomCell cell, std::optional<int> option);

// A preview read-out, "X = 012C": the coordinate rounded half to even, as
// the four hex digits of its value modulo 65536 (so -1 gives FFFF).
std::string PreviewPointText(char axis, float value);

// Room X/Y from the preview's read-outs ("X = 01F4", "Y = 0080"): the high
// byte of each position, i.e. the first two of the last four characters.
std::string RoomXYFromPreview(std::string_view xText, std::string_view yText);

// The Figure step: the low digit of X and of Y each followed by the digit
// the direction's last character adds (DoorCapPlaceOf). A direction it has
// no place for keeps the line's own pair, so four hex digits always result; only if that
// pair is not four hex digits are the added digits taken as 0.
// With the fields of the line as loaded, a side that did not change keeps
// the loaded cap's low digits, and a door whose side and cell did not change
// keeps the loaded cap whole (the bytes rule of PlacedDoorLine).
struct LoadedDoorFields {
    std::string appearAt, cap, roomXY;
};
std::string FigureDoorCap(std::string_view appearAt, std::string_view currentCap, std::string_view roomXY,
                          std::optional<LoadedDoorFields> loaded = std::nullopt);

// Place Door's check and byte assembly. Every field must hold exactly four
// characters, or the joined pairs would shift and land on the wrong bytes.
enum class DoorFieldProblem { None, ShortRoomId, ShortField };
DoorFieldProblem CheckDoorFields(const DoorFieldTexts& fields);
// Each pair of characters read as hex (leading hex digits, 0 when none).
DoorBytes DoorBytesOf(const DoorFieldTexts& fields);

}  // namespace kelt

#pragma once
// The intro text: 780 six-byte records, one per character position. Byte 0
// is the row the game draws the character on (the "line value"), bytes 1-2
// the character code, low byte first; bytes 3-5 belong to the next step of
// the game's script and are never touched.
//
// Texts here are UTF-8 with "\r\n" line breaks; one character is one code
// point, and a line break counts as two characters.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelt {

inline constexpr int kIntroRecordCount = 780;
inline constexpr int kIntroRecordSize = 6;
inline constexpr int kIntroRegionSize = kIntroRecordCount * kIntroRecordSize;  // 4680

// The text of a region: a line break before each record whose line value is
// above the previous record's and is not 4; the character of each record's
// code, or "#" and a line break for a code without one.
std::string IntroTextOfRegion(std::span<const std::uint8_t> region);

struct IntroWriteResult {
    std::vector<int> records;  // the records given a code, in order
    // Records whose character had a code but whose window holds no character
    // of the game (IntroWindowTakesCharacter): their bytes stay as they are.
    std::vector<int> kept;
    int characters = 0;  // characters in the text written
    int beyond = 0;      // characters after the last record, not written
};

// Puts the code of the i-th character of text (0-based) into record i of the
// region; characters without a code, those beyond the last record, and those
// whose record holds no character code of the game leave their records as
// they are. Line breaks are characters here: remove them
// first (RemoveLineBreaks).
IntroWriteResult WriteIntroTextToRegion(std::span<std::uint8_t> region, std::string_view text);

// Which of the region's records hold something other than a character (the
// script's page-start pointers): no character may be typed into them.
std::vector<bool> IntroScriptRecords(std::span<const std::uint8_t> region);

// The number of characters the text box counts (line breaks two each).
int IntroTextLength(std::string_view text);
// The characters of text, line breaks left out, that fall after the last
// record: what a write of it would have to leave out. Known before writing,
// so the user can be asked first.
int IntroCharactersBeyond(std::string_view text);
// a-z to A-Z; every other character, the line breaks too, stays as it is,
// so that no character moves to another record.
std::string IntroUpperCase(std::string_view text);
// Without any "\r\n" pair.
std::string RemoveLineBreaks(std::string_view text);
// The text box's "\n" breaks and the "\r\n" of the text, both ways.
std::string IntroTextFromBox(std::string_view boxText);
std::string IntroTextForBox(std::string_view text);

class RomImage;
class ImageFile;

// Inside an action: the writer reads the region first and then changes only
// the code bytes of the records that get one.
IntroWriteResult WriteIntroText(RomImage& image, std::int32_t offset, std::string_view text);

// One action each on the image at path; the reader returns the region's bytes.
std::vector<std::uint8_t> ReadIntroRegion(ImageFile& file, std::int32_t offset);
IntroWriteResult WriteIntroText(ImageFile& file, std::int32_t offset, std::string_view text);

}  // namespace kelt

/*
 * Converts between the intro's record region and editable UTF-8 text, and writes text back into an
 * image. Reading walks the region six bytes at a time, turning line values into breaks and codes
 * into characters through IntroCharTable. Writing decodes the text into code points, matches code
 * point k to record k, and changes only the two code bytes of records whose window takes a
 * character. The RomImage writer reads the region, lets WriteIntroTextToRegion decide, then writes
 * back just those bytes; the ImageFile forms run each inside one WithImage action.
 */
#include "core/introtext/IntroText.hpp"

#include <algorithm>

#include "core/image/RomImage.hpp"
#include "core/introtext/IntroCharTable.hpp"

namespace kelt {
namespace {

constexpr int kNoBreakLine = 4;  // the game's value for "same row, no new line"

// The code points of a UTF-8 text; a byte that does not begin a valid
// sequence stands for one character of its own.
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // extra is the count of continuation bytes, taken from the lead byte's top bits, or -1 for
        // a byte that cannot lead. For example, 0xC2 0xB7 gives extra 1 and cp (0x02 << 6) | 0x37
        // = 0xB7, the "·".
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The whole sequence must fit inside s. A cut-off or malformed one yields U+FFFD and moves
        // on by one byte, and IntroCodeOfChar finds no code for U+FFFD.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size();) {
        if (s.substr(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace

std::string IntroTextOfRegion(std::span<const std::uint8_t> region) {
    std::string text;
    text.reserve(region.size() / 4);
    int previous = 0;
    for (std::size_t at = 0; at + kIntroRecordSize <= region.size(); at += kIntroRecordSize) {
        const int line = region[at];
        // previous starts at 0, so a first record with line value 1 already puts a break before
        // the very first character.
        if (line > previous && line != kNoBreakLine) text += "\r\n";
        const auto code = static_cast<std::uint16_t>(region[at + 1] | region[at + 2] << 8);
        if (const auto c = IntroCharOfCode(code))
            text += *c;
        else
            text += "#\r\n";
        previous = line;
    }
    return text;
}

IntroWriteResult WriteIntroTextToRegion(std::span<std::uint8_t> region, std::string_view text) {
    IntroWriteResult result;
    const auto chars = CodePoints(text);
    // Characters and records are matched by index alone: character k goes to record k whether or
    // not earlier characters were written.
    const auto records = static_cast<int>(region.size() / kIntroRecordSize);
    result.characters = static_cast<int>(chars.size());
    for (int k = 0; k < result.characters; ++k) {
        if (k >= records) {
            // Set once, at the first character with no record: 785 characters over 780 records
            // give 5.
            result.beyond = result.characters - records;
            break;
        }
        const auto code = IntroCodeOfChar(chars[static_cast<std::size_t>(k)]);
        // A character without a code leaves its record alone and is listed in neither records nor
        // kept.
        if (!code) continue;
        const std::size_t at = static_cast<std::size_t>(k) * kIntroRecordSize;
        if (!IntroWindowTakesCharacter(static_cast<std::uint16_t>(region[at + 1] | region[at + 2] << 8))) {
            result.kept.push_back(k);
            continue;
        }
        region[at + 1] = static_cast<std::uint8_t>(*code & 0xFF);
        region[at + 2] = static_cast<std::uint8_t>(*code >> 8);
        result.records.push_back(k);
    }
    return result;
}

std::vector<bool> IntroScriptRecords(std::span<const std::uint8_t> region) {
    std::vector<bool> script;
    script.reserve(region.size() / kIntroRecordSize);
    for (std::size_t at = 0; at + kIntroRecordSize <= region.size(); at += kIntroRecordSize)
        script.push_back(!IntroWindowTakesCharacter(static_cast<std::uint16_t>(region[at + 1] | region[at + 2] << 8)));
    return script;
}

int IntroTextLength(std::string_view text) { return static_cast<int>(CodePoints(text).size()); }

int IntroCharactersBeyond(std::string_view text) {
    // Breaks are removed first because the writer takes every code point, each break byte
    // included, as one record; 790 characters left after removal give 10.
    return std::max(0, IntroTextLength(RemoveLineBreaks(text)) - kIntroRecordCount);
}

std::string IntroUpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string RemoveLineBreaks(std::string_view text) { return Replace(text, "\r\n", ""); }

std::string IntroTextFromBox(std::string_view boxText) { return Replace(boxText, "\n", "\r\n"); }

std::string IntroTextForBox(std::string_view text) { return Replace(text, "\r\n", "\n"); }

std::vector<std::uint8_t> ReadIntroRegion(ImageFile& file, std::int32_t offset) {
    return WithImage(file, [&](RomImage& image) { return image.ReadRecord(offset, kIntroRegionSize); });
}

IntroWriteResult WriteIntroText(RomImage& image, std::int32_t offset, std::string_view text) {
    // Read first: the image then fills the gaps between the code bytes from
    // what it read and sends the region in one write.
    auto region = image.ReadRecord(offset, kIntroRegionSize);
    const auto result = WriteIntroTextToRegion(region, text);
    for (const int k : result.records) {
        // Record k's code bytes sit at k*6+1 and k*6+2 in the region, so record 2 writes region
        // bytes 13 and 14 at offset+13 and offset+14.
        const std::int64_t at = static_cast<std::int64_t>(k) * kIntroRecordSize + 1;
        image.WriteByte(offset + at, region[static_cast<std::size_t>(at)]);
        image.WriteByte(offset + at + 1, region[static_cast<std::size_t>(at) + 1]);
    }
    return result;
}

IntroWriteResult WriteIntroText(ImageFile& file, std::int32_t offset, std::string_view text) {
    return WithImage(file, [&](RomImage& image) { return WriteIntroText(image, offset, text); });
}

}  // namespace kelt

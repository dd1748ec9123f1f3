/*
 * Reads and writes a room's first 20 population entries through one span, from row 0's species
 * word (Tag - 2) to the end of row 19's speed word. ReadPopulation turns each field into hex text
 * and notes the first end-marker row. WritePopulation reads the same span, patches only the field
 * bytes of the chosen rows, and queues the whole span as one record. ChangedRows builds the mask
 * that WritePopulation takes. EnemyBoxes gives the positions of the rows before the end marker.
 */
#include "core/mapper/Population.hpp"

#include "core/image/HexText.hpp"
#include "core/image/RomImage.hpp"

namespace kelt {
namespace {

// The span the 20 rows touch: from row 0's species to row 19's speed.
constexpr std::int64_t kSpanStart = kSpeciesAt;
// 16 * 19 + 10 + 2 - (-2) = 318 bytes: from P - 2 through P + 315, the high byte of row 19's
// speed.
constexpr std::int64_t kSpanLength = kPopulationEntrySize * (kPopulationRows - 1) + kSpeedAt + 2 - kSpanStart;

int WordAt(const std::vector<std::uint8_t>& span, std::int64_t rel) {
    const auto i = static_cast<std::size_t>(rel - kSpanStart);
    // Words are little-endian, so bytes 34 12 read as 0x1234.
    return span[i] | span[i + 1] << 8;
}

std::uint8_t PairValue(const std::string& two) { return static_cast<std::uint8_t>(HexTextValue(two) & 0xFF); }

}  // namespace

PopulationView ReadPopulation(RomImage& image, std::int32_t p) {
    const auto span = image.ReadRecord(std::int64_t{p} + kSpanStart, kSpanLength);
    PopulationView view;
    for (int j = 0; j < kPopulationRows; ++j) {
        const std::int64_t b = std::int64_t{kPopulationEntrySize} * j;
        auto& t = view.rows[static_cast<std::size_t>(j)].text;
        t[ColumnX] = HexWordText(WordAt(span, b + kXAt));
        t[ColumnY] = HexWordText(WordAt(span, b + kYAt));
        t[ColumnSpecies] = HexWordText(WordAt(span, b + kSpeciesAt));
        // Only the first FFFF species sets endRow. Later rows are still read and shown.
        if (view.endRow == kPopulationRows && WordAt(span, b + kSpeciesAt) == kPopulationEndMarker) view.endRow = j;
        t[ColumnSpeed] = HexWordText(WordAt(span, b + kSpeedAt));
        t[ColumnPropX] = HexByteText(span[static_cast<std::size_t>(b + kPropertyAt - kSpanStart)]);
    }
    return view;
}

void WritePopulation(RomImage& image, std::int32_t p, const PopulationTexts& rows, const PopulationRowMask* onlyRows) {
    const std::int64_t first = std::int64_t{p} + kSpanStart;
    // A negative start or a span past the end throws before anything is read or queued.
    if (first < 0 || first + kSpanLength > image.Size())
        throw ImageError(image.Path(), first, "the enemy list does not fit in the file");
    // The bytes between the fields stay as they are; the whole span then goes
    // to the file as one record instead of sixty small pieces.
    auto span = image.ReadRecord(first, kSpanLength);
    const auto put = [&](std::int64_t rel, std::uint8_t value) {
        span[static_cast<std::size_t>(rel - kSpanStart)] = value;
    };
    for (int i = 0; i < kPopulationRows; ++i) {
        // An unmarked row keeps the bytes just read from the file.
        if (onlyRows && !(*onlyRows)[static_cast<std::size_t>(i)]) continue;
        const std::int64_t b = std::int64_t{kPopulationEntrySize} * i;
        const auto& t = rows[static_cast<std::size_t>(i)].text;
        const auto word = [&](std::int64_t at, const std::string& text) {
            const std::string digits = LastDigits(text, 4);
            // Low byte first: the text "1234" puts 34 at the field and 12 after it.
            put(at, PairValue(digits.substr(2, 2)));
            put(at + 1, PairValue(digits.substr(0, 2)));
        };
        word(b + kXAt, t[ColumnX]);
        word(b + kYAt, t[ColumnY]);
        word(b + kSpeciesAt, t[ColumnSpecies]);
        word(b + kSpeedAt, t[ColumnSpeed]);
        put(b + kPropertyAt, PairValue(LastDigits(t[ColumnPropX], 2)));
    }
    image.WriteRecord(first, span);
}

PopulationRowMask ChangedRows(const PopulationTexts& shown, const PopulationTexts& now) {
    PopulationRowMask changed{};
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = shown[i].text != now[i].text;
    return changed;
}

std::vector<EnemyBox> EnemyBoxes(const PopulationView& view) {
    std::vector<EnemyBox> boxes;
    for (int j = 0; j < view.endRow; ++j) {
        const auto& t = view.rows[static_cast<std::size_t>(j)].text;
        boxes.push_back({HexTextValue(t[ColumnX]) & 0xFFFF, HexTextValue(t[ColumnY]) & 0xFFFF});
    }
    return boxes;
}

}  // namespace kelt

#include "core/mapper/Population.hpp"

#include "core/image/RomImage.hpp"
#include "core/image/WordBytes.hpp"

namespace kelt {
namespace {

// The span the 20 rows touch: from row 0's species to row 19's speed.
constexpr std::int64_t kSpanStart = kSpeciesAt;
constexpr std::int64_t kSpanLength = kPopulationEntrySize * (kPopulationRows - 1) + kSpeedAt + 2 - kSpanStart;

std::size_t SpanIndex(std::int64_t rel) { return static_cast<std::size_t>(rel - kSpanStart); }

std::uint16_t WordAt(const std::vector<std::uint8_t>& span, std::int64_t rel) {
    const std::size_t i = SpanIndex(rel);
    return static_cast<std::uint16_t>(span[i] | span[i + 1] << 8);
}

}  // namespace

int RowField(const EnemyRow& row, PopulationColumn column) {
    switch (column) {
        case ColumnX:
            return row.x;
        case ColumnY:
            return row.y;
        case ColumnSpecies:
            return row.species;
        case ColumnSpeed:
            return row.speed;
        default:
            return row.property;
    }
}

void SetRowField(EnemyRow& row, PopulationColumn column, int value) {
    const auto word = static_cast<std::uint16_t>(value & 0xFFFF);
    switch (column) {
        case ColumnX:
            row.x = word;
            break;
        case ColumnY:
            row.y = word;
            break;
        case ColumnSpecies:
            row.species = word;
            break;
        case ColumnSpeed:
            row.speed = word;
            break;
        default:
            row.property = static_cast<std::uint8_t>(value & 0xFF);
            break;
    }
}

PopulationView ReadPopulation(RomImage& image, std::int32_t p) {
    const auto span = image.ReadRecord(std::int64_t{p} + kSpanStart, kSpanLength);
    PopulationView view;
    for (int j = 0; j < kPopulationRows; ++j) {
        const std::int64_t b = std::int64_t{kPopulationEntrySize} * j;
        EnemyRow& row = view.rows[static_cast<std::size_t>(j)];
        row.x = WordAt(span, b + kXAt);
        row.y = WordAt(span, b + kYAt);
        row.species = WordAt(span, b + kSpeciesAt);
        row.speed = WordAt(span, b + kSpeedAt);
        row.property = span[SpanIndex(b + kPropertyAt)];
        if (view.endRow == kPopulationRows && row.species == kPopulationEndMarker) view.endRow = j;
    }
    return view;
}

void WritePopulation(RomImage& image, std::int32_t p, const PopulationRows& rows, const PopulationRowMask* onlyRows) {
    const std::int64_t first = std::int64_t{p} + kSpanStart;
    if (first < 0 || first + kSpanLength > image.Size())
        throw ImageError(image.Path(), first, "the enemy list does not fit in the file");
    // The bytes between the fields stay as they are; the whole span then goes
    // to the file as one record instead of sixty small pieces.
    auto span = image.ReadRecord(first, kSpanLength);
    // The list ends where the file's own end mark is: the rows from there
    // on belong to whatever follows the list (often the next room's list),
    // so only the kill count after the mark is ever written there.
    int end = kPopulationRows;
    for (int j = 0; j < kPopulationRows && end == kPopulationRows; ++j)
        if (WordAt(span, std::int64_t{kPopulationEntrySize} * j + kSpeciesAt) == kPopulationEndMarker) end = j;
    const auto word = [&](std::int64_t rel, std::uint16_t value) {
        const auto bytes = WordBytes(value);
        span[SpanIndex(rel)] = bytes[0];
        span[SpanIndex(rel) + 1] = bytes[1];
    };
    for (int i = 0; i < kPopulationRows; ++i) {
        if (onlyRows && !(*onlyRows)[static_cast<std::size_t>(i)]) continue;
        const std::int64_t b = std::int64_t{kPopulationEntrySize} * i;
        const EnemyRow& row = rows[static_cast<std::size_t>(i)];
        if (i == end) span[SpanIndex(b + kXAt)] = static_cast<std::uint8_t>(row.x & 0xFF);
        if (i >= end) continue;
        word(b + kXAt, row.x);
        word(b + kYAt, row.y);
        word(b + kSpeciesAt, row.species);
        word(b + kSpeedAt, row.speed);
        span[SpanIndex(b + kPropertyAt)] = row.property;
    }
    image.WriteRecord(first, span);
}

std::vector<EnemyBox> EnemyBoxes(const PopulationView& view) {
    std::vector<EnemyBox> boxes;
    for (int j = 0; j < view.endRow; ++j) {
        const EnemyRow& row = view.rows[static_cast<std::size_t>(j)];
        boxes.push_back({row.x, row.y});
    }
    return boxes;
}

}  // namespace kelt

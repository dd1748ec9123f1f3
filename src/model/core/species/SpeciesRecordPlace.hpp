#pragma once
// Which of a species record's four fields belong to the species, told from
// where the record lies.
//
// A record inside bank $A0's table of enemy headers is header + 4: hit
// points, damage, width and height are all the enemy's own. A record outside
// that table is the parameter words of an enemy placed in a room's list in
// bank $A1 (entry + 12, the placed enemy's parameters 1 and 2): only those
// four bytes lie in its 16-byte entry, and the width and height words after
// them are the next entry's enemy id and X position, or a list's end mark,
// kill count and the next list's first byte. Those are never written as a
// species' size.
#include <cstdint>

namespace kelt {

// Bank $A0's enemy headers, as offsets of a headered image: the first
// header ($A0:CEBF) up to the end of the last ($A0:F793, 64 bytes).
inline constexpr std::int32_t kEnemyHeaderTableFirst = 0x1050BF;
inline constexpr std::int32_t kEnemyHeaderTableEnd = 0x1079D3;

// Where a record outside the header table lies in its list entry.
inline constexpr int kListEntryRecordAt = 12;
inline constexpr int kListEntrySize = 16;

// The species fields in record order: hit points, damage, width, height.
inline constexpr int kSpeciesFieldCount = 4;

// How many of the record's fields, from the first on, the species owns: 4 in
// the header table, 2 elsewhere.
int SpeciesFieldsOwned(std::int32_t recordOffset);

inline bool SpeciesOwnsField(std::int32_t recordOffset, int field) {
    return field >= 0 && field < SpeciesFieldsOwned(recordOffset);
}

}  // namespace kelt

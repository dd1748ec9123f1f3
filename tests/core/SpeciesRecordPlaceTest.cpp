// Which species fields are the species' own, told from where its record
// lies, and the editor cycle writing only those.
#include <gtest/gtest.h>

#include <map>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt {
namespace {

class Boxes : public EditorBoxView {
public:
    std::string BoxText(BoxRef b) const override {
        auto it = texts.find(Key(b));
        return it == texts.end() ? std::string{} : it->second;
    }
    void SetBoxText(BoxRef b, const std::string& t) override { texts[Key(b)] = t; }
    std::string& Prop(int i) { return texts[Key({BoxKind::Prop, i})]; }
    static int Key(BoxRef b) { return (b.kind == BoxKind::Prop ? 0 : 100) + b.index; }
    std::map<int, std::string> texts;
};

struct Editor {
    test::TempFile file{demo::BuildDemoImage()};
    std::array<std::int32_t, kSpeciesCount> offsets = SpeciesOffsetTable();
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    Boxes boxes;
    void Select(int s) {
        EditorSession session{file.Image(), offsets, values, current, shown};
        SelectSpecies(session, boxes, s);
    }
};

constexpr int kKagos[] = {10, 11, 34, 47, 48};

std::int32_t Off(int s) { return SpeciesOffsetTable()[static_cast<std::size_t>(s)]; }

std::vector<std::uint8_t> At(const std::vector<std::uint8_t>& b, std::int64_t o, int n) {
    return {b.begin() + o, b.begin() + o + n};
}

TEST(SpeciesRecordPlace, OnlyTheRecordsOutsideTheHeaderTableLoseTheirSize) {
    for (int s = 0; s < kSpeciesCount; ++s) {
        const bool kago = std::find(std::begin(kKagos), std::end(kKagos), s) != std::end(kKagos);
        EXPECT_EQ(SpeciesFieldsOwned(Off(s)), kago ? 2 : 4) << "species " << s;
    }
    // The table's edges: a record must lie whole inside it.
    EXPECT_EQ(SpeciesFieldsOwned(kEnemyHeaderTableFirst), 4);
    EXPECT_EQ(SpeciesFieldsOwned(kEnemyHeaderTableEnd - 8), 4);
    EXPECT_EQ(SpeciesFieldsOwned(kEnemyHeaderTableEnd - 7), 2);
    EXPECT_EQ(SpeciesFieldsOwned(kEnemyHeaderTableFirst - 1), 2);
}

// The demo holds the game's headers: each name shows its own enemy's values.
TEST(SpeciesRecordPlace, RipperAndSkreeEachEditTheirOwnHeader) {
    Editor e;
    e.Select(6);
    EXPECT_EQ(Off(6), 0x10567F + 4);  // the Ripper's header, $A0:D47F
    EXPECT_EQ(e.boxes.Prop(0), "200");
    EXPECT_EQ(e.boxes.Prop(4), "4");
    e.Select(7);
    EXPECT_EQ(Off(7), 0x105D7F + 4);  // the Skree's header, $A0:DB7F
    EXPECT_EQ(e.boxes.Prop(0), "15");
    EXPECT_EQ(e.boxes.Prop(4), "12");

    const auto before = e.file.Bytes();
    e.boxes.Prop(0) = "321";
    e.Select(6);  // writes the Skree
    e.boxes.Prop(1) = "77";
    e.Select(0);  // writes the Ripper
    const auto after = e.file.Bytes();
    EXPECT_EQ(At(after, 0x105D83, 8), (std::vector<std::uint8_t>{0x41, 0x01, 10, 0, 8, 0, 12, 0}));
    EXPECT_EQ(At(after, 0x105683, 8), (std::vector<std::uint8_t>{200, 0, 77, 0, 8, 0, 4, 0}));
}

// Whatever reaches the width and height boxes of a placed Kago, its record's
// bytes 4 to 7 (the room's next enemy) stay; hit points and damage are written.
TEST(SpeciesRecordPlace, PlacedKagosNeverWriteTheirWidthOrHeight) {
    for (const int s : kKagos) {
        Editor e;
        e.Select(s);
        EXPECT_EQ(e.boxes.Prop(0), "10") << s;  // the Kago's hit counter
        const auto before = e.file.Bytes();
        e.boxes.Prop(0) = "12";
        e.boxes.Prop(1) = "3";
        e.boxes.Prop(3) = "4321";
        e.boxes.Prop(4) = "";
        e.Select(s == 10 ? 11 : 10);
        auto expected = before;
        const std::vector<std::uint8_t> owned = {12, 0, 3, 0};
        std::copy(owned.begin(), owned.end(), expected.begin() + Off(s));
        const auto after = e.file.Bytes();
        EXPECT_EQ(At(after, Off(s), 8), At(expected, Off(s), 8)) << s;
        EXPECT_TRUE(after == expected) << "species " << s << " changed bytes outside its hit points and damage";
    }
}

}  // namespace
}  // namespace kelt

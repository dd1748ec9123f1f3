// The editor value cycle against a tiny stand-in for the window's boxes:
// what is read, shown, clamped, collected and written, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "DemoImage.hpp"
#include "TempFile.hpp"
#include "core/species/EditorCycle.hpp"

namespace kelt {
namespace {

// Boxes that remember their texts and how often each was set.
class FakeBoxes : public EditorBoxView {
public:
    std::string BoxText(BoxRef b) const override {
        auto it = texts.find(Key(b));
        return it == texts.end() ? std::string{} : it->second;
    }
    void SetBoxText(BoxRef b, const std::string& t) override {
        texts[Key(b)] = t;
        order.push_back(Key(b));
    }
    std::string& Prop(int i) { return texts[Key({BoxKind::Prop, i})]; }
    std::string& Stats(int i) { return texts[Key({BoxKind::Stats, i})]; }
    static int Key(BoxRef b) { return (b.kind == BoxKind::Prop ? 0 : 100) + b.index; }
    std::map<int, std::string> texts;
    std::vector<int> order;
};

struct Cycle {
    explicit Cycle(std::vector<std::uint8_t> bytes = demo::BuildDemoImage()) : file(bytes) {}
    test::TempFile file;
    std::array<std::int32_t, kSpeciesCount> offsets = SpeciesOffsetTable();
    EditorValues values;
    std::int16_t current = 0;
    bool shown = false;
    FakeBoxes boxes;
    EditorSession Session() { return EditorSession{file.Image(), offsets, values, current, shown}; }
    void Select(int s) {
        auto session = Session();
        SelectSpecies(session, boxes, s);
    }
    void Set() {
        auto session = Session();
        SetProperties(session, boxes);
    }
};

std::int32_t Off(int s) { return SpeciesOffsetTable()[static_cast<std::size_t>(s)]; }

void Put(std::vector<std::uint8_t>& b, std::int64_t o, std::initializer_list<std::uint8_t> v) {
    std::copy(v.begin(), v.end(), b.begin() + o);
}

// Offsets where two files differ.
std::vector<std::int64_t> Diff(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::vector<std::int64_t> d;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) d.push_back(static_cast<std::int64_t>(i));
    return d;
}

TEST(SpeciesEditorCycle, FirstSelectionWritesNothingAndShowsEverything) {
    auto bytes = demo::BuildDemoImage();
    Put(bytes, Off(5), {0xFF, 0xFF, 0x34, 0x12, 0x08, 0x00, 0x30, 0x00});
    Put(bytes, 0x200E, {0x30, 0x02});  // Ceres 02:30
    Put(bytes, 0x2021, {0x45, 0x03});  // Zebes 03:45
    Put(bytes, 0xB4CE, {0xDB, 0x05});
    Put(bytes, 0x1328ED, {0x96, 0x00});
    Cycle c(bytes);
    c.Select(5);
    EXPECT_EQ(c.file.Bytes(), bytes);
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.current, 5);
    EXPECT_EQ(c.boxes.Prop(0), "65535");  // FF FF is a word, never -1
    EXPECT_EQ(c.boxes.Prop(1), "4660");
    EXPECT_EQ(c.boxes.Prop(3), "8");
    EXPECT_EQ(c.boxes.Prop(4), "48");
    EXPECT_EQ(c.boxes.BoxText({BoxKind::Prop, 2}), "");  // the hidden box is never filled
    EXPECT_EQ(c.boxes.Stats(0), "1499");
    EXPECT_EQ(c.boxes.Stats(3), "02");
    EXPECT_EQ(c.boxes.Stats(4), "30");
    EXPECT_EQ(c.boxes.Stats(5), "03");
    EXPECT_EQ(c.boxes.Stats(6), "45");
    EXPECT_EQ(c.boxes.Stats(12), "150");
    // PROP 0,1,3,4 first, then the Stats boxes in their show order.
    const std::vector<int> order = {0, 1, 3, 4, 100, 101, 102, 103, 104, 105, 106, 112, 107, 111, 108, 109, 110};
    EXPECT_EQ(c.boxes.order, order);
}

TEST(SpeciesEditorCycle, SelectionWritesOnlyThePreviousSpeciesAndTheSettings) {
    Cycle c;
    c.Select(3);
    c.boxes.Prop(0) = "1000";
    c.boxes.Prop(1) = "70000";  // clamped to 65535
    c.boxes.Prop(3) = "";       // empty: 0
    c.boxes.Prop(4) = "2.5";    // half to even
    c.boxes.Stats(0) = "1500";  // clamped to 1499
    c.boxes.Stats(3) = "75";    // clamped to 59, written as hex 59
    c.boxes.Stats(4) = "5A";    // decimal reading 5: no clamp; hex 5A
    c.boxes.Stats(12) = "150";  // no clamp despite its tooltip
    c.boxes.Stats(8) = "";      // empty pick-up
    const auto before = c.file.Bytes();
    c.Select(7);

    const auto after = c.file.Bytes();
    const std::int64_t o = Off(3);
    auto at = [&](std::int64_t p, int n) {
        return std::vector<std::uint8_t>(after.begin() + p, after.begin() + p + n);
    };
    EXPECT_EQ(at(o, 8), (std::vector<std::uint8_t>{0xE8, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00}));
    EXPECT_EQ(at(0xB4CE, 2), (std::vector<std::uint8_t>{0xDB, 0x05}));
    EXPECT_EQ(at(0x200E, 2), (std::vector<std::uint8_t>{0x5A, 0x59}));
    EXPECT_EQ(at(0x1328ED, 2), (std::vector<std::uint8_t>{0x96, 0x00}));
    EXPECT_EQ(at(0x372E9, 2), (std::vector<std::uint8_t>{0x00, 0x00}));
    for (std::int64_t d : Diff(before, after)) {
        const bool inRecord = d >= o && d < o + 8;
        const bool inSettings = (d >= 0x200E && d <= 0x2022) || (d >= 0xB4CE && d <= 0xB4EA) ||
                                (d >= 0x372BC && d <= 0x372F9) || (d >= 0x1328ED && d <= 0x1328EE);
        EXPECT_TRUE(inRecord || inSettings) << "changed byte at " << d;
    }
    // The boxes show what the image holds after the write.
    EXPECT_EQ(c.current, 7);
    EXPECT_EQ(c.boxes.Stats(0), "1499");
    EXPECT_EQ(c.boxes.Stats(3), "59");
    EXPECT_EQ(c.boxes.Stats(4), "5A");
}

TEST(SpeciesEditorCycle, SharedOffsetAndSharedNames) {
    Cycle c;
    ASSERT_EQ(Off(9), Off(65));
    c.Select(65);
    c.boxes.Prop(0) = "4321";
    c.Select(9);
    EXPECT_EQ(c.boxes.Prop(0), "4321");
    // Two species named "Fuel Station" edit two records.
    c.Select(10);
    c.boxes.Prop(0) = "11";
    c.Select(11);
    c.boxes.Prop(0) = "22";
    c.Select(0);
    const auto b = c.file.Bytes();
    EXPECT_EQ(b[static_cast<std::size_t>(Off(10))], 11);
    EXPECT_EQ(b[static_cast<std::size_t>(Off(11))], 22);
}

TEST(SpeciesEditorCycle, SetPropertiesKeepsTheSpeciesAndRereadsIt) {
    Cycle c;
    c.Select(12);
    c.boxes.Prop(1) = "321";
    c.boxes.Stats(7) = "250";
    c.Set();
    EXPECT_EQ(c.current, 12);
    EXPECT_EQ(c.boxes.Prop(1), "321");
    EXPECT_EQ(c.file.Bytes()[static_cast<std::size_t>(Off(12) + 2)], 0x41);
    EXPECT_EQ(c.file.Bytes()[0x372CB], 250);
}

TEST(SpeciesEditorCycle, FailedWriteKeepsBoxesAndState) {
    Cycle c;
    c.Select(4);
    const auto image = c.file.Bytes();
    const EditorValues loaded = c.values;
    c.boxes.Prop(0) = "777";
    std::remove(c.file.Path().c_str());
    EXPECT_THROW(c.Select(8), ImageError);
    EXPECT_EQ(c.current, 4);
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.boxes.Prop(0), "777");
    EXPECT_EQ(c.values, loaded);
    // Once the file is back, the same click writes what the user typed.
    c.file.Write(image);
    c.Select(8);
    EXPECT_EQ(c.file.Bytes()[static_cast<std::size_t>(Off(4))], 0x09);
    EXPECT_EQ(c.file.Bytes()[static_cast<std::size_t>(Off(4) + 1)], 0x03);
}

TEST(SpeciesEditorCycle, FailedWriteSetsNoBoxNotEvenTheClampedOnes) {
    Cycle c;
    c.Select(4);
    c.boxes.Prop(1) = "70000";
    c.boxes.Prop(kHiddenPropBox) = "99999";
    const auto texts = c.boxes.texts;
    const auto sets = c.boxes.order.size();
    std::remove(c.file.Path().c_str());
    EXPECT_THROW(c.Set(), ImageError);
    EXPECT_EQ(c.boxes.texts, texts);
    EXPECT_EQ(c.boxes.order.size(), sets);
}

TEST(SpeciesEditorCycle, FailedFirstLoadNeverWritesEmptyBoxes) {
    // A short file: the species records lie beyond its end.
    std::vector<std::uint8_t> bytes = demo::BuildDemoImage();
    bytes.resize(0x100000);
    Cycle c(bytes);
    EXPECT_THROW(c.Select(0), ImageError);
    EXPECT_FALSE(c.shown);
    EXPECT_TRUE(c.boxes.texts.empty());
    EXPECT_THROW(c.Select(1), ImageError);  // still nothing to write back
    EXPECT_EQ(c.file.Bytes(), bytes);
    EXPECT_EQ(c.current, 0);
}

TEST(SpeciesEditorCycle, ReloadReadsIntoMemoryOnly) {
    Cycle c;
    c.Select(0);
    auto bytes = c.file.Bytes();
    Put(bytes, Off(30), {0x39, 0x30});
    c.file.Write(bytes);
    auto session = c.Session();
    ReloadEditorValues(session);
    EXPECT_EQ(c.values.SpeciesHitPoints[30], 12345);
    EXPECT_EQ(c.boxes.order.size(), 17u);  // the boxes were not set again
}

}  // namespace
}  // namespace kelt

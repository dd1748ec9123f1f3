// Rooms edit their own lists through their headers: the State bar, the rows
// past a list's end, and the Tag where a header is not found.
#include <gtest/gtest.h>

#include <QComboBox>

#include "DemoRooms.hpp"
#include "MapperWindowSupport.hpp"
#include "core/image/HexText.hpp"
#include "core/mapper/RoomHeader.hpp"

namespace kelt {
namespace {

using test::MapperFixture;

constexpr int kLandingSite = 18;  // Crateria, $8F:91F8
constexpr int kBombTorizo = 5;    // Crateria, $8F:9804
constexpr int kKraid = 34;        // Brinstar, $8F:A59F

// Where a list's bytes end: the next list of the game starts there.
std::int64_t ListEnd(std::uint16_t list) {
    const auto lists = demo::GameListAddresses();
    const auto next = std::upper_bound(lists.begin(), lists.end(), list);
    return BankA1Offset(next == lists.end() ? demo::kListsEnd : *next);
}

QComboBox* States(const MapperFixture& w) { return w.Find<QComboBox>(QStringLiteral("State")); }

// Every live row retyped, then "Place Enemies".
void TypeIntoEveryRow(const MapperFixture& w) {
    for (int row = 0; row < 20; ++row) {
        if (w.Box("TextX", row)->isReadOnly()) break;
        w.Retype(w.Box("TextX", row), "1234");
        w.Retype(w.Box("TextSpeed", row), "0567");
    }
    w.PlaceEnemies();
}

// Bytes outside [first, end) are as they were.
void ExpectOnlyChangedWithin(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                             std::int64_t first, std::int64_t end) {
    ASSERT_EQ(before.size(), after.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            ++changed;
            EXPECT_TRUE(static_cast<std::int64_t>(i) >= first && static_cast<std::int64_t>(i) < end) << std::hex << i;
        }
    EXPECT_GT(changed, 0u);
}

TEST(RoomStates, KraidAndBombTorizoWriteOnlyTheirOwnLists) {
    MapperFixture w;
    const struct {
        int area, room;
        std::uint16_t list;
    } rooms[] = {{Brinstar, kKraid, 0x9EB5}, {Crateria, kBombTorizo, 0x84ED}};
    for (const auto& r : rooms) {
        const auto before = w.image.Bytes();
        w.form->ShowArea(r.area);
        w.PressRoom(r.area, r.room);
        EXPECT_EQ(w.m.CurrentPopulationOffset, PopulationOffsetOfList(r.list));
        EXPECT_EQ(States(w)->currentText(), "Default");
        TypeIntoEveryRow(w);
        // The list's entries up to its end mark: Kraid's Tag points into
        // Amphitheatre's list, Bomb Torizo's into bank $AA, and neither changes.
        ExpectOnlyChangedWithin(before, w.image.Bytes(), BankA1Offset(r.list), ListEnd(r.list) - 3);
    }
}

TEST(RoomStates, TheStateListShowsEachStatesListAndItsSharers) {
    MapperFixture w;
    w.PressRoom(Crateria, kLandingSite);
    QComboBox* states = States(w);
    ASSERT_EQ(states->count(), 4);
    EXPECT_TRUE(states->isEnabled());
    EXPECT_EQ(states->accessibleName(), "State");
    EXPECT_EQ(states->currentText(), "Default");
    EXPECT_EQ(w.m.CurrentPopulationOffset, PopulationOffsetOfList(0x883D));
    EXPECT_TRUE(w.form->RoomNotice().contains("also used by: Crateria room 18 (Power bombs)"))
        << w.form->RoomNotice().toStdString();
    EXPECT_EQ(w.Box("TextX", 3)->palette().color(QPalette::Base), Rgb(255, 0, 0));  // 3 entries

    // By keyboard: the list takes the focus and Home picks its first state.
    states->setFocus();
    QTest::keyClick(states, Qt::Key_Home);
    EXPECT_EQ(states->currentText(), "Time bomb set");
    EXPECT_EQ(w.m.CurrentPopulationOffset, PopulationOffsetOfList(0x8C0D));
    EXPECT_FALSE(w.form->RoomNotice().contains("also used by"));
    EXPECT_EQ(w.Box("TextX", 19)->palette().color(QPalette::Base), Qt::white);  // 25 entries
    const auto view =
        WithImage(w.m.Image, [](RomImage& i) { return ReadPopulation(i, PopulationOffsetOfList(0x8C0D)); });
    EXPECT_EQ(w.Box("TextX", 0)->text().toStdString(), HexWordText(view.rows[0].x));

    // Placing writes the state shown.
    const auto before = w.image.Bytes();
    w.Retype(w.Box("TextY", 19), "0ABC");
    w.PlaceEnemies();
    ExpectOnlyChangedWithin(before, w.image.Bytes(), BankA1Offset(0x8C0D), ListEnd(0x8C0D));

    // A press on no room empties the bar.
    w.PressMap(Crateria, 100, 100);
    EXPECT_EQ(states->count(), 0);
    EXPECT_FALSE(states->isEnabled());
    EXPECT_TRUE(w.form->RoomNotice().isEmpty());
}

TEST(RoomStates, RowsFromTheEndMarkOnRefuseTyping) {
    MapperFixture w;
    w.PressRoom(Crateria, kLandingSite);  // 3 entries
    const auto before = w.image.Bytes();
    for (int row : {3, 4, 19}) {
        EXPECT_TRUE(w.Box("TextSpecies", row)->isReadOnly()) << row;
        const QString shown = w.Box("TextX", row)->text();
        w.Retype(w.Box("TextX", row), "7777");
        EXPECT_EQ(w.Box("TextX", row)->text(), shown) << row;
    }
    w.PlaceEnemies();
    EXPECT_TRUE(w.image.Bytes() == before);

    // Shrinking stays: an end mark typed in a live row ends the list there.
    w.Retype(w.Box("TextSpecies", 1), "FFFF");
    w.PlaceEnemies();
    EXPECT_EQ(w.image.At(BankA1Offset(0x883D) + 16, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    w.PressRoom(Crateria, kLandingSite);
    EXPECT_TRUE(w.Box("TextX", 1)->isReadOnly());
    EXPECT_FALSE(w.Box("TextX", 0)->isReadOnly());
}

TEST(RoomStates, WithoutAHeaderTheTagIsUsedAndTheBarSaysWhy) {
    MapperFixture w(false, false);
    w.PressRoom(Crateria, 0);
    EXPECT_EQ(w.m.CurrentPopulationOffset, 0x108629);
    EXPECT_FALSE(States(w)->isEnabled());
    EXPECT_EQ(States(w)->count(), 0);
    EXPECT_TRUE(w.form->RoomNotice().startsWith(
        "Room header not found: the header at $8F:975C gives area 255, not 0 as its map."))
        << w.form->RoomNotice().toStdString();
    EXPECT_TRUE(w.form->RoomNotice().contains("108629"));
}

}  // namespace
}  // namespace kelt

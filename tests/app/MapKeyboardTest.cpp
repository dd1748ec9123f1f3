// The mapper's area map by keyboard: Tab reaches it, the arrows move its
// cursor from room to room, Enter selects the room as a press does.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "MapperWindowSupport.hpp"
#include "core/mapper/RoomNavigation.hpp"

namespace kelt {
namespace {

TEST(MapKeyboard, ArrowsAndEnterSelectARoomWhoseRowsAreThenShown) {
    test::MapperFixture w;
    AreaMapBox* map = w.Map(Crateria);
    EXPECT_TRUE(map->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(map, Qt::LeftButton, {}, test::MapperFixture::PixelSelecting(Crateria, 18));
    EXPECT_EQ(map->CursorRoom(), 18);  // from the last room pressed
    const int population18 = w.m.CurrentPopulationOffset;
    ASSERT_NE(population18, 0);

    map->setFocus();
    QTest::keyClick(map, Qt::Key_Right);
    const auto expected = NearestRoom(Crateria, 18, MapDirection::Right);
    ASSERT_TRUE(expected);
    EXPECT_EQ(map->CursorRoom(), *expected);
    EXPECT_EQ(w.m.CurrentPopulationOffset, population18);  // moving selects nothing yet
    QTest::keyClick(map, Qt::Key_Return);
    const std::int32_t p = RoomShapeTable(Crateria)[static_cast<std::size_t>(*expected)].populationOffset;
    EXPECT_EQ(w.m.CurrentPopulationOffset, p);
    EXPECT_EQ(w.form->RoomFill(Crateria, *expected), ColorFromBgr(w.m.RoomHighlightColor));
    EXPECT_FALSE(w.Box("TextX", 0)->text().isEmpty());  // the room's rows are shown

    // Space does the same; the map painted with its cursor still works.
    QTest::keyClick(map, Qt::Key_Left);
    QTest::keyClick(map, Qt::Key_Space);
    EXPECT_EQ(w.form->RoomFill(Crateria, map->CursorRoom()), ColorFromBgr(w.m.RoomHighlightColor));
    EXPECT_FALSE(map->grab().isNull());
}

TEST(MapKeyboard, EnterInRoomIdChoosesThatRoomAsAPressDoes) {
    test::MapperFixture w;
    const std::string id = w.m.roomIds.Lookup(Crateria, 18);
    ASSERT_FALSE(id.empty());
    auto* roomId = w.Find<QLineEdit>(QStringLiteral("Door1_0"));
    // From another area: the room's area comes to the front with its rows.
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_2")), Qt::LeftButton);
    w.Retype(roomId, QString::fromStdString(id));
    QTest::keyClick(roomId, Qt::Key_Return);
    EXPECT_TRUE(w.Find<QRadioButton>(QStringLiteral("WhichMap_0"))->isChecked());
    EXPECT_EQ(w.m.CurrentPopulationOffset, RoomShapeTable(Crateria)[18].populationOffset);
    EXPECT_EQ(w.form->RoomFill(Crateria, 18), ColorFromBgr(w.m.RoomHighlightColor));
    EXPECT_FALSE(w.Box("TextX", 0)->text().isEmpty());
    // An ID no room has chooses nothing.
    w.Retype(roomId, QStringLiteral("0000"));
    QTest::keyClick(roomId, Qt::Key_Return);
    EXPECT_EQ(w.m.CurrentPopulationOffset, RoomShapeTable(Crateria)[18].populationOffset);
}

TEST(MapKeyboard, EnterOnADoorLineOpensItAsADoubleClickDoes) {
    test::MapperFixture w;
    const QPoint room = test::MapperFixture::PixelSelecting(Crateria, 18);
    QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, room);
    QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, room);
    auto* list = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
    ASSERT_GT(list->count(), 0);
    auto* appearAt = w.Find<QLineEdit>(QStringLiteral("Door1_1"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        appearAt->clear();
        list->setCurrentRow(list->count() - 1);
        QTest::keyClick(list, key);
        EXPECT_EQ(appearAt->text(), list->currentItem()->text().mid(4, 4)) << key;
    }
}

}  // namespace
}  // namespace kelt

// The door pane inside the real mapper window: a room pressed and
// double-clicked on its map, door lines clicked and double-clicked, a side
// clicked, the preview double-clicked and Place Door pressed.
#include <QListWidget>
#include <gtest/gtest.h>

#include "MapperWindowSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "core/mapper/DoorTable.hpp"
#include "mapper/PreviewGrid.hpp"

namespace kelt {
namespace {

using test::MapperFixture;

constexpr int kLandingSite = 18;              // Crateria room F891
constexpr std::int64_t kLine = 0x181FE + 12;  // window A of scan step 1

struct DoorWindow : ::testing::Test {
    DoorWindow() {
        w.image.Poke(kLine, {0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00});
        w.Reopen();  // the load scans the door table again
        // The door pane comes to the front when the enemy pane is double-clicked.
        QWidget* enemies = w.Find(QStringLiteral("Frame1_0"));
        for (int y = enemies->height() - 1; y > 0; --y)
            if (!enemies->childAt(enemies->width() / 2, y)) {
                QTest::mouseDClick(enemies, Qt::LeftButton, {}, QPoint(enemies->width() / 2, y));
                break;
            }
    }
    // The window's own control on top at a point of the given one.
    QWidget* OnTop(QWidget* over) {
        QWidget* client = w.Find(QStringLiteral("ClientArea"));
        QWidget* top = client->childAt(over->geometry().center());
        while (top && top->parentWidget() != client) top = top->parentWidget();
        return top;
    }
    QListWidget* List() { return w.Find<QListWidget>(QStringLiteral("DoorList1_1")); }
    QLineEdit* Door1(int i) { return w.Find<QLineEdit>(QStringLiteral("Door1_%1").arg(i)); }
    int Row(std::int64_t offset) {
        for (int r = 0; r < List()->count(); ++r)
            if (List()->item(r)->data(Qt::UserRole).toLongLong() == offset + 1) return r;
        ADD_FAILURE() << "no line at " << offset;
        return 0;
    }
    QPoint LinePoint(int row) {
        List()->scrollToItem(List()->item(row));
        return List()->visualItemRect(List()->item(row)).center();
    }
    void DoubleClickRoom(int area, int room) {
        const QPoint at = MapperFixture::PixelSelecting(area, room);
        QTest::mouseClick(w.Map(area), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.Map(area), Qt::LeftButton, {}, at);
    }
    void DoubleClickLine(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, LinePoint(row));
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, LinePoint(row));
    }
    void PlaceDoor() { QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton); }

    void TearDown() override { EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("|").toStdString(); }

    test::MessageCatcher catcher;
    MapperFixture w;
};

TEST_F(DoorWindow, RoomLinesClickedEditedAndPlaced) {
    auto expected = w.image.Bytes();
    auto* pane = w.Find<DoorPane>(QStringLiteral("Frame1_1"));
    ASSERT_EQ(OnTop(pane), pane);
    EXPECT_EQ(w.Find<QListWidget>(QStringLiteral("DoorList1_0"))->count(), 1942);

    DoubleClickRoom(Crateria, kLandingSite);
    EXPECT_EQ(Door1(0)->text(), "F891");
    ASSERT_GT(List()->count(), 0);
    for (int r = 0; r < List()->count(); ++r) EXPECT_TRUE(List()->item(r)->text().startsWith("F891"));

    // A line's room is shown from another area in yellow.
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_4")), Qt::LeftButton);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, LinePoint(Row(kLine)));
    EXPECT_EQ(OnTop(w.Map(Norfair)), w.Map(Crateria));
    EXPECT_EQ(w.form->RoomFill(Crateria, kLandingSite), Rgb(255, 255, 0));
    EXPECT_EQ(w.IdBox(), "F891");

    DoubleClickLine(Row(kLine));
    EXPECT_EQ(Door1(1)->text(), "0004");
    EXPECT_EQ(Door1(3)->text(), "0000");
    EXPECT_TRUE(w.Find<QRadioButton>(QStringLiteral("DoorOption1_4"))->isChecked());

    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("DoorOption1_7")), Qt::LeftButton);
    EXPECT_EQ(Door1(1)->text(), "0007");

    // Press the preview in its second column and first row, then double-click.
    auto* preview = w.Find<PreviewGrid>(QStringLiteral("PreviewGrid1"));
    const QPoint at(Px(300), Px(100));
    ASSERT_GT(preview->width(), at.x());
    QTest::mouseClick(preview, Qt::LeftButton, {}, at);
    QTest::mouseDClick(preview, Qt::LeftButton, {}, at);
    EXPECT_EQ(Door1(3)->text(), "0100");
    auto* cell = w.Find(QStringLiteral("XYPreview1"));
    EXPECT_EQ(cell->parentWidget(), preview);
    EXPECT_EQ(cell->pos(), QPoint(Px(255), 0));
    EXPECT_EQ(w.Find(QStringLiteral("DirPreview1"))->pos(), QPoint(Px(255 + 0.25 * 255), Px(0.75 * 255)));

    PlaceDoor();
    const std::uint8_t written[] = {0xF8, 0x91, 0x00, 0x07, 0x16, 0x0E, 0x01, 0x00};
    std::copy(std::begin(written), std::end(written), expected.begin() + kLine);
    EXPECT_EQ(w.image.Bytes(), expected);
    EXPECT_EQ(List()->count(), 0);

    // The line as now written, loaded and placed again, writes the same bytes.
    DoubleClickRoom(Crateria, kLandingSite);
    DoubleClickLine(Row(kLine));
    EXPECT_EQ(Door1(1)->text() + Door1(2)->text() + Door1(3)->text(), "0007160E0100");
    PlaceDoor();
    EXPECT_EQ(w.image.Bytes(), expected);
}

TEST_F(DoorWindow, TypedRoomIdIsUpperCasedAndWrittenIntoTheLoadedLine) {
    auto expected = w.image.Bytes();
    DoubleClickRoom(Crateria, kLandingSite);
    DoubleClickLine(Row(kLine));
    w.Retype(Door1(0), QStringLiteral("4g5dfz1"));  // hex digits only, four at most
    EXPECT_EQ(Door1(0)->text(), "45DF");
    PlaceDoor();
    expected[kLine] = 0x45;
    expected[kLine + 1] = 0xDF;
    EXPECT_EQ(w.image.Bytes(), expected);
}

// The game's own top and bottom doors mostly put their caps a block off the
// Figure table's place: a line of each side, double-clicked and placed
// without a change, is written back as it was.
TEST_F(DoorWindow, ALinePlacedUnchangedKeepsItsBytesForEverySide) {
    const std::vector<std::vector<std::uint8_t>> lines = {
        {0xF8, 0x91, 0x00, 0x04, 0x01, 0x26, 0x00, 0x02}, {0xF8, 0x91, 0x00, 0x05, 0x3E, 0x06, 0x03, 0x00},
        {0xF8, 0x91, 0x00, 0x06, 0x16, 0x02, 0x01, 0x00}, {0xF8, 0x91, 0x00, 0x07, 0x06, 0x1D, 0x00, 0x01},
        {0xF8, 0x91, 0x00, 0x02, 0x26, 0x01, 0x02, 0x00}, {0xF8, 0x91, 0x40, 0x07, 0x16, 0x2D, 0x01, 0x02},
    };
    for (const auto& line : lines) {
        w.image.Poke(kLine, line);
        const auto expected = w.image.Bytes();
        w.Reopen();
        DoubleClickRoom(Crateria, kLandingSite);
        DoubleClickLine(Row(kLine));
        PlaceDoor();
        EXPECT_EQ(w.image.At(kLine, 8), line);
        EXPECT_TRUE(w.image.Bytes() == expected);
    }
    // A side that changes takes the table's place; one that stays keeps the line's.
    w.image.Poke(kLine, {0xF8, 0x91, 0x00, 0x06, 0x16, 0x02, 0x01, 0x00});
    w.Reopen();
    DoubleClickRoom(Crateria, kLandingSite);
    DoubleClickLine(Row(kLine));
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("DoorOption1_7")), Qt::LeftButton);
    PlaceDoor();
    EXPECT_EQ(w.image.At(kLine, 8), (std::vector<std::uint8_t>{0xF8, 0x91, 0x00, 0x07, 0x16, 0x0E, 0x01, 0x00}));
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("DoorOption1_6")), Qt::LeftButton);
    PlaceDoor();  // the placed line is now the loaded one: 6 is a change again
    EXPECT_EQ(w.image.At(kLine, 8), (std::vector<std::uint8_t>{0xF8, 0x91, 0x00, 0x06, 0x16, 0x03, 0x01, 0x00}));
}

}  // namespace
}  // namespace kelt

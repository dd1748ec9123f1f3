// The mapper window as it opens, and the controls that are not selection:
// area switching, "Map Highlight", the pane flip and the key preview.
#include <gtest/gtest.h>

#include <QGroupBox>

#include "shell/StatusLine.hpp"
#include "MapperWindowSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "mapper/EnemyPane.hpp"

namespace kelt {
namespace {

using test::BoxColour;
using test::MapperFixture;

// The widget a user sees at a twips point of the window.
QWidget* TopAt(const MapperFixture& w, double x, double y) { return w.form->childAt(Px(x), Px(y)); }
bool Within(const QWidget* child, const QWidget* ancestor) {
    return child == ancestor || ancestor->isAncestorOf(child);
}

TEST(MapperWindow, OpensWithItsLayout) {
    MapperFixture w;
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Enemy/Door Mapper \u2014 DEMO.SMC"));
    // The State bar above, then a client area tall enough for Brinstar 4's
    // preview: 3045 twips below its top at 3720; the status line below the
    // client area adds its height.
    EXPECT_EQ(w.form->size(), QSize(Px(10860), Px(390) + Px(3720) + Px(3045) + StatusLine::Of(w.form)->height()));
    EXPECT_EQ(w.Find(QStringLiteral("ClientArea"))->geometry(), QRect(0, Px(390), Px(10860), Px(3720) + Px(3045)));
    EXPECT_TRUE(w.form->windowFlags() & Qt::Tool);
    EXPECT_FALSE(w.form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto* place = w.Find<QPushButton>(QStringLiteral("Command1"));
    EXPECT_EQ(place->text(), "Place Enemies");
    EXPECT_LE(place->mapTo(w.form, QPoint(0, place->height())).y(), w.form->height());
    const QStringList headings = {"X-axis", "Y-axis", "Species", "Speed", "Prop-X"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(w.Find<QLabel>(QStringLiteral("Label1_%1").arg(c))->text(), headings[c]);
    EXPECT_EQ(w.Find<QLabel>(QStringLiteral("Label1_0"))->toolTip(), "0 = LEFT");

    // Twenty rows without gaps, copies of row 0.
    for (int row : {0, 1, 19}) {
        EXPECT_EQ(w.Find<QLabel>(QStringLiteral("LabelNumber_%1").arg(row))->text(), QString::number(row));
        const QLineEdit* x = w.Box("TextX", row);
        EXPECT_EQ(x->geometry(), QRect(Px(375), Px(480) + row * Px(285), Px(675), Px(285)));
        EXPECT_EQ(x->maxLength(), 4);
        EXPECT_EQ(w.Box("TextPropX", row)->maxLength(), 2);
        EXPECT_TRUE(x->text().isEmpty());
        EXPECT_EQ(BoxColour(x), Rgb(255, 0, 0));
        EXPECT_TRUE(x->isVisible());
    }
    EXPECT_EQ(w.form->findChild<QLineEdit*>(QStringLiteral("TextX_20")), nullptr);

    auto* highlight = w.Find<QPushButton>(QStringLiteral("Check1"));
    EXPECT_EQ(highlight->text(), "Map Highlight");
    EXPECT_TRUE(highlight->isChecked());
    const QStringList captions = {"Crateria", "Brinstar", "Wrecked Ship", "Maridia", "Norfair", "Tourian", "Ceres Lab"};
    for (int a = 0; a < kAreaCount; ++a) {
        auto* option = w.Find<QRadioButton>(QStringLiteral("WhichMap_%1").arg(a));
        EXPECT_EQ(option->text(), captions[a]);
        EXPECT_EQ(option->isChecked(), a == 0);
        EXPECT_EQ(w.Map(a)->Picture().size(), QSize(Area(a).mapWidth, Area(a).mapHeight));
    }
    EXPECT_TRUE(Within(TopAt(w, 5000, 2000), w.Map(Crateria)));
    EXPECT_TRUE(Within(TopAt(w, 1000, 3000), w.Find(QStringLiteral("Frame1_0"))));
    EXPECT_EQ(w.Find<QGroupBox>(QStringLiteral("Frame1_0"))->title(), "Enemies (double click for doors)");
    EXPECT_EQ(w.form->PreviewGrid()->geometry(), TwRect(6285, 3720, 735, 375));

    // Rooms start filled RGB(150, 150, 200); the Ceres Lab rooms hidden.
    EXPECT_EQ(w.form->RoomFill(Crateria, 0), Rgb(150, 150, 200));
    EXPECT_EQ(w.form->RoomFill(Norfair, 75), Rgb(150, 150, 200));
    EXPECT_TRUE(w.form->RoomVisible(Tourian, 18));
    for (int r = 0; r <= 5; ++r) EXPECT_FALSE(w.form->RoomVisible(CeresLab, r));
}

TEST(MapperWindow, AreaSwitchBringsTheMapForwardAndEmptiesTheRows) {
    MapperFixture w;
    w.PressRoom(Crateria, 0);
    const QString id = w.IdBox();
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_4")), Qt::LeftButton);
    EXPECT_TRUE(Within(TopAt(w, 5000, 2000), w.Map(Norfair)));
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r)
            ASSERT_EQ(w.form->RoomFill(a, r), Rgb(150, 150, 250)) << a << " " << r;
    for (const char* col : {"TextX", "TextY", "TextSpecies", "TextSpeed", "TextPropX"})
        EXPECT_TRUE(w.Box(col, 0)->text().isEmpty()) << col;
    EXPECT_EQ(w.IdBox(), id);

    // A press on the map in front selects in that area.
    w.PressRoom(Norfair, 11);
    EXPECT_EQ(w.form->RoomFill(Norfair, 11), Rgb(250, 150, 150));
}

TEST(MapperWindow, MapHighlightHidesAndShowsEveryRoom) {
    MapperFixture w;
    w.PressRoom(Brinstar, 43);
    auto* highlight = w.Find<QPushButton>(QStringLiteral("Check1"));
    QTest::mouseClick(highlight, Qt::LeftButton);
    EXPECT_FALSE(highlight->isChecked());
    EXPECT_FALSE(w.form->RoomVisible(Brinstar, 43));
    EXPECT_FALSE(w.form->RoomVisible(Crateria, 0));
    // Hidden rooms are still selected by a press.
    w.PressRoom(Crateria, 7);
    EXPECT_EQ(w.form->RoomFill(Crateria, 7), Rgb(250, 150, 150));
    QTest::mouseClick(highlight, Qt::LeftButton);
    for (int a = 0; a < kAreaCount; ++a)
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) ASSERT_TRUE(w.form->RoomVisible(a, r));
}

TEST(MapperWindow, DoubleClickOnAPaneItselfFlipsPanes) {
    MapperFixture w;
    auto* enemies = w.Find(QStringLiteral("Frame1_0"));
    QWidget* doors = w.form->Doors();
    // On a box inside the pane: no flip.
    QTest::mouseDClick(w.Box("TextY", 3), Qt::LeftButton);
    QTest::mouseDClick(w.Find(QStringLiteral("LabelNumber_3")), Qt::LeftButton);
    EXPECT_TRUE(Within(TopAt(w, 1000, 3000), enemies));
    // On the pane's own background, right of the row numbers.
    QTest::mouseDClick(enemies, Qt::LeftButton, {}, QPoint(Px(3700), Px(6000)));
    EXPECT_TRUE(Within(TopAt(w, 1000, 3000), doors));

    // And back, from a free spot of the door pane.
    QPoint free;
    for (int y = doors->height() - 2; y > 0 && free.isNull(); y -= 3)
        for (int x = 2; x < doors->width() - 2 && free.isNull(); x += 3)
            if (doors->childAt(x, y) == nullptr) free = QPoint(x, y);
    ASSERT_FALSE(free.isNull());
    QTest::mouseDClick(doors, Qt::LeftButton, {}, free);
    EXPECT_TRUE(Within(TopAt(w, 1000, 3000), enemies));
}

// A double-click on a map hands the selected room to the door pane; one on
// the preview hands it the pointer read-out.
TEST(MapperWindow, DoubleClicksReachTheDoorPane) {
    MapperFixture w;
    auto* roomId = w.Find<QLineEdit>(QStringLiteral("Door1_0"));
    const QPoint at = MapperFixture::PixelSelecting(Crateria, 18);
    QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.IdBox(), "F891");
    EXPECT_EQ(roomId->text(), "F891");

    auto* position = w.Find<QLineEdit>(QStringLiteral("Door1_3"));
    const QString before = position->text();
    QTest::mouseClick(w.form->PreviewGrid(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseDClick(w.form->PreviewGrid(), Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(w.form->PreviewText(0), "X = 0258");
    EXPECT_NE(position->text(), before);
}

TEST(MapperWindow, TallestPreviewEndsInsideTheWindowWhereItsLowerEdgeTakesADoubleClick) {
    MapperFixture w;
    w.PressRoom(Brinstar, 4);
    QWidget* preview = w.form->PreviewGrid();
    ASSERT_EQ(preview->height(), Px(1450 * 2.1));
    const QRect inWindow(preview->mapTo(w.form, QPoint(0, 0)), preview->size());
    EXPECT_TRUE(w.form->rect().contains(inWindow)) << inWindow.bottom() << " " << w.form->height();
    // The preview's lowest row is where the user sees it, and a double-click
    // there gives the door its room cell.
    const QPoint edge(inWindow.center().x(), inWindow.bottom());
    ASSERT_EQ(w.form->childAt(edge), preview);
    const QPoint at = preview->mapFrom(w.form, edge);
    QTest::mouseClick(preview, Qt::LeftButton, {}, at);
    QTest::mouseDClick(preview, Qt::LeftButton, {}, at);
    const int x = static_cast<int>(Twips(at.x())), y = static_cast<int>(Twips(at.y()));
    EXPECT_EQ(y >> 8, 0x0B);  // 3030 twips down
    EXPECT_EQ(w.Find<QLineEdit>(QStringLiteral("Door1_3"))->text(), QString::asprintf("%02X%02X", x >> 8, y >> 8));
}

// Only the left button double-clicks: a right double-click on a map selects
// the room as two right presses do, and on the preview it only reads the point.
TEST(MapperWindow, RightDoubleClicksAreNoDoubleClicks) {
    MapperFixture w;
    auto* roomId = w.Find<QLineEdit>(QStringLiteral("Door1_0"));
    auto* cell = w.Find<QLineEdit>(QStringLiteral("Door1_3"));
    const QPoint at = MapperFixture::PixelSelecting(Crateria, 18);
    QTest::mouseClick(w.Map(Crateria), Qt::RightButton, {}, at);
    QTest::mouseDClick(w.Map(Crateria), Qt::RightButton, {}, at);
    EXPECT_EQ(w.IdBox(), "F891");
    EXPECT_EQ(w.form->RoomFill(Crateria, 18), Rgb(250, 150, 150));
    EXPECT_TRUE(roomId->text().isEmpty());

    QTest::mouseClick(w.form->PreviewGrid(), Qt::RightButton, {}, QPoint(40, 20));
    QTest::mouseDClick(w.form->PreviewGrid(), Qt::RightButton, {}, QPoint(40, 21));
    EXPECT_EQ(w.form->PreviewText(1), "Y = 013B");  // the second press is read as a press
    EXPECT_TRUE(cell->text().isEmpty());

    // A right double-click on the pane does not flip it either.
    QWidget* enemies = w.Find(QStringLiteral("Frame1_0"));
    QTest::mouseDClick(enemies, Qt::RightButton, {}, QPoint(Px(3700), Px(6000)));
    EXPECT_TRUE(Within(TopAt(w, 1000, 3000), enemies));

    // The left button still does all three.
    QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, at);
    EXPECT_EQ(roomId->text(), "F891");
    QTest::mouseDClick(w.form->PreviewGrid(), Qt::LeftButton, {}, QPoint(40, 21));
    EXPECT_FALSE(cell->text().isEmpty());
}

TEST(MapperWindow, KeyPreviewLetsOnlyHexDigitsThrough) {
    MapperFixture w;
    QLineEdit* box = w.Box("TextSpecies", 7);
    box->setFocus();
    QTest::keyClicks(box, "c");
    EXPECT_EQ(box->text(), "C");
    QTest::keyClicks(box, "g ");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "Gz-");
    EXPECT_EQ(box->text(), "C");
    QTest::keyClicks(box, "9eF");
    EXPECT_EQ(box->text(), "C9EF");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "C9E");
    // Cursor keys are not characters and still move.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, "a");
    EXPECT_EQ(box->text(), "AC9E");
}

TEST(MapperWindow, ReopeningLoadsAfresh) {
    MapperFixture w;
    w.PressRoom(Crateria, 0);
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_3")), Qt::LeftButton);
    w.Reopen();
    EXPECT_TRUE(w.Find<QRadioButton>(QStringLiteral("WhichMap_0"))->isChecked());
    EXPECT_TRUE(Within(TopAt(w, 5000, 2000), w.Map(Crateria)));
    EXPECT_TRUE(w.Box("TextX", 0)->text().isEmpty());
    EXPECT_EQ(w.form->RoomFill(Crateria, 0), Rgb(150, 150, 200));
}

}  // namespace
}  // namespace kelt

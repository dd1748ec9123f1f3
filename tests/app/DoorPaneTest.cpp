// The door pane driven as a user drives it, against a small stand-in for the
// mapper window that records what the pane asks of the maps and preview.
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "core/mapper/DoorTable.hpp"
#include "mapper/MapperView.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

class FakeMapper : public QWidget, public MapperView {
public:
    FakeMapper() {
        resize(700, 560);
        preview_ = new QWidget(this);
        preview_->setObjectName(QStringLiteral("PreviewGrid1"));
        preview_->setGeometry(300, 10, 380, 300);
    }
    void ShowArea(int area) override { calls << QStringLiteral("ShowArea %1").arg(area); }
    void ResetRoomColours() override { calls << QStringLiteral("ResetRoomColours"); }
    void SetRoomFill(int area, int room, const QColor& c) override {
        calls << QStringLiteral("SetRoomFill %1 %2 %3").arg(area).arg(room).arg(c.name());
    }
    void ShowRoomPreview(int area, int room) override {
        calls << QStringLiteral("ShowRoomPreview %1 %2").arg(area).arg(room);
    }
    QWidget* PreviewGrid() override { return preview_; }
    QString PreviewText(int i) const override { return previewText[i]; }
    void ChooseRoom(int area, int room) override { calls << QStringLiteral("ChooseRoom %1 %2").arg(area).arg(room); }

    QStringList calls;
    QString previewText[2];

private:
    QWidget* preview_;
};

constexpr std::int64_t kStep = 12;
constexpr std::int64_t Grid(int k) { return kDoorScanStart + kStep * k; }

// Door lines put into the demo image: window A of step k lies at Grid(k),
// window B two bytes before it; a line's position is its offset + 1.
struct Line {
    std::int64_t offset;
    std::vector<std::uint8_t> bytes;
};
const Line kLines[] = {
    {Grid(1), {0xF8, 0x91, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}},      // Landing Site, left side
    {Grid(2), {0x45, 0xDF, 0x00, 0x08, 0x5A, 0x6B, 0x03, 0x02}},      // Ceres room 5, direction 8
    {Grid(3), {0xB5, 0xE0, 0x00, 0x05, 0xE6, 0x06, 0x00, 0x00}},      // Ceres room 0
    {Grid(4), {0x12, 0x34, 0x00, 0x04, 0x01, 0x06, 0x00, 0x00}},      // no room has 1234
    {Grid(5), {0xF8, 0x91, 0x40, 0x01, 0x7C, 0x8D, 0x02, 0x01}},      // direction 1: no Figure row
    {Grid(7) - 2, {0xF8, 0x91, 0x00, 0x07, 0x26, 0x0E, 0x00, 0x00}},  // a window B
};

struct DoorPaneFixture : ::testing::Test {
    DoorPaneFixture() {
        auto bytes = image.Bytes();
        for (const Line& l : kLines) std::copy(l.bytes.begin(), l.bytes.end(), bytes.begin() + l.offset);
        image.Write(bytes);
        m.Image = ImageFile(image.PathStd());
        pane = new DoorPane(m, mapper, &mapper);
        mapper.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mapper));
        EXPECT_TRUE(pane->ReadDoorList());
    }
    // Every message box is answered, so a stray one fails the test instead of
    // waiting for a user.
    void TearDown() override {
        EXPECT_EQ(catcher.texts.size(), expectedMessages) << catcher.texts.join("|").toStdString();
    }

    template <typename W>
    W* Find(const QString& name) {
        W* w = mapper.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QListWidget* List(int i) { return Find<QListWidget>(QStringLiteral("DoorList1_%1").arg(i)); }
    QLineEdit* Door1(int i) { return Find<QLineEdit>(QStringLiteral("Door1_%1").arg(i)); }
    QRadioButton* Option(int k) { return Find<QRadioButton>(QStringLiteral("DoorOption1_%1").arg(k)); }
    QWidget* Mark(const char* name) { return Find<QWidget>(QString::fromUtf8(name)); }
    QStringList Fields() { return {Door1(0)->text(), Door1(1)->text(), Door1(2)->text(), Door1(3)->text()}; }
    int Checked() {
        for (int k = 4; k <= 7; ++k)
            if (Option(k)->isChecked()) return k;
        return 0;
    }

    // The user selects a room on a map (its press fills IDbox) and double-clicks.
    void DoubleClickRoom(const QString& id) {
        pane->ShowSelectedRoom(id.toStdString());
        pane->OnMapDoubleClicked();
    }
    int RowOf(int position) {
        for (int r = 0; r < List(1)->count(); ++r)
            if (List(1)->item(r)->data(Qt::UserRole).toInt() == position) return r;
        ADD_FAILURE() << "no visible line at " << position;
        return -1;
    }
    QPoint LinePoint(int row) { return List(1)->visualItemRect(List(1)->item(row)).center(); }
    void ClickLine(int row) {
        List(1)->scrollToItem(List(1)->item(row));
        QTest::mouseClick(List(1)->viewport(), Qt::LeftButton, {}, LinePoint(row));
    }
    // A double-click as the user makes it: Qt Test sends only the second
    // press's double-click event, so the first click comes before it.
    void DoubleClickLine(int row) {
        ClickLine(row);
        QTest::mouseDClick(List(1)->viewport(), Qt::LeftButton, {}, LinePoint(row));
    }
    // Shows the room's lines and double-clicks the one read at an offset.
    void LoadLine(const QString& id, std::int64_t offset) {
        DoubleClickRoom(id);
        DoubleClickLine(RowOf(static_cast<int>(offset + 1)));
    }
    void PressPlaceDoor() { QTest::mouseClick(Find<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton); }
    QPoint MarkAt(const char* name) { return Mark(name)->geometry().topLeft(); }

    test::TempImage image;
    test::MessageCatcher catcher;
    qsizetype expectedMessages = 0;
    Module1 m;
    FakeMapper mapper;
    DoorPane* pane = nullptr;
};

TEST_F(DoorPaneFixture, ScanFillsTheHiddenListAndDoubleClickOnAMapListsTheRoom) {
    ASSERT_EQ(List(0)->count(), 1942);
    EXPECT_FALSE(List(0)->isVisible());
    EXPECT_EQ(List(0)->item(0)->data(Qt::UserRole).toInt(), 98815);
    EXPECT_EQ(List(0)->item(1)->data(Qt::UserRole).toInt(), 98813);
    EXPECT_EQ(List(0)->item(2)->text(), "F891000401060000");
    EXPECT_EQ(List(1)->count(), 0);

    DoubleClickRoom(QStringLiteral("F891"));
    EXPECT_EQ(Door1(0)->text(), "F891");
    // Every line of the scan that begins with F891, windows B included, in order.
    std::vector<std::int32_t> expected;
    for (int r = 0; r < List(0)->count(); ++r)
        if (List(0)->item(r)->text().startsWith("F891"))
            expected.push_back(List(0)->item(r)->data(Qt::UserRole).toInt());
    std::vector<std::int32_t> shown;
    for (int r = 0; r < List(1)->count(); ++r) shown.push_back(List(1)->item(r)->data(Qt::UserRole).toInt());
    EXPECT_EQ(shown, expected);
    EXPECT_NE(std::find(shown.begin(), shown.end(), Grid(1) + 1), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), Grid(5) + 1), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), Grid(7) - 1), shown.end());
    for (int r = 0; r < List(1)->count(); ++r) EXPECT_TRUE(List(1)->item(r)->text().startsWith("F891"));

    // A room with no lines, or a shortened Room ID, shows nothing.
    DoubleClickRoom(QStringLiteral("F89"));
    EXPECT_EQ(List(1)->count(), 0);
}

TEST_F(DoorPaneFixture, ClickingALineShowsItsRoomInYellow) {
    const struct {
        std::int64_t offset;
        const char* id;
        QStringList calls;
    } cases[] = {
        {Grid(2), "45DF", {"ShowArea 6", "SetRoomFill 6 5 #ffff00", "ShowRoomPreview 6 5"}},
        {Grid(3), "B5E0", {"ShowArea 6", "SetRoomFill 6 0 #ffff00", "ShowRoomPreview 6 0"}},
        {Grid(1), "F891", {"ShowArea 0", "SetRoomFill 0 18 #ffff00", "ShowRoomPreview 0 18"}},
        {Grid(4), "1234", {"ResetRoomColours"}},  // no such room: colours only
    };
    for (const auto& c : cases) {
        DoubleClickRoom(QString::fromUtf8(c.id));
        pane->IDbox()->setText(QStringLiteral("----"));
        mapper.calls.clear();
        ClickLine(RowOf(static_cast<int>(c.offset + 1)));
        EXPECT_EQ(pane->IDbox()->text(), c.id);
        EXPECT_EQ(mapper.calls, c.calls) << c.id;
    }
}

TEST_F(DoorPaneFixture, LoadingALineFillsTheFieldsAndPlacingItAtOnceWritesTheSameBytes) {
    const auto before = image.Bytes();
    LoadLine(QStringLiteral("F891"), Grid(1));
    EXPECT_EQ(Fields(), (QStringList{"F891", "0004", "0106", "0000"}));
    EXPECT_EQ(pane->LinePosition(), Grid(1) + 1);
    EXPECT_EQ(Checked(), 4);
    EXPECT_EQ(MarkAt("XYPreview1"), QPoint(0, 0));
    EXPECT_EQ(MarkAt("DirPreview1"), QPoint(Px(-0.25 * 255), Px(0.25 * 255)));

    PressPlaceDoor();
    EXPECT_EQ(image.Bytes(), before);
    EXPECT_EQ(List(1)->count(), 0);  // the visible list is left empty
    EXPECT_EQ(List(0)->count(), 1942);
    EXPECT_EQ(Fields(), (QStringList{"F891", "0004", "0106", "0000"}));
}

TEST_F(DoorPaneFixture, PointingEditsSideAndCellThenPlaceDoorWritesExactlyEightBytes) {
    auto expected = image.Bytes();
    LoadLine(QStringLiteral("F891"), Grid(1));

    QTest::mouseClick(Option(6), Qt::LeftButton);
    EXPECT_EQ(Door1(1)->text(), "0006");
    EXPECT_EQ(Checked(), 6);
    // Only a change of Room X/Y moves the marks.
    EXPECT_EQ(MarkAt("DirPreview1"), QPoint(Px(-0.25 * 255), Px(0.25 * 255)));

    QTest::mouseClick(Option(5), Qt::LeftButton);
    mapper.previewText[0] = QStringLiteral("X = 02F4");
    mapper.previewText[1] = QStringLiteral("Y = 0180");
    pane->OnPreviewDoubleClicked();
    EXPECT_EQ(Door1(3)->text(), "0201");
    EXPECT_EQ(MarkAt("XYPreview1"), QPoint(Px(2 * 255), Px(1 * 255)));
    EXPECT_EQ(MarkAt("DirPreview1"), QPoint(Px(510 + 0.75 * 255), Px(255 + 0.25 * 255)));
    EXPECT_EQ(Mark("XYPreview1")->size(), QSize(Px(255), Px(255)));

    PressPlaceDoor();
    EXPECT_EQ(Door1(2)->text(), "2E16");
    const std::uint8_t written[] = {0xF8, 0x91, 0x00, 0x05, 0x2E, 0x16, 0x02, 0x01};
    std::copy(std::begin(written), std::end(written), expected.begin() + Grid(1));
    EXPECT_EQ(image.Bytes(), expected);
}

TEST_F(DoorPaneFixture, NewRoomIdGoesIntoTheLineLastDoubleClicked) {
    auto expected = image.Bytes();
    const qsizetype linesOfF891 = List(0)->findItems(QStringLiteral("F891"), Qt::MatchStartsWith).size();
    LoadLine(QStringLiteral("F891"), Grid(1));
    DoubleClickRoom(QStringLiteral("B5E0"));
    EXPECT_LT(MarkAt("XYPreview1").x(), 0);
    EXPECT_EQ(MarkAt("DirPreview1").x(), MarkAt("XYPreview1").x());
    PressPlaceDoor();
    expected[static_cast<std::size_t>(Grid(1))] = 0xB5;
    expected[static_cast<std::size_t>(Grid(1) + 1)] = 0xE0;
    EXPECT_EQ(image.Bytes(), expected);

    // The rescan shows the new line in the hidden list at its own place,
    // with every other line as it was; the new room lists it.
    const QString placed = QStringLiteral("B5E0000401060000");
    int row = -1;
    for (int r = 0; r < List(0)->count(); ++r)
        if (List(0)->item(r)->data(Qt::UserRole).toInt() == Grid(1) + 1) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(List(0)->item(row)->text(), placed);
    EXPECT_EQ(List(0)->count(), 1942);
    EXPECT_EQ(List(0)->findItems(QStringLiteral("F891"), Qt::MatchStartsWith).size(), linesOfF891 - 1);
    DoubleClickRoom(QStringLiteral("B5E0"));
    EXPECT_TRUE(List(1)->findItems(placed, Qt::MatchExactly).size() == 1);
}

TEST_F(DoorPaneFixture, DirectionsWithoutFigureRowKeepTheirBytes) {
    const auto before = image.Bytes();
    // Direction 8 selects no side: the side mark sits on the square's corner.
    LoadLine(QStringLiteral("45DF"), Grid(2));
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(MarkAt("DirPreview1"), MarkAt("XYPreview1"));
    EXPECT_EQ(MarkAt("XYPreview1"), QPoint(Px(3 * 255), Px(2 * 255)));
    PressPlaceDoor();
    EXPECT_EQ(Door1(2)->text(), "5A6B");
    EXPECT_EQ(image.Bytes(), before);

    // Direction 1 selects the right side by program; that runs no click, so
    // the loaded direction stays as it was.
    LoadLine(QStringLiteral("F891"), Grid(5));
    EXPECT_EQ(Checked(), 5);
    EXPECT_EQ(Door1(1)->text(), "4001");
    PressPlaceDoor();
    EXPECT_EQ(image.Bytes(), before);
}

TEST_F(DoorPaneFixture, PlaceDoorRefusesWithoutALineOrWithAShortRoomId) {
    expectedMessages = 2;
    const auto before = image.Bytes();
    DoubleClickRoom(QStringLiteral("F891"));
    PressPlaceDoor();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_EQ(catcher.titles[0], "KELT");
    EXPECT_TRUE(catcher.texts[0].contains("Double-click a door line first"));

    DoubleClickLine(RowOf(static_cast<int>(Grid(1) + 1)));
    Door1(0)->setFocus();
    QTest::keyClick(Door1(0), Qt::Key_End);
    QTest::keyClick(Door1(0), Qt::Key_Backspace);
    EXPECT_EQ(Door1(0)->text(), "F89");
    PressPlaceDoor();
    ASSERT_EQ(catcher.texts.size(), 2);
    EXPECT_TRUE(catcher.texts[1].contains("Room ID must have four hex digits"));
    EXPECT_EQ(image.Bytes(), before);
}

TEST_F(DoorPaneFixture, ImageFailuresAreReportedAndChangeNothing) {
    expectedMessages = 2;
    LoadLine(QStringLiteral("F891"), Grid(1));
    DoubleClickRoom(QStringLiteral("F891"));
    const int shown = List(1)->count();

    // The image now ends inside the door table: no write past its end, no
    // rescan that throws away the lists.
    auto shortImage = image.Bytes();
    shortImage.resize(static_cast<std::size_t>(Grid(1) + 4));
    image.Write(shortImage);
    PressPlaceDoor();
    EXPECT_EQ(catcher.titles, QStringList{"KELT"});
    EXPECT_EQ(image.Bytes(), shortImage);
    EXPECT_FALSE(pane->ReadDoorList());
    EXPECT_EQ(catcher.texts.size(), 2);
    EXPECT_EQ(List(0)->count(), 1942);
    EXPECT_EQ(List(1)->count(), shown);
    EXPECT_EQ(Fields(), (QStringList{"F891", "0004", "0106", "0000"}));
}

TEST_F(DoorPaneFixture, PaneLooksAsLaidOut) {
    EXPECT_EQ(pane->geometry(), TwRect(0, 0, 3855, 6735));
    const struct {
        int index;
        const char *label, *tip;
    } labels[] = {{0, "Room ID", "Double click rooms on the map"},
                  {1, "Appear at:", "The circles are below"},
                  {3, "Room X/Y", "Double Click the preview map"}};
    for (const auto& l : labels) {
        auto* label = Find<QLabel>(QStringLiteral("Label2_%1").arg(l.index));
        EXPECT_EQ(label->text(), l.label);
        EXPECT_EQ(label->toolTip(), l.tip);
    }
    EXPECT_FALSE(Door1(2)->isVisible());
    EXPECT_TRUE(Door1(1)->isReadOnly());
    EXPECT_FALSE(Door1(0)->isReadOnly());
    EXPECT_EQ(Door1(0)->maxLength(), 4);
    // The installed stand-in first, the layout's Windows face behind it.
    EXPECT_EQ(Door1(0)->font().families(), QStringList({"Comic Neue", "Comic Sans MS"}));
    EXPECT_EQ(List(1)->font().families(), QStringList({"Liberation Mono", "Courier"}));
    EXPECT_TRUE(List(1)->font().bold());
    // The cross: top, left, right, bottom around one centre.
    EXPECT_LT(Option(6)->y(), Option(4)->y());
    EXPECT_LT(Option(4)->x(), Option(6)->x());
    EXPECT_GT(Option(5)->x(), Option(6)->x());
    EXPECT_GT(Option(7)->y(), Option(5)->y());
    auto* place = Find<QPushButton>(QStringLiteral("Command2"));
    EXPECT_EQ(place->text(), "Place Door");
    EXPECT_EQ(place->width(), pane->width());
    EXPECT_EQ(MarkAt("XYPreview1").x(), Px(-1000));
    EXPECT_EQ(MarkAt("DirPreview1"), QPoint(Px(-1000), Px(120)));

    QSignalSpy flips(pane, &DoorPane::paneDoubleClicked);
    QTest::mouseDClick(pane, Qt::LeftButton, {}, TwRect(2000, 5400, 10, 10).topLeft());
    EXPECT_EQ(flips.count(), 1);
}

}  // namespace
}  // namespace kelt

// Presses on the area maps: which room is chosen, its highlight, preview,
// identifier and rows.
#include <gtest/gtest.h>

#include "MapperWindowSupport.hpp"
#include "mapper/EnemyPane.hpp"
#include "mapper/PreviewGrid.hpp"

namespace kelt {
namespace {

using test::BoxColour;
using test::MapperFixture;

// Fill colours compared against RoomFill and box backgrounds: kHighlight marks the selected room,
// kBase is what a room returns to once deselected, and kRed marks rows from the end marker on and
// the enemy outlines on the preview.
const QColor kHighlight = Rgb(250, 150, 150);
const QColor kBase = Rgb(150, 150, 250);
const QColor kRed = Rgb(255, 0, 0);

// Scans rooms 0 through kLastRoomIndex[area] inclusive and returns the one room whose fill is
// kHighlight, or -1 if none is; a second highlighted room records a failure, and the later index
// is returned.
int HighlightedRoom(const MapperFixture& w, int area) {
    int found = -1;
    for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(area)]; ++r)
        if (w.form->RoomFill(area, r) == kHighlight) {
            EXPECT_EQ(found, -1) << "two rooms highlighted";
            found = r;
        }
    return found;
}

// On an image without room headers, where every room uses its Tag.
TEST(RoomSelection, PressesPickTheNarrowerOrLowerRoom) {
    MapperFixture w(false, false);
    // Each case presses one map point with one button; room is the index expected to be
    // highlighted and id the text expected in the identifier box.
    const struct {
        int area;
        double x, y;
        Qt::MouseButton button;
        int room;
        const char* id;
    } cases[] = {
        {Brinstar, 2300, 1400, Qt::LeftButton, 43, "5BA1"}, {Maridia, 1110, 1575, Qt::LeftButton, 1, "B9D0"},
        {Maridia, 2790, 1090, Qt::LeftButton, 31, "6ED8"},  {Crateria, 2055, 2355, Qt::LeftButton, 0, "5C97"},
        {Crateria, 2010, 2400, Qt::LeftButton, 1, "BA96"},  // on room 0's left edge
        {Crateria, 2055, 2355, Qt::RightButton, 0, "5C97"}, {Crateria, 2055, 2355, Qt::MiddleButton, 0, "5C97"},
        {CeresLab, 2055, 1005, Qt::LeftButton, 0, "B5E0"},  // hidden, still selectable
    };
    for (const auto& c : cases) {
        // The area is shown before the press so that the press lands on that area's map.
        w.form->ShowArea(c.area);
        w.PressMap(c.area, c.x, c.y, c.button);
        EXPECT_EQ(HighlightedRoom(w, c.area), c.room) << c.x << "," << c.y;
        EXPECT_EQ(w.IdBox(), QLatin1String(c.id));
        // With no headers the offset must be the room's own table entry; for example, Crateria at
        // (2010, 2400) must give room 1's entry, not room 0's.
        EXPECT_EQ(w.m.CurrentPopulationOffset,
                  RoomShapeTable(c.area)[static_cast<std::size_t>(c.room)].populationOffset);
    }
    // The last case, CeresLab room 0, is the one that sets this value.
    EXPECT_EQ(w.m.CurrentPopulationOffset, 0x108629);  // the Ceres Lab rooms' list
}

TEST(RoomSelection, EveryRoomCanBeSelectedAndPreviewed) {
    MapperFixture w;
    for (int a = 0; a < kAreaCount; ++a) {
        // Clicking the WhichMap radio button switches areas the way a user would, not through
        // ShowArea.
        QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_%1").arg(a)), Qt::LeftButton);
        for (int r = 0; r <= kLastRoomIndex[static_cast<std::size_t>(a)]; ++r) {
            w.PressRoom(a, r);
            // ASSERT stops at the first wrong room, because the identifier and preview checks that
            // follow would only repeat the failure.
            ASSERT_EQ(HighlightedRoom(w, a), r) << "area " << a;
            EXPECT_EQ(w.IdBox().toStdString(), w.m.roomIds.Lookup(a, r));
            const RoomShape& s = RoomShapeTable(a)[static_cast<std::size_t>(r)];
            const QSize preview = w.form->PreviewGrid()->size();
            // The preview is the room's size scaled by 2.1 and then passed through Px; for
            // example, a width of 100 gives Px(210).
            EXPECT_EQ(preview, QSize(Px(s.width * 2.1f), Px(s.height * 2.1f))) << "area " << a << " room " << r;
        }
    }
}

TEST(RoomSelection, PreviewShowsTheRoomsPartOfTheMap) {
    MapperFixture w;
    w.PressRoom(Norfair, 11);
    auto* preview = w.Find<PreviewGrid>(QStringLiteral("PreviewGrid1"));
    // For Norfair room 11 the size and position are fixed values in Px units.
    EXPECT_EQ(preview->size(), QSize(Px(3066), Px(504)));
    EXPECT_EQ(preview->pos(), QPoint(Px(6285), Px(3720)));
    const QImage shown = preview->Drawing().toImage();
    const QImage& map = w.Map(Norfair)->Picture();
    const RoomShape& s = RoomShapeTable(Norfair)[11];
    // Points of the room, away from the enemy boxes at the top left.
    for (const QPointF f : {QPointF(0.9, 0.9), QPointF(0.5, 0.8), QPointF(0.75, 0.6)}) {
        // The source point lies inside the room on the area map at the same fraction; for example,
        // (0.5, 0.8) is the room's middle column, four fifths of the way down.
        const QPoint source(Px(s.left + f.x() * s.width), Px(s.top + f.y() * s.height));
        const QPoint target(static_cast<int>(f.x() * shown.width()), static_cast<int>(f.y() * shown.height()));
        bool near = false;
        // Any pixel in the 5 by 5 square around the target may match, which allows for rounding in
        // the scaling.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                near = near || shown.pixelColor(target + QPoint(dx, dy)) == map.pixelColor(source);
        EXPECT_TRUE(near) << f.x() << "," << f.y();
    }
}

TEST(RoomSelection, RowsShowTheListAndTheEndMarkerTurnsRowsRed) {
    MapperFixture w;
    const std::int32_t p = 0x108629;
    // Crateria room 0's list: two live enemies, then the end marker.
    w.image.Poke(p - 2, {0x7F, 0xCE, 0x30, 0x01, 0x80, 0x00, 0, 0, 0, 0x21, 0, 0, 0x02, 0x00});
    w.image.Poke(p + 14, {0x3F, 0xD0, 0x00, 0x02, 0x40, 0x00, 0, 0, 0, 0x05, 0, 0, 0x00, 0x01});
    // FFFF in row 2's species slot is the end marker, so rows 2 through 19 must be red.
    w.image.Poke(p + 30, {0xFF, 0xFF});
    w.PressMap(Crateria, 2055, 2355);
    EXPECT_EQ(w.m.CurrentPopulationOffset, p);
    const QStringList row0 = {w.Box("TextX", 0)->text(), w.Box("TextY", 0)->text(), w.Box("TextSpecies", 0)->text(),
                              w.Box("TextSpeed", 0)->text(), w.Box("TextPropX", 0)->text()};
    // Words are shown little-endian as four hex digits, so bytes 7F CE read as CE7F; PropX is one
    // byte, shown as two digits.
    EXPECT_EQ(row0, QStringList({"0130", "0080", "CE7F", "0002", "21"}));
    EXPECT_EQ(w.Box("TextX", 1)->text(), "0200");
    EXPECT_EQ(w.Box("TextSpeed", 1)->text(), "0100");
    EXPECT_EQ(w.Box("TextSpecies", 2)->text(), "FFFF");
    for (int row : {0, 1}) {
        EXPECT_EQ(BoxColour(w.Box("TextX", row)), Qt::white);
        EXPECT_EQ(BoxColour(w.Box("TextY", row)), Qt::white);
        EXPECT_EQ(BoxColour(w.Box("TextSpecies", row)), Rgb(255, 255, 150));
        EXPECT_EQ(BoxColour(w.Box("TextSpeed", row)), Rgb(150, 150, 255));
        EXPECT_EQ(BoxColour(w.Box("TextPropX", row)), Rgb(150, 255, 150));
    }
    for (int row : {2, 10, 19})
        for (const char* col : {"TextX", "TextY", "TextSpecies", "TextSpeed", "TextPropX"})
            EXPECT_EQ(BoxColour(w.Box(col, row)), kRed) << col << row;

    // The two live enemies are outlined in red on the preview, at their X/Y twips.
    const QImage shown = w.Find<PreviewGrid>(QStringLiteral("PreviewGrid1"))->Drawing().toImage();
    // The X and Y values 0x130/0x80 and 0x200/0x40 go through the same Px conversion as twips.
    EXPECT_EQ(shown.pixelColor(Px(0x130), Px(0x80)), kRed);
    EXPECT_EQ(shown.pixelColor(Px(0x200), Px(0x40)), kRed);
}

TEST(RoomSelection, PressOnNoRoomClearsRowsButKeepsThePreview) {
    MapperFixture w;
    w.PressRoom(Brinstar, 3);
    const QSize preview = w.form->PreviewGrid()->size();
    w.PressMap(Brinstar, 100, 100);
    EXPECT_EQ(w.m.CurrentPopulationOffset, 0);
    // A press outside every room clears the selection: the offset becomes 0, no room is
    // highlighted, and room 3's fill goes back to kBase.
    EXPECT_EQ(HighlightedRoom(w, Brinstar), -1);
    EXPECT_EQ(w.form->RoomFill(Brinstar, 3), kBase);
    for (int row : {0, 19})
        for (const char* col : {"TextX", "TextY", "TextSpecies", "TextSpeed", "TextPropX"}) {
            EXPECT_TRUE(w.Box(col, row)->text().isEmpty());
            EXPECT_EQ(BoxColour(w.Box(col, row)), kRed);
        }
    EXPECT_EQ(w.form->PreviewGrid()->size(), preview);
    // The identifier box still holds a fixed text after the empty press.
    EXPECT_EQ(w.IdBox(), "9F9E");
}

TEST(RoomSelection, PreviewReadOutFollowsPressAndLeftDrag) {
    MapperFixture w;
    w.PressRoom(Crateria, 20);
    QWidget* preview = w.form->PreviewGrid();
    QTest::mousePress(preview, Qt::RightButton, {}, QPoint(20, 3));
    // The read-out counts 15 twips per pixel: 20 px is 300 = 0x12C, and 3 px is 45 = 0x2D.
    EXPECT_EQ(w.form->PreviewText(0), "X = 012C");  // 20 px = 300 twips
    EXPECT_EQ(w.form->PreviewText(1), "Y = 002D");
    QTest::mouseRelease(preview, Qt::RightButton, {}, QPoint(20, 3));

    const auto move = [&](QPoint at, Qt::MouseButtons held) {
        // The move event is built by hand so the held buttons can be set; the button that changed
        // is NoButton, as for any move.
        QMouseEvent e(QEvent::MouseMove, at, preview->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(preview, &e);
    };
    move(QPoint(5, 5), Qt::NoButton);
    move(QPoint(6, 6), Qt::RightButton);
    move(QPoint(7, 7), Qt::LeftButton | Qt::RightButton);
    // Moves with no button, with the right button, or with left and right together leave the
    // read-out at 012C.
    EXPECT_EQ(w.form->PreviewText(0), "X = 012C");
    move(QPoint(-1, 2), Qt::LeftButton);  // dragged out past the left edge
    // Only a move with the left button alone updates it; -1 px is -15 twips, shown as the 16-bit
    // word FFF1, and 2 px is 30 = 0x1E.
    EXPECT_EQ(w.form->PreviewText(0), "X = FFF1");
    EXPECT_EQ(w.form->PreviewText(1), "Y = 001E");
}

}  // namespace
}  // namespace kelt

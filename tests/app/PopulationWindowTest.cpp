// "Place Enemies": typed rows reach the image; nothing else is ever written.
#include <gtest/gtest.h>

#include <QFile>

#include "MapperWindowSupport.hpp"

namespace kelt {
namespace {

using test::BoxColour;
using test::MapperFixture;
using test::MessageCatcher;

constexpr std::int32_t kP = 0x108629;  // Crateria room 0

TEST(PopulationWindow, PlacingUntouchedRowsChangesNoByte) {
    MapperFixture w;
    const auto before = w.image.Bytes();
    for (int area : {Crateria, Norfair, Maridia}) {
        w.form->ShowArea(area);
        for (int room : {0, 5, 11}) {
            w.PressRoom(area, room);
            w.PlaceEnemies();
        }
    }
    EXPECT_TRUE(w.image.Bytes() == before);
}

TEST(PopulationWindow, TypedRowsAreWrittenAndAWrittenMarkerEndsTheList) {
    MapperFixture w;
    auto bytes = w.image.Bytes();
    for (int j = 0; j < 20; ++j) {  // no marker in reach
        bytes[kP - 2 + 16 * j] = 0x7F;
        bytes[kP - 1 + 16 * j] = 0xCE;
    }
    w.image.Write(bytes);
    w.PressMap(Crateria, 2055, 2355);
    EXPECT_EQ(BoxColour(w.Box("TextX", 12)), Qt::white);

    w.Retype(w.Box("TextX", 0), "7");
    w.Retype(w.Box("TextY", 0), "");
    w.Retype(w.Box("TextPropX", 0), "a");
    w.Retype(w.Box("TextSpeed", 1), "1b2");
    w.Retype(w.Box("TextSpecies", 5), "ffff");
    EXPECT_EQ(w.Box("TextSpecies", 5)->text(), "FFFF");
    auto expected = w.image.Bytes();
    const auto put = [&](std::int64_t at, std::vector<std::uint8_t> v) {
        std::copy(v.begin(), v.end(), expected.begin() + at);
    };
    put(kP, {0x07, 0x00});
    put(kP + 2, {0x00, 0x00});
    put(kP + 7, {0x0A});
    put(kP + 16 + 10, {0xB2, 0x01});
    put(kP + 78, {0xFF, 0xFF});
    w.PlaceEnemies();
    EXPECT_TRUE(w.image.Bytes() == expected);

    w.PressMap(Crateria, 100, 100);
    w.PressMap(Crateria, 2055, 2355);
    EXPECT_EQ(w.Box("TextX", 0)->text(), "0007");
    EXPECT_EQ(BoxColour(w.Box("TextX", 4)), Qt::white);
    for (int row : {5, 12, 19}) EXPECT_EQ(BoxColour(w.Box("TextSpecies", row)), Rgb(255, 0, 0)) << row;
}

// The rows emptied by an area switch, or never filled, belong to no room:
// a value typed into them must not land on the room selected before.
TEST(PopulationWindow, RowsThatHoldNoRoomsListWriteNothing) {
    MapperFixture w;
    const auto before = w.image.Bytes();
    const auto typeAndPlace = [&] {
        w.Retype(w.Box("TextX", 0), "12");
        w.Retype(w.Box("TextSpecies", 0), "34");
        w.PlaceEnemies();
    };
    typeAndPlace();  // right after opening

    w.PressRoom(Crateria, 0);
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("WhichMap_1")), Qt::LeftButton);
    EXPECT_TRUE(w.Box("TextSpecies", 3)->text().isEmpty());
    EXPECT_EQ(BoxColour(w.Box("TextX", 0)), Qt::white);  // colours stay
    EXPECT_EQ(w.m.CurrentPopulationOffset, kP);          // so does the offset
    typeAndPlace();

    w.PressMap(Brinstar, 100, 100);  // no room
    typeAndPlace();

    w.PressRoom(Crateria, 0);
    w.Reopen();  // the offset survives the window, the rows do not
    EXPECT_EQ(w.m.CurrentPopulationOffset, kP);
    typeAndPlace();
    EXPECT_TRUE(w.image.Bytes() == before);

    // Selecting the room again ties the rows to it once more.
    w.PressRoom(Crateria, 0);
    typeAndPlace();
    EXPECT_EQ(w.image.At(kP, 2), (std::vector<std::uint8_t>{0x12, 0x00}));
}

TEST(PopulationWindow, FileErrorsAreShownAndLoseNothing) {
    MapperFixture w;
    w.PressRoom(Crateria, 0);
    w.Retype(w.Box("TextX", 0), "ABCD");
    const auto bytes = w.image.Bytes();
    {
        MessageCatcher boxes;
        QFile::remove(w.image.Path());
        w.PlaceEnemies();
        ASSERT_EQ(boxes.titles, QStringList({"KELT"}));
        EXPECT_TRUE(boxes.texts[0].contains("DEMO.SMC")) << boxes.texts[0].toStdString();
    }
    EXPECT_EQ(w.Box("TextX", 0)->text(), "ABCD");

    // A file too short for the selected list: the read fails, the rows keep
    // their texts but no longer belong to a room, and nothing is written.
    w.image.Write(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kP + 100));
    {
        MessageCatcher boxes;
        w.PressMap(Crateria, 2055, 2355);
        EXPECT_EQ(boxes.titles, QStringList({"KELT"}));
    }
    EXPECT_EQ(w.Box("TextX", 0)->text(), "ABCD");
    EXPECT_EQ(w.m.CurrentPopulationOffset, 0);
    w.PlaceEnemies();
    EXPECT_EQ(w.image.Bytes().size(), static_cast<std::size_t>(kP + 100));
    EXPECT_TRUE(w.image.Bytes() == std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kP + 100));
}

}  // namespace
}  // namespace kelt

// The image changes under the program between two user actions: every
// window's next action tells the user in a "KELT" box, writes nothing,
// never blocks, keeps what was typed, and works again once the file is back.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ImageFaults.hpp"
#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"

#include "core/image/HexText.hpp"
#include "core/introtext/IntroRegion.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "palette/PalettePage.hpp"

namespace kelt::test {
namespace {

// The file put back by another program is, to the program, a changed file:
// the next action may say so (or ask, where it writes text read earlier),
// and nothing else.
void ExpectOnlyChangeNotices(const MessageCatcher& c) {
    EXPECT_LE(c.texts.size(), 1) << c.texts.join("|").toStdString();
    for (const QString& t : c.texts) EXPECT_TRUE(t.contains("changed on disk")) << t.toStdString();
}

class ImageFaultsTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // What an action does to the image, which decides whether a fault stops it.
    struct Touches {
        bool writes;
        bool withinFirstMiB;  // every byte it names lies below 1 MiB
    };

    // Runs action with the fault in place and checks the outcome: refused
    // with a "KELT" box and the file left as it was; or, where the fault
    // does not stand in the way (reading a read-only file, a file cut to
    // 1 MiB that still holds every byte named), done without a box and
    // without growing the file. Then the file is put back.
    template <typename Action>
    void UnderFault(TempImage& image, Touches touches, Action&& action, int line = __builtin_LINE()) {
        SCOPED_TRACE(::testing::Message() << "action at line " << line);
        const Fault fault = GetParam().fault;
        FaultyImage faulty(image);
        if (!faulty.Apply(fault)) GTEST_SKIP() << "this machine cannot make that fault";
        const bool stopped = !((fault == Fault::ReadOnly && !touches.writes) ||
                               (fault == Fault::TruncatedTo1MiB && touches.withinFirstMiB));
        const std::string before = faulty.State();
        {
            MessageCatcher catcher;
            action();
            // Save Text's count box comes before any failure; only the
            // failure box names the file.
            const QString file = QString::fromStdString(std::filesystem::path(image.PathStd()).filename().string());
            const bool told = !catcher.texts.filter(file).isEmpty();
            if (stopped) {
                ASSERT_TRUE(told) << "the failure was silent: " << catcher.texts.join("|").toStdString();
                EXPECT_TRUE(catcher.titles.back() == QStringLiteral("KELT"));
            } else {
                // A file cut short is a change by another program: an action
                // that writes text read earlier asks first.
                for (const QString& t : catcher.texts.filter(file))
                    EXPECT_TRUE(t.contains("changed on disk")) << t.toStdString();
            }
        }
        if (stopped || !touches.writes) {
            EXPECT_EQ(faulty.State(), before) << "the file changed";
        }
        if (fault == Fault::TruncatedTo1MiB) {
            EXPECT_EQ(std::filesystem::file_size(image.PathStd()), 1u << 20) << "nothing is appended";
        }
        EXPECT_FALSE(std::filesystem::exists(image.PathStd() + ".OLD") && std::filesystem::exists(image.PathStd()))
            << "a renamed image must not be made again";
        faulty.Restore();
    }
};

TEST_P(ImageFaultsTest, GalleryClickKeepsTheTypedValueAndWritesItOnceTheFileIsBack) {
    MainWindowFixture w;
    MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234"));
    UnderFault(w.image, {true, false}, [&] { w.ClickSpecies(1); });
    EXPECT_EQ(w.Prop(0)->text(), QStringLiteral("1234"));
    EXPECT_EQ(w.m.CurrentSpecies, 0);

    MessageCatcher quiet;
    w.ClickSpecies(1);
    ExpectOnlyChangeNotices(quiet);
    EXPECT_EQ(w.image.At(SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0xD2, 0x04}));
    EXPECT_EQ(w.m.CurrentSpecies, 1);
}

TEST_P(ImageFaultsTest, SetColorWritesNothingAndWorksAgain) {
    MainWindowFixture w;
    auto* page = w.Find<PalettePage>(QStringLiteral("Frame1_8"));
    w.GoToPage(8);
    auto* red = page->findChild<QScrollBar*>(QStringLiteral("Scroll_0"));
    QTest::keyClick(red, Qt::Key_End);  // red 31
    auto* set = page->findChild<QPushButton*>(QStringLiteral("Command3"));
    UnderFault(w.image, {true, true}, [&] { QTest::mouseClick(set, Qt::LeftButton); });
    EXPECT_EQ(red->value(), 31);

    MessageCatcher quiet;
    QTest::mouseClick(set, Qt::LeftButton);
    EXPECT_TRUE(quiet.texts.isEmpty());
    EXPECT_EQ(w.image.At(0xD9602, 1)[0] & 0x1F, 31) << "Samus colour 1 has red 31";
}

TEST_P(ImageFaultsTest, SaveTextKeepsTheTypedTextAndWritesItOnceTheFileIsBack) {
    MainWindowFixture w;
    w.GoToPage(7);
    auto* text1 = w.Find<QPlainTextEdit>(QStringLiteral("Text1"));
    QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);  // Get Text
    text1->moveCursor(QTextCursor::Start);
    text1->moveCursor(QTextCursor::Down);  // the demo text begins with a line break
    QTest::keyClick(text1, Qt::Key_Delete);
    QTest::keyClicks(text1, QStringLiteral("Q"));
    const QString typed = text1->toPlainText();
    auto* save = w.Find<QPushButton>(QStringLiteral("Command1"));
    UnderFault(w.image, {true, true}, [&] { QTest::mouseClick(save, Qt::LeftButton); });
    EXPECT_EQ(text1->toPlainText().remove('\n'), typed.toUpper().remove('\n'));

    // The file put back holds the bytes the text came from: nothing to ask;
    // but a file cut to 1 MiB still took the save, and the copy put back
    // is from before it: those bytes changed, and the user is asked.
    const bool asks = GetParam().fault == Fault::TruncatedTo1MiB;
    MessageCatcher count(QMessageBox::Yes);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(count.texts.size(), asks ? 2 : 1) << count.texts.join("|").toStdString();
    if (asks) {
        EXPECT_TRUE(count.texts[1].contains("changed on disk\nAnother program changed"));
    }
    EXPECT_EQ(w.image.At(kIntroTextOffset + 1, 2), (std::vector<std::uint8_t>{0xE5, 0xD6})) << "Q in record 0";
}

TEST_P(ImageFaultsTest, RoomPressAndPlaceEnemiesTellAndKeepTheRows) {
    MapperFixture w;
    w.PressRoom(Crateria, 18);
    QLineEdit* x0 = w.Box("TextX", 0);
    w.Retype(x0, QStringLiteral("0123"));
    ASSERT_EQ(w.m.CurrentPopulationOffset, RoomShapeTable(Crateria)[18].populationOffset);
    ASSERT_EQ(x0->text(), QStringLiteral("0123"));
    UnderFault(w.image, {true, false}, [&] { w.PlaceEnemies(); });
    EXPECT_EQ(x0->text(), QStringLiteral("0123"));

    {
        MessageCatcher quiet;
        w.PlaceEnemies();
        ExpectOnlyChangeNotices(quiet);
    }
    const std::int64_t p = RoomShapeTable(Crateria)[18].populationOffset;
    EXPECT_EQ(w.image.At(p, 2), (std::vector<std::uint8_t>{0x23, 0x01}));

    UnderFault(w.image, {false, false}, [&] { w.PressRoom(Crateria, 0); });
    w.PressRoom(Crateria, 0);
    EXPECT_EQ(w.m.CurrentPopulationOffset, RoomShapeTable(Crateria)[0].populationOffset);
}

TEST_P(ImageFaultsTest, PlaceDoorWritesNothingAndWorksAgain) {
    MapperFixture w;
    auto* list = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
    const QPoint landing = MapperFixture::PixelSelecting(Crateria, 18);
    QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
    QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
    ASSERT_GT(list->count(), 0);
    const QPoint line = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
    const std::int64_t at = list->item(0)->data(Qt::UserRole).toLongLong() - 1;
    QTest::mouseClick(w.Find<QRadioButton>(QStringLiteral("DoorOption1_6")), Qt::LeftButton);
    auto* place = w.Find<QPushButton>(QStringLiteral("Command2"));
    UnderFault(w.image, {true, true}, [&] { QTest::mouseClick(place, Qt::LeftButton); });
    EXPECT_EQ(w.Find<QLineEdit>(QStringLiteral("Door1_1"))->text().right(2), QStringLiteral("06"));

    // The file put back holds the line as it was read: nothing to ask (but
    // after a file cut to 1 MiB, which took the write, as Save Text above).
    const bool asks = GetParam().fault == Fault::TruncatedTo1MiB;
    MessageCatcher catcher(QMessageBox::Yes);
    QTest::mouseClick(place, Qt::LeftButton);
    ASSERT_EQ(catcher.texts.size(), asks ? 1 : 0) << catcher.texts.join("|").toStdString();
    if (asks) {
        EXPECT_TRUE(catcher.texts[0].contains("changed on disk\nAnother program changed"));
    }
    EXPECT_EQ(w.image.At(at + 3, 1)[0], 0x06);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, ImageFaultsTest, ::testing::ValuesIn(kFaults), FaultName);

// Another program changes the image between two actions: the next read
// shows its bytes, and the next write changes only the bytes it names.
TEST(ImageSharedWithOthers, NextReadSeesOutsideChangesAndWritesTouchOnlyTheirBytes) {
    MainWindowFixture w;
    const std::int64_t o1 = SpeciesOffset(1);
    w.image.Poke(o1, {0x39, 0x30});              // species 1's hit points: 12345
    w.image.Poke(SpeciesOffset(0) + 8, {0xAB});  // the byte after species 0's record
    w.image.Poke(0xB4D0, {0xCD});                // a byte between two settings
    MessageCatcher quiet;
    w.ClickSpecies(1);
    EXPECT_EQ(w.Prop(0)->text(), QStringLiteral("12345"));
    EXPECT_EQ(w.image.At(SpeciesOffset(0) + 8, 1)[0], 0xAB);
    EXPECT_EQ(w.image.At(0xB4D0, 1)[0], 0xCD);
}

}  // namespace
}  // namespace kelt::test

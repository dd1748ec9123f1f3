#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "core/palette/SuitLoadingCopies.hpp"
#include "core/palette/MarkerColourTable.hpp"
#include "palette/MarkerFigure.hpp"
#include "palette/PalettePage.hpp"
#include "shell/Module1.hpp"

namespace kelt {
namespace {

using test::MessageCatcher;
using test::TempImage;

class PalettePageTest : public ::testing::Test {
protected:
    PalettePageTest() {
        InitialiseModule(m);
        m.Image = ImageFile(img.PathStd());
        m.ImagePathStem = m.Image.Path().substr(0, m.Image.Path().size() - 4);
    }
    void Open() {
        page = std::make_unique<PalettePage>(m, nullptr);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QScrollBar* Bar(int n) const { return page->findChild<QScrollBar*>(QStringLiteral("Scroll_%1").arg(n)); }
    QString Caption(int n) const { return page->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(n))->text(); }
    MarkerFigure* Figure() const { return page->findChild<MarkerFigure*>(QStringLiteral("PalettePreview")); }
    // A place of the figure drawn in the marker colour of an index (never
    // 0,0: Qt Test reads that place as "the middle of the widget").
    QPoint PixelOf(int index) const {
        const QImage& pic = Figure()->Picture();
        for (int y = 1; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const QColor c = pic.pixelColor(x, y);
                if (MarkerIndexOf(c.red(), c.green(), c.blue()) == index && (index != 0 || c == Qt::black))
                    return {x, y};
            }
        ADD_FAILURE() << "no pixel of index " << index;
        return {};
    }
    std::vector<int> Bars() const { return {Bar(0)->value(), Bar(1)->value(), Bar(2)->value()}; }
    // The nine places of colour i of a suit, and the four further copies of
    // the loading effect, which agree with the copy in the demo.
    static std::vector<std::int64_t> Places(std::int64_t colour, std::int64_t palettes, std::int64_t copy, int i) {
        std::vector<std::int64_t> at{colour + 2 * i};
        for (int k = 0; k < 7; ++k) at.push_back(palettes + 32 * k + 2 * i);
        at.push_back(copy + 2 * i);
        const auto further = SuitFurtherCopies(static_cast<std::int32_t>(copy));
        for (const std::int32_t f : *further) at.push_back(f + 2 * i);
        return at;
    }
    void ExpectOnlyPlacesChanged(const std::vector<std::uint8_t>& before, const std::vector<std::int64_t>& places,
                                 std::uint8_t lo, std::uint8_t hi) const {
        auto expected = before;
        for (const std::int64_t at : places) {
            expected[static_cast<std::size_t>(at)] = lo;
            expected[static_cast<std::size_t>(at) + 1] = hi;
        }
        EXPECT_EQ(img.Bytes(), expected);
    }

    TempImage img;
    Module1 m;
    std::unique_ptr<PalettePage> page;
};

TEST_F(PalettePageTest, LoadChoiceReadsTheColourOntoBarsAndPage) {
    img.Poke(0xD9602, {0x21, 0x84});  // Samus colour 1, bit 15 set
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("1"));
    EXPECT_EQ(Bars(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Caption(0), "1");
    EXPECT_EQ(Caption(2), "1");
    EXPECT_EQ(page->PageColour(), 0x080808u);
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(8, 8, 8));
    EXPECT_EQ(page->Suit().SuitColourAddress, 0xD9602);

    // Setting the same texts again changes nothing and asks nothing.
    MessageCatcher catcher;
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("1"));
    EXPECT_EQ(Bars(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(catcher.texts.isEmpty());

    // "Set Color" writes it back without bit 15, at all nine places.
    const auto before = img.Bytes();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    ExpectOnlyPlacesChanged(before, Places(0xD9600, 0xD9A20, 0x6DEA4, 1), 0x21, 0x04);
}

TEST_F(PalettePageTest, BarsMovedByTheUserAreWrittenWithTheCopies) {
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Gravity"));
    page->Combo2()->setCurrentText(QStringLiteral("0"));
    const auto before = img.Bytes();
    for (int n = 0; n < 3; ++n) QTest::keyClick(Bar(n), Qt::Key_End);
    EXPECT_EQ(Bars(), (std::vector<int>{31, 31, 31}));
    EXPECT_EQ(Caption(1), "31");
    EXPECT_EQ(page->PageColour(), 0xF8F8F8u);
    EXPECT_EQ(img.Bytes(), before);  // moving bars writes nothing

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    ExpectOnlyPlacesChanged(before, Places(0xD9A00, 0xD9C20, 0x6E170, 0), 0xFF, 0x7F);

    // A large step in the track: green 31 -> 26, then "Set Color" at Samus 15.
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("15"));
    for (int n = 0; n < 3; ++n) QTest::keyClick(Bar(n), Qt::Key_End);
    QTest::mouseClick(Bar(1), Qt::LeftButton, {}, QPoint(Bar(1)->width() / 3, Bar(1)->height() / 2));
    EXPECT_EQ(Bar(1)->value(), 26);
    EXPECT_EQ(Caption(1), "26");
    const auto before2 = img.Bytes();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    const int word = 31 * 1024 + 26 * 32 + 31;  // 0x7F5F
    ExpectOnlyPlacesChanged(before2, Places(0xD9600, 0xD9A20, 0x6DEA4, 15), word & 0xFF, word >> 8);
}

// A further copy that a hack changed keeps its colours; the user is told
// how many of the five copies took the colour.
TEST_F(PalettePageTest, SetColorTellsHowManyLoadingCopiesItWrote) {
    const auto further = *SuitFurtherCopies(0x6E00A);  // Varia
    img.Poke(further[1] + 6, {0x00, 0x7C});            // its colour 3: pure blue
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Varia"));
    page->Combo2()->setCurrentText(QStringLiteral("5"));
    const auto before = img.Bytes();
    auto* set = page->findChild<QPushButton*>(QStringLiteral("Command3"));
    MessageCatcher catcher;
    QTest::mouseClick(set, Qt::LeftButton);
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].contains("4 of the 5")) << catcher.texts[0].toStdString();
    EXPECT_EQ(page->LoadingCopiesWritten(), 4);
    EXPECT_TRUE(set->toolTip().contains("4 of the 5"));
    auto places = Places(0xD9720, 0xD9B20, 0x6E00A, 5);
    places.erase(std::find(places.begin(), places.end(), further[1] + 10));
    const auto word = before[static_cast<std::size_t>(0xD9720 + 10)] | before[static_cast<std::size_t>(0xD9720 + 11)]
                                                                           << 8;
    ExpectOnlyPlacesChanged(before, places, static_cast<std::uint8_t>(word & 0xFF),
                            static_cast<std::uint8_t>((word >> 8) & 0x7F));

    // Where all five agree, the count is told without a message.
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    QTest::mouseClick(set, Qt::LeftButton);
    EXPECT_EQ(catcher.texts.size(), 1);
    EXPECT_EQ(page->LoadingCopiesWritten(), 5);
    EXPECT_TRUE(set->toolTip().contains("5 of the 5"));
}

TEST_F(PalettePageTest, OtherSuitKeepsTheIndexAndOtherIndexKeepsTheSuit) {
    img.Poke(0xD972A, {0x1F, 0x00});  // Varia 5: red 31
    img.Poke(0xD972E, {0x00, 0x7C});  // Varia 7: blue 31
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("5"));
    QTest::keyClick(page->Combo1(), Qt::Key_Down);  // the user picks "Varia"
    EXPECT_EQ(page->Combo1()->currentText(), "Varia");
    EXPECT_EQ(Bars(), (std::vector<int>{31, 0, 0}));
    EXPECT_EQ(page->PageColour(), 0x0000F8u);
    QTest::keyClick(page->Combo2(), Qt::Key_Down);
    QTest::keyClick(page->Combo2(), Qt::Key_Down);
    EXPECT_EQ(page->Combo2()->currentText(), "7");
    EXPECT_EQ(Bars(), (std::vector<int>{0, 0, 31}));
    EXPECT_EQ(page->Suit().SuitColourAddress, 0xD972E);
}

TEST_F(PalettePageTest, MarkerFigureShowsAllIndexesInExactColours) {
    const QImage pic = DrawMarkerFigure();
    EXPECT_EQ(pic.size(), QSize(92, 188));
    QSet<int> seen;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const QColor c = pic.pixelColor(x, y);
            const int i = MarkerIndexOf(c.red(), c.green(), c.blue());
            ASSERT_TRUE(i > 0 || c == Qt::black) << x << "," << y;  // no blended colours
            seen.insert(i);
        }
    EXPECT_EQ(seen.size(), 16);
    EXPECT_EQ(pic.pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(PalettePageTest, PointingAndClickingTheFigureChoosesTheIndex) {
    img.Poke(0xD961E, {0xE0, 0x03});  // Samus 15: green 31
    img.Poke(0xD9600, {0x00, 0x7C});  // Samus 0: blue 31
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("1"));
    MarkerFigure* fig = Figure();
    ASSERT_EQ(fig->size(), QSize(92, 188));
    for (int i = 0; i <= 15; ++i) {
        QTest::mouseMove(fig, PixelOf(i));
        EXPECT_EQ(fig->toolTip(), QString::number(i));
    }
    QTest::mouseClick(fig, Qt::LeftButton, {}, PixelOf(15));
    EXPECT_EQ(page->Combo2()->currentText(), "15");
    EXPECT_EQ(Bars(), (std::vector<int>{0, 31, 0}));
    QTest::mouseClick(fig, Qt::LeftButton, {}, PixelOf(0));  // the black background
    EXPECT_EQ(page->Combo2()->currentText(), "0");
    EXPECT_EQ(Bars(), (std::vector<int>{0, 0, 31}));
    // Clicking the index already chosen reads it again, over bars moved since.
    QTest::keyClick(Bar(0), Qt::Key_End);
    QTest::mouseClick(fig, Qt::LeftButton, {}, PixelOf(0));
    EXPECT_EQ(Bars(), (std::vector<int>{0, 0, 31}));
}

// Choosing the entry already chosen reads the colour again, so bar moves are
// undone from either list as from the figure; another entry is read once.
TEST_F(PalettePageTest, ChoosingTheChosenEntryAgainReadsItAgain) {
    img.Poke(0xD9602, {0x21, 0x84});  // Samus colour 1: 1, 1, 1
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("1"));
    for (QComboBox* list : {page->Combo2(), page->Combo1()}) {
        QTest::keyClick(Bar(0), Qt::Key_End);
        QTest::keyClick(Bar(2), Qt::Key_PageUp);
        ASSERT_EQ(Bars(), (std::vector<int>{31, 1, 0}));
        // Open the list and take the entry it already shows, as a user does.
        QTest::keyClick(list, Qt::Key_F4);
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(Bars(), (std::vector<int>{1, 1, 1})) << list->objectName().toStdString();
        EXPECT_EQ(page->PageColour(), 0x080808u);
    }
    // Stepping to another entry reads that one, through its change alone.
    img.Poke(0xD9604, {0x1F, 0x00});  // Samus colour 2: red 31
    QSignalSpy again(page->Combo2(), SIGNAL(chosenAgain(int)));
    QTest::keyClick(page->Combo2(), Qt::Key_Down);
    EXPECT_EQ(page->Combo2()->currentText(), "2");
    EXPECT_EQ(Bars(), (std::vector<int>{31, 0, 0}));
    EXPECT_EQ(again.count(), 0);
}

TEST_F(PalettePageTest, ImageFailuresAreToldAndChangeNothing) {
    Open();
    page->Combo1()->setCurrentText(QStringLiteral("Samus"));
    page->Combo2()->setCurrentText(QStringLiteral("3"));
    const std::vector<int> shown = Bars();
    ASSERT_TRUE(QFile::remove(img.Path()));
    MessageCatcher catcher;
    page->Combo2()->setCurrentText(QStringLiteral("4"));
    ASSERT_EQ(catcher.titles.size(), 1);
    EXPECT_EQ(catcher.titles[0], "KELT");
    EXPECT_TRUE(catcher.texts[0].contains("DEMO.SMC"));
    // The list goes back to the colour still on the bars, which "Set Color" would write.
    EXPECT_EQ(page->Combo2()->currentText(), "3");
    EXPECT_EQ(Bars(), shown);
    EXPECT_EQ(page->Suit().SuitColourAddress, 0xD9606);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_EQ(catcher.titles.size(), 2);
    EXPECT_FALSE(QFile::exists(img.Path()));  // never created by a write
}

TEST_F(PalettePageTest, SetColorWithoutASuitWritesNothing) {
    Open();
    const auto before = img.Bytes();
    MessageCatcher catcher;
    page->Combo2()->setCurrentText(QStringLiteral("2"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_EQ(catcher.texts.size(), 1);
    EXPECT_EQ(img.Bytes(), before);
    // Choosing the suit afterwards keeps the index.
    page->Combo1()->setCurrentText(QStringLiteral("Varia"));
    EXPECT_EQ(page->Suit().SuitColourAddress, 0xD9724);
}

}  // namespace
}  // namespace kelt

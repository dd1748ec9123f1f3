// The two settings pages: what they show, the energy tooltips, and what
// "Set Properties" writes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>

#include "MainWindowFixture.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;
using Bytes = std::vector<std::uint8_t>;

// Box 4 shows the byte at 0x200E and box 3 the byte after it; box 6 shows 0x2021 and box 5 shows
// 0x2022.
void Timers(test::TempImage& img) {
    img.Poke(0x200E, {0x30, 0x02});
    img.Poke(0x2021, {0x00, 0x03});
}

TEST(SettingsPages, TimersShowAsHexAndAreWrittenAsHex) {
    MainWindowFixture w(Timers);
    EXPECT_EQ(w.Stats(3)->text(), "02");
    EXPECT_EQ(w.Stats(4)->text(), "30");
    EXPECT_EQ(w.Stats(5)->text(), "03");
    EXPECT_EQ(w.Stats(6)->text(), "00");
    w.GoToPage(9);
    // Typed values are read as hex text and written as single bytes: 75 becomes 59, which is
    // written as 0x59.
    MainWindowFixture::Type(w.Stats(3), "75");  // clamped to 59
    MainWindowFixture::Type(w.Stats(4), "5A");  // reads as 5: not clamped
    QTest::mouseClick(w.Find<QPushButton>("Command5_0"), Qt::LeftButton);
    // Box 4 goes to 0x200E and box 3 to 0x200F, so the two bytes come out as 5A then 59.
    EXPECT_EQ(w.image.At(0x200E, 2), (Bytes{0x5A, 0x59}));
    EXPECT_EQ(w.Stats(3)->text(), "59");
    EXPECT_EQ(w.Stats(4)->text(), "5A");
}

TEST(SettingsPages, SetPropertiesWritesEveryRowThroughItsClamp) {
    MainWindowFixture w;
    w.ClickSpecies(20);
    MainWindowFixture::Type(w.Prop(0), "555");
    w.GoToPage(9);
    // Page 9 holds boxes 0 to 6 and box 12; page 10 holds boxes 7 to 11.
    MainWindowFixture::Type(w.Stats(0), "1500");
    MainWindowFixture::Type(w.Stats(1), "123");  // two characters at most
    MainWindowFixture::Type(w.Stats(12), "150");
    w.GoToPage(10);
    MainWindowFixture::Type(w.Stats(7), "");
    MainWindowFixture::Type(w.Stats(10), "7");
    QTest::mouseClick(w.Find<QPushButton>("Command5_1"), Qt::LeftButton);
    // 1500 is written back as 0x05DB, which is 1499, the maximum named in box 0's tooltip.
    EXPECT_EQ(w.image.At(0xB4CE, 2), (Bytes{0xDB, 0x05}));
    // Only "12" fits in box 1, so 12 is written.
    EXPECT_EQ(w.image.At(0xB4E0, 2), (Bytes{12, 0}));
    EXPECT_EQ(w.image.At(0x1328ED, 2), (Bytes{150, 0}));
    // An empty box is written as 0.
    EXPECT_EQ(w.image.At(0x372CB, 2), (Bytes{0, 0}));
    EXPECT_EQ(w.image.At(0x372DA, 2), (Bytes{7, 0}));
    // The species shown is written too and stays shown.
    EXPECT_EQ(w.image.At(test::SpeciesOffset(20), 2), (Bytes{0x2B, 0x02}));
    EXPECT_EQ(w.m.CurrentSpecies, 20);
    EXPECT_EQ(w.Stats(0)->text(), "1499");
}

// A paste takes what typing would: any printable character, up to the box's length.
TEST(SettingsPages, PastingStopsAtTheBoxLength) {
    MainWindowFixture w(Timers);
    w.GoToPage(9);
    // "5A9" is cut to the box's two characters.
    QApplication::clipboard()->setText(QStringLiteral("5A9"));
    QTest::keyClick(w.Stats(4), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Stats(4), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Stats(4)->text(), "5A");
    // The tab is not printable and is dropped, so "1234" remains; it is written as 0x04D2.
    QApplication::clipboard()->setText(QStringLiteral("1\t2345"));
    QTest::keyClick(w.Stats(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Stats(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.Stats(0)->text(), "1234");
    QTest::mouseClick(w.Find<QPushButton>("Command5_0"), Qt::LeftButton);
    EXPECT_EQ(w.image.At(0x200E, 1), Bytes{0x5A});
    EXPECT_EQ(w.image.At(0xB4CE, 2), (Bytes{0xD2, 0x04}));
}

TEST(SettingsPages, AStoredValueLongerThanItsBoxIsShownAndKeptWhole) {
    // 0x03E8 is 1000, one digit more than box 12's length, yet it is shown and written back whole.
    MainWindowFixture w([](test::TempImage& img) { img.Poke(0x1328ED, {0xE8, 0x03}); });
    EXPECT_EQ(w.Stats(12)->text(), "1000");
    QTest::mouseClick(w.Find<QPushButton>("Command5_0"), Qt::LeftButton);
    EXPECT_EQ(w.image.At(0x1328ED, 2), (Bytes{0xE8, 0x03}));
}

TEST(SettingsPages, EnergyBoxesRebuildTheirLabelsTooltip) {
    MainWindowFixture w([](test::TempImage& img) { img.Poke(0xB4CE, {0xDB, 0x05}); });
    // 0x05DB is 1499, which is 14 tanks of 100 plus 99.
    EXPECT_EQ(w.Find<QLabel>("Label3_0")->toolTip(), "Energy (14 tanks + 99)");
    w.GoToPage(10);
    MainWindowFixture::Type(w.Stats(7), "250");
    // Typing into box 7 rebuilds only the tooltip of its label, Label3_7, not the box's own.
    EXPECT_EQ(w.Find<QLabel>("Label3_7")->toolTip(), "Energy (2 tanks + 50)");
    EXPECT_EQ(w.Stats(7)->toolTip(), "");
    // Other boxes leave the labels alone.
    MainWindowFixture::Type(w.Stats(11), "300");
    EXPECT_EQ(w.Find<QLabel>("Label3_7")->toolTip(), "Energy (2 tanks + 50)");
    EXPECT_EQ(w.Find<QLabel>("Label3_9")->toolTip(), "");
    EXPECT_EQ(w.Find<QLabel>("Label3_10")->toolTip(), "Hits to kill");
}

TEST(SettingsPages, TooltipsAndCaptions) {
    MainWindowFixture w;
    const char* tooltips[kStatsBoxCount] = {
        "Max of 1499", "Max of 99", "Max of 99", "Max of 99", "Max of 99", "Max of 99", "Max of 99", "", "", "", "", "",
        "Max of 99"};
    for (int i = 0; i < kStatsBoxCount; ++i) EXPECT_EQ(w.Stats(i)->toolTip(), tooltips[i]) << i;
    // The doubled && shows a single literal ampersand rather than marking a shortcut key.
    EXPECT_EQ(w.Find<QGroupBox>("Frame2_2")->title(), "Timers && Fake Enemies");
    // Frame2_2 sits on page 9's frame and Frame2_1 on page 10's.
    EXPECT_EQ(w.Find<QGroupBox>("Frame2_2")->parentWidget(), w.form->Frame1(9));
    EXPECT_EQ(w.Find<QGroupBox>("Frame2_1")->parentWidget(), w.form->Frame1(10));
}

}  // namespace
}  // namespace kelt

// The main window: its load, the page bar and its height rule, the mapper
// button, and the close that writes back and ends the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>

#include "MainWindowFixture.hpp"
#include "mapper/MapperWindow.hpp"
#include "palette/PalettePage.hpp"
#include "shell/MainMenu.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Twips.hpp"
#include "species/PropertyArea.hpp"
#include "species/SpeciesArt.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;

// The client area's height, with the menu bar above it and the status line below.
int HeightFor(const MainWindow& form, double outerTw) {
    return form.Menu()->height() + ClientHeightForOuterTw(outerTw) + StatusLine::Of(&form)->height();
}

TEST(MainWindow, LoadShowsSpeciesZeroOnCrateriaAndWritesNothing) {
    MainWindowFixture w([](test::TempImage& img) { img.Poke(test::SpeciesOffset(0), {0x39, 0x30}); });
    const auto before = w.image.Bytes();
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("KELT \u2014 DEMO.SMC"));
    EXPECT_EQ(w.Prop(0)->text(), "12345");
    // The preview names species 0 at once; its picture follows the window's
    // first paint, with the gallery's.
    QLabel* preview = w.form->Properties().Preview1();
    EXPECT_EQ(preview->accessibleName(), "Chozo Statue");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->pixmap().isNull(); }, 2000));
    EXPECT_EQ(preview->pixmap().toImage(), SpeciesPicture(0).toImage());
    EXPECT_EQ(w.form->FrontPage(), 0);
    for (int p = 0; p < MainWindow::kPageCount; ++p) EXPECT_EQ(w.form->Frame1(p)->isVisible(), p == 0) << p;
    EXPECT_EQ(w.form->height(), HeightFor(*w.form, 6285));
    EXPECT_EQ(w.form->width(), Px(3495));
    EXPECT_EQ(w.form->MenuScroll()->maximum(), 10);
    auto* palettes = qobject_cast<PalettePage*>(w.form->Frame1(8));
    ASSERT_NE(palettes, nullptr);
    EXPECT_EQ(palettes->Combo1()->currentText(), "Samus");
    EXPECT_EQ(palettes->Combo2()->currentText(), "1");
    EXPECT_TRUE(w.m.SpeciesShownFlag);
    EXPECT_EQ(w.image.Bytes(), before);
}

TEST(MainWindow, PageBarBringsEachPageForwardAndSetsTheHeight) {
    MainWindowFixture w;
    QScrollBar* bar = w.form->MenuScroll();
    // The left arrow at 0 goes nowhere; the window keeps its start height.
    w.ClickArrow(-1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w.form->height(), HeightFor(*w.form, 6285));
    for (int page = 1; page <= 10; ++page) {
        w.ClickArrow(1);
        ASSERT_EQ(bar->value(), page);
        EXPECT_TRUE(w.form->Frame1(page)->isVisible());
        EXPECT_FALSE(w.form->Frame1(page - 1)->isVisible());
        EXPECT_EQ(w.form->height(), HeightFor(*w.form, page > 6 ? 4725 : 6285)) << page;
    }
    w.ClickArrow(1);
    EXPECT_EQ(bar->value(), 10);
    w.GoToPage(6);
    EXPECT_EQ(w.form->height(), HeightFor(*w.form, 6285));
    EXPECT_TRUE(w.form->Frame1(6)->isVisible());
}

TEST(MainWindow, EnemiesDoorsOpensTheMapperOnceAndAfreshAfterItsClose) {
    MainWindowFixture w;
    EXPECT_EQ(w.form->Mapper(), nullptr);
    QTest::mouseClick(w.form->Command4(), Qt::LeftButton);
    MapperWindow* first = w.form->Mapper();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Enemy/Door Mapper \u2014 DEMO.SMC"));
    QTest::mouseClick(w.form->Command4(), Qt::LeftButton);
    EXPECT_EQ(w.form->Mapper(), first);  // raised, not loaded again

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.form->Mapper(), nullptr);
    QTest::mouseClick(w.form->Command4(), Qt::LeftButton);
    ASSERT_NE(w.form->Mapper(), nullptr);
    EXPECT_TRUE(w.form->Mapper()->isVisible());
    EXPECT_FALSE(w.ended);
}

TEST(MainWindow, CloseWritesBackThroughTheClampsClosesTheMapperAndEnds) {
    // Energy stored above its clamp: the mere close changes it.
    MainWindowFixture w([](test::TempImage& img) { img.Poke(0xB4CE, {0xDC, 0x05}); });
    EXPECT_EQ(w.Stats(0)->text(), "1500");
    MainWindowFixture::Type(w.Prop(1), "4660");
    QTest::mouseClick(w.form->Command4(), Qt::LeftButton);
    QPointer<MapperWindow> mapper = w.form->Mapper();
    w.form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.ended);
    EXPECT_TRUE(mapper.isNull() || !mapper->isVisible());
    EXPECT_EQ(w.image.At(0xB4CE, 2), (std::vector<std::uint8_t>{0xDB, 0x05}));
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0) + 2, 2), (std::vector<std::uint8_t>{0x34, 0x12}));
}

TEST(MainWindow, CloseWhoseWriteFailsKeepsTheWindowOnce) {
    MainWindowFixture w;
    const auto image = w.image.Bytes();
    MainWindowFixture::Type(w.Prop(0), "999");
    std::remove(w.image.PathStd().c_str());
    {
        test::MessageCatcher catcher;
        w.form->close();
        ASSERT_EQ(catcher.titles.size(), 1);
        EXPECT_EQ(catcher.titles[0], "KELT");
        EXPECT_TRUE(catcher.texts[0].contains("DEMO.SMC"));
    }
    EXPECT_FALSE(w.ended);
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_EQ(w.Prop(0)->text(), "999");
    // With the file back, closing writes what was typed. The file put back
    // holds the bytes the window read, so the close asks nothing.
    w.image.Write(image);
    test::MessageCatcher changed;
    w.form->close();
    EXPECT_TRUE(w.ended);
    EXPECT_TRUE(changed.texts.isEmpty()) << changed.texts.join("|").toStdString();
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0xE7, 0x03}));
}

}  // namespace
}  // namespace kelt

// The species pictures: pointing, the palette note on the right button, and
// the left click that selects.
#include <gtest/gtest.h>

#include <functional>

#include "MainWindowFixture.hpp"
#include "shell/Twips.hpp"
#include "species/PropertyArea.hpp"
#include "species/SpeciesArt.hpp"
#include "species/SpeciesGallery.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;

std::vector<int> Framed(const MainWindowFixture& w) {
    std::vector<int> framed;
    for (int i = 0; i < kSpeciesCount; ++i)
        if (w.Image1(i)->frameShape() == QFrame::Box) framed.push_back(i);
    return framed;
}

TEST(Gallery, PicturesStandAtTheirPlacesUnstretched) {
    MainWindowFixture w;
    for (const SpeciesEntry& e : SpeciesCatalogue()) {
        QLabel* image = w.Image1(e.index);
        EXPECT_EQ(image->parentWidget(), w.form->Frame1(e.page)) << e.index;
        EXPECT_EQ(image->geometry(), TwRect(e.left, e.top, e.width, e.height)) << e.index;
        EXPECT_FALSE(image->hasScaledContents());
        EXPECT_EQ(image->toolTip().toStdString(), e.name);
    }
}

// No picture is drawn before the window's first paint; then the front
// page's come first, one a turn of the event loop, and the other pages'
// after them, so that a page shown later finds its pictures drawn. A page
// brought forward before its turn moves its pictures to the front.
TEST(Gallery, PicturesFollowTheFirstPaintFrontPageFirst) {
    MainWindowFixture w;
    auto drawn = [&](int page) {
        int n = 0, all = 0;
        for (const SpeciesEntry& e : SpeciesCatalogue()) {
            if (e.page != page) continue;
            ++all;
            if (!w.Image1(e.index)->pixmap().isNull()) ++n;
        }
        return std::pair{n, all};
    };
    auto allDrawn = [&](int page) {
        const auto [n, all] = drawn(page);
        return n == all;
    };
    // One pass of the event loop at a time, looking after each.
    auto turnUntil = [](const std::function<bool()>& done) {
        for (int turn = 0; turn < 1000; ++turn) {
            if (done()) return true;
            QCoreApplication::processEvents();
        }
        return done();
    };
    for (int p = 0; p < kGalleryPageCount; ++p) EXPECT_EQ(drawn(p).first, 0) << p;

    // Page 2 comes forward while page 0 is still being drawn: its pictures
    // are drawn next, before page 1's.
    ASSERT_TRUE(turnUntil([&] { return drawn(0).first > 0; }));
    ASSERT_FALSE(allDrawn(0));
    w.GoToPage(2);
    ASSERT_TRUE(turnUntil([&] { return allDrawn(2); }));
    EXPECT_EQ(drawn(1).first, 0);
    EXPECT_TRUE(turnUntil([&] {
        for (int p = 0; p < kGalleryPageCount; ++p)
            if (!allDrawn(p)) return false;
        return true;
    }));
    for (const SpeciesEntry& e : SpeciesCatalogue())
        EXPECT_EQ(w.Image1(e.index)->pixmap().toImage(), SpeciesPicture(e.index).toImage()) << e.index;
}

TEST(Gallery, PointingNamesTheSpeciesAndFramesOnlyItsPicture) {
    MainWindowFixture w;
    EXPECT_EQ(Framed(w).size(), static_cast<std::size_t>(kSpeciesCount));  // all framed at first
    w.GoToPage(4);
    QTest::mouseMove(w.Image1(57), QPoint(20, 20));
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Vorlo - Dragoon \u2014 DEMO.SMC"));
    EXPECT_EQ(Framed(w), std::vector<int>{57});
    QTest::mouseMove(w.Image1(46), QPoint(5, 5));
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Vorlo - Jelly Ray \u2014 DEMO.SMC"));
    EXPECT_EQ(Framed(w), std::vector<int>{46});
    // Another page: caption and frames stay until a picture is pointed at.
    w.GoToPage(0);
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Vorlo - Jelly Ray \u2014 DEMO.SMC"));
    QTest::mouseMove(w.Image1(9), QPoint(5, 5));
    EXPECT_EQ(Framed(w), std::vector<int>{9});
}

TEST(Gallery, RightButtonShowsThePaletteNoteAndSelectsNothing) {
    MainWindowFixture w;
    MainWindowFixture::Type(w.Prop(0), "42");
    const auto image = w.image.Bytes();
    struct Case {
        int species;
        const char* note;
    };
    for (const Case c : {Case{2, "11E7B0"}, Case{9, "0"}, Case{1, "1131F1"}, Case{3, "20"}}) {
        test::MessageCatcher catcher;
        QTest::mouseClick(w.Image1(c.species), Qt::RightButton);
        ASSERT_EQ(catcher.texts.size(), 1) << c.species;
        EXPECT_EQ(catcher.titles[0], "KELT");
        EXPECT_EQ(catcher.texts[0], QStringLiteral("Palette starts at:\r\n") + c.note);
    }
    EXPECT_EQ(w.Prop(0)->text(), "42");
    EXPECT_EQ(w.m.CurrentSpecies, 0);
    EXPECT_EQ(w.image.Bytes(), image);
}

TEST(Gallery, LeftClickWritesTheShownSpeciesAndShowsTheClickedOne) {
    MainWindowFixture w([](test::TempImage& img) { img.Poke(test::SpeciesOffset(17), {0x10, 0x27}); });
    MainWindowFixture::Type(w.Prop(0), "300");
    ASSERT_FALSE(w.form->Gallery().Drawn(0));
    w.ClickSpecies(17);
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0x2C, 0x01}));
    EXPECT_EQ(w.m.CurrentSpecies, 17);
    EXPECT_EQ(w.Prop(0)->text(), "10000");
    EXPECT_EQ(w.form->Properties().Preview1()->pixmap().toImage(), SpeciesPicture(17).toImage());
    // Species 0's picture, which the load left to the gallery, comes later
    // and leaves the preview on the species clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->Gallery().Drawn(0); }, 5000));
    EXPECT_EQ(w.form->Properties().Preview1()->pixmap().toImage(), SpeciesPicture(17).toImage());
}

}  // namespace
}  // namespace kelt

// The gallery pictures: right frame size, one of a kind, and real drawings.
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "shell/Twips.hpp"
#include "species/SpeciesArt.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace {

std::vector<QImage> AllPictures() {
    std::vector<QImage> images;
    for (int i = 0; i < kelt::kSpeciesCount; ++i)
        images.push_back(kelt::SpeciesPicture(i).toImage().convertToFormat(QImage::Format_RGB32));
    return images;
}

TEST(SpeciesArt, EachPictureHasItsFrameSize) {
    for (const kelt::SpeciesEntry& e : kelt::SpeciesCatalogue()) {
        const QPixmap pm = kelt::SpeciesPicture(e.index);
        ASSERT_FALSE(pm.isNull()) << e.index;
        EXPECT_EQ(pm.devicePixelRatio(), 1.0) << e.index;
        EXPECT_EQ(pm.size(), QSize(kelt::Px(e.width), kelt::Px(e.height))) << e.index << " " << e.name;
    }
    // Frames come in 36, 52, 68, 100 and 132 pixels, tall and wide ones too.
    EXPECT_EQ(kelt::SpeciesPicture(0).size(), QSize(68, 100));
    EXPECT_EQ(kelt::SpeciesPicture(29).size(), QSize(52, 36));
    EXPECT_EQ(kelt::SpeciesPicture(57).size(), QSize(132, 132));
}

// On a 2x screen each picture has twice the pixels each way, at the same
// size on screen, and is the same drawing: not an enlargement of the 1x one.
TEST(SpeciesArt, PicturesAreDrawnAtTheDevicePixelRatio) {
    for (const int index : {0, 29, 57}) {
        SCOPED_TRACE(index);
        const QPixmap one = kelt::SpeciesPicture(index);
        const QPixmap two = kelt::SpeciesPicture(index, 2.0);
        EXPECT_EQ(two.devicePixelRatio(), 2.0);
        EXPECT_EQ(two.size(), one.size() * 2);
        EXPECT_EQ(two.deviceIndependentSize(), QSizeF(one.size()));
        const QImage sharp = two.toImage().convertToFormat(QImage::Format_RGB32);
        const QImage blurred = one.toImage().convertToFormat(QImage::Format_RGB32).scaled(sharp.size());
        EXPECT_NE(sharp, blurred);
        // Halved again it is the 1x picture, give or take the antialiasing.
        const QImage halved = sharp.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage base = one.toImage().convertToFormat(QImage::Format_RGB32);
        double difference = 0;
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                difference += std::abs(qGray(halved.pixel(x, y)) - qGray(base.pixel(x, y)));
        EXPECT_LT(difference / (base.width() * base.height()), 12.0);
    }
}

TEST(SpeciesArt, IndexOutsideTheCatalogueGivesNoPicture) {
    for (int index : {-1, kelt::kSpeciesCount, 1000}) EXPECT_TRUE(kelt::SpeciesPicture(index).isNull()) << index;
}

// Species sharing a name (10/11/34, 15/16, 47/48, 58/59, 60/64, 62/63) must
// still be told apart.
TEST(SpeciesArt, NoTwoPicturesAreAlike) {
    const std::vector<QImage> images = AllPictures();
    for (int a = 0; a < kelt::kSpeciesCount; ++a)
        for (int b = a + 1; b < kelt::kSpeciesCount; ++b) EXPECT_NE(images[a], images[b]) << a << " and " << b;
}

TEST(SpeciesArt, EachPictureIsADrawingWithBrightParts) {
    const std::vector<QImage> images = AllPictures();
    for (int i = 0; i < kelt::kSpeciesCount; ++i) {
        const QImage& img = images[i];
        QSet<QRgb> colours;
        int bright = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                colours.insert(c);
                if (std::max({qRed(c), qGreen(c), qBlue(c)}) > 150) ++bright;
            }
        EXPECT_GE(colours.size(), 40) << i;
        // a creature, not a dark box: at least a twentieth of the frame lit
        EXPECT_GE(bright * 20, img.width() * img.height()) << i;
    }
}

}  // namespace

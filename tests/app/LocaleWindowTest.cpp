// A window under a locale whose decimal mark is a comma, as a German desktop
// sets it: a number typed with a point still means what it says.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <locale>

#include "MainWindowFixture.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;

TEST(LocaleWindow, ATypedDecimalIsReadTheSameUnderADecimalCommaLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (tools/setup.sh installs it)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    const QLocale savedQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        MainWindowFixture w;
        // Start-up energy (four characters at most): 99.5 rounds half to even
        // to 100; read up to the point, as the C library does under this
        // locale, it would be 99.
        MainWindowFixture::Type(w.Stats(0), "99.5");
        ASSERT_EQ(w.Stats(0)->text(), QStringLiteral("99.5"));
        w.form->close();
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.image.At(0xB4CE, 2), (std::vector<std::uint8_t>{100, 0x00}));
    }
    QLocale::setDefault(savedQt);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace kelt

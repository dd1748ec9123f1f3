// Every control is drawn in a face asked for by its installed name: the UI
// face where the windows name none, the installed stand-in of a Windows face
// where they do; the comic face only where the windows ask for it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QTextLayout>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "shell/OpenDialog.hpp"

namespace kelt {
namespace {

// The controls the windows give "Comic Sans MS", the intro text and the door
// fields, with the parts they are made of.
bool AsksForComic(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->objectName() == "Text1" || w->objectName().startsWith("Door1_")) return true;
    return false;
}

void ExpectInstalledFaces(const QWidget* window, const QString& where) {
    const QStringList installed = QFontDatabase::families();
    int checked = 0;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        const QString asked = w->font().families().value(0, w->font().family());
        const QString drawn = QFontInfo(w->font()).family();
        EXPECT_TRUE(installed.contains(asked))
            << where.toStdString() << " " << w->objectName().toStdString() << " asks for " << asked.toStdString();
        EXPECT_EQ(drawn, asked) << where.toStdString() << " " << w->objectName().toStdString();
        EXPECT_EQ(drawn == "Comic Neue", AsksForComic(w))
            << where.toStdString() << " " << w->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0) << where.toStdString();
}

TEST(Fonts, TheApplicationFaceIsTheInstalledUiFace) {
    EXPECT_EQ(QApplication::font().families().value(0), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
    // A Windows face asked for by its name alone still finds its stand-in.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier"))).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Comic Sans MS"))).family(), "Comic Neue");
}

TEST(Fonts, EveryWindowDrawsInstalledFacesAndComicOnlyWhereAsked) {
    Module1 m;
    OpenDialog open(m, [] {});
    open.show();
    ExpectInstalledFaces(&open, "Open");

    test::MainWindowFixture main;
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        main.GoToPage(page);
        ExpectInstalledFaces(main.form.get(), QStringLiteral("page %1").arg(page));
    }

    test::MapperFixture mapper;
    ExpectInstalledFaces(mapper.form, "mapper");
}

// Text the faces lack, typed into the intro text or pasted into a Stats box,
// is still drawn: from another face, never as the missing-glyph box.
TEST(Fonts, CharactersAFaceLacksAreDrawnFromAnother) {
    test::MainWindowFixture main;
    const QString lacking = QStringLiteral("A\u2192\u0416\u00E9");  // an arrow and a Cyrillic letter neither face holds
    for (const char* name : {"Text1", "Stats_0", "PROP_0"}) {
        const QWidget* box = main.Find<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        QTextLayout layout(lacking, box->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes()) {
                EXPECT_NE(glyph, 0u) << name << " in " << run.rawFont().familyName().toStdString();
                ++glyphs;
            }
        EXPECT_EQ(glyphs, lacking.size()) << name;
    }
}

}  // namespace
}  // namespace kelt

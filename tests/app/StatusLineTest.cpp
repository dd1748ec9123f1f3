// The status line under each window and the titles: after every action the
// user reads what was written, with the values and the file, that nothing
// changed, or what failed; a screen reader reads the same.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

#include "ImageFaults.hpp"
#include "MainWindowFixture.hpp"
#include "WritingActions.hpp"
#include "palette/PalettePage.hpp"
#include "shell/StatusLine.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;

QWidget* WindowOf(test::Scene& scene) {
    if (auto* main = dynamic_cast<test::MainScene*>(&scene)) return main->w.form.get();
    return static_cast<test::MapperScene&>(scene).w.form.data();
}

QString Said(const QWidget* window) {
    const StatusLine* line = StatusLine::Of(window);
    return line ? line->Text() : QStringLiteral("(no status line)");
}

TEST(StatusLine, EveryWritingActionSaysWhatItWroteAndToWhichFile) {
    for (const test::WritingAction& action : test::WritingActions()) {
        if (std::string_view(action.name) == "close of the main window") continue;  // nothing left to read
        SCOPED_TRACE(action.name);
        const auto scene = action.make(false);
        test::MessageCatcher yes(QMessageBox::Yes);  // Save Text asks to cut the text to the intro's room
        scene->Act();
        EXPECT_TRUE(yes.texts.filter("Could not").isEmpty()) << yes.texts.join("|").toStdString();
        const QString said = Said(WindowOf(*scene));
        EXPECT_TRUE(said.contains(QStringLiteral("written to DEMO.SMC"))) << said.toStdString();
    }
}

TEST(StatusLine, TheEditorsWriteNamesTheSpeciesTheValuesAndTheFileAndAScreenReaderReadsIt) {
    MainWindowFixture w([](test::TempImage& img) { img.Poke(test::SpeciesOffset(0), {0x2C, 0x01}); });  // 300
    StatusLine* line = StatusLine::Of(w.form.get());
    ASSERT_NE(line, nullptr);
    // Below the client area, across the whole window.
    EXPECT_EQ(line->geometry().bottom(), w.form->height() - 1);
    EXPECT_EQ(line->width(), w.form->width());
    EXPECT_TRUE(line->isVisible());

    MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234"));
    w.ClickSpecies(57);
    EXPECT_EQ(line->Text(), "Species 0 Chozo Statue: hit points 300 -> 1234 written to DEMO.SMC");
    auto* label = line->findChild<QLabel*>(QStringLiteral("StatusText"));
    ASSERT_NE(label, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), line->Text());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::StatusBar);

    // Another click with nothing typed says so, and the text stays until the next action.
    w.ClickSpecies(3);
    EXPECT_EQ(line->Text(), "Species 57 Dragoon: nothing changed in DEMO.SMC");
    w.GoToPage(8);
    EXPECT_EQ(line->Text(), "Species 57 Dragoon: nothing changed in DEMO.SMC");
    // The line follows the window's height from page to page.
    EXPECT_EQ(line->geometry().bottom(), w.form->height() - 1);
}

TEST(StatusLine, BarsMovedAndNotSetAreReportedDroppedWhenAnotherColourIsChosen) {
    MainWindowFixture w;
    w.GoToPage(8);
    auto* page = w.Find<PalettePage>(QStringLiteral("Frame1_8"));
    const auto before = w.image.Bytes();
    // Choosing another colour with the bars as read drops nothing.
    page->Combo2()->setCurrentText(QStringLiteral("2"));
    EXPECT_FALSE(Said(w.form.get()).contains("dropped"));
    auto* red = page->findChild<QScrollBar*>(QStringLiteral("Scroll_0"));
    QTest::keyClick(red, Qt::Key_End);
    page->Combo2()->setCurrentText(QStringLiteral("3"));
    const QString said = Said(w.form.get());
    EXPECT_TRUE(said.startsWith("Samus colour 2 was not set: the bars' red 31,")) << said.toStdString();
    EXPECT_EQ(w.image.Bytes(), before);  // and nothing was written
}

TEST(StatusLine, AFailureSaysNothingWasWrittenAndNamesTheFile) {
    MainWindowFixture w;
    MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234"));
    test::FaultyImage faulty(w.image);
    ASSERT_TRUE(faulty.Apply(test::Fault::Deleted));
    {
        test::MessageCatcher catcher;
        w.ClickSpecies(1);
        ASSERT_FALSE(catcher.texts.isEmpty());
    }
    const QString said = Said(w.form.get());
    EXPECT_TRUE(said.startsWith(QStringLiteral("Nothing was written: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("DEMO.SMC"))) << said.toStdString();
}

TEST(StatusLine, TheMapperHasItsOwnLineAndTitleNamingTheFile) {
    test::MapperFixture w;
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Enemy/Door Mapper \u2014 DEMO.SMC"));
    StatusLine* line = StatusLine::Of(w.form);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry().bottom(), w.form->height() - 1);
    EXPECT_TRUE(line->isVisible());
}

}  // namespace
}  // namespace kelt

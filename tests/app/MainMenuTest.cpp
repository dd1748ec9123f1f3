// The main window's menu bar: above the client area, which keeps its places;
// File > Open (through the same checks as the start) and Open Recent; Help.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

#include "MainWindowFixture.hpp"
#include "core/image/ImageChoice.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/MainMenu.hpp"
#include "shell/Startup.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;

// Collects the text of every action except separators, in menu order, so the expected lists below
// name only the real entries.
QStringList Titles(const QMenu* menu) {
    QStringList t;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) t << a->text();
    return t;
}

TEST(MainMenu, StandsAboveTheClientAreaWhichKeepsItsPlaces) {
    MainWindowFixture w;
    MainMenu* menu = w.form->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry().top(), 0);
    QStringList bar;
    for (const QAction* a : menu->actions()) bar << a->text();
    // The bar is read without filtering, so this also checks that the bar holds exactly three
    // menus and no separators.
    EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&Help"}));
    EXPECT_EQ(Titles(menu->FileMenu()),
              (QStringList{"&Open...", "Open &Recent", "&Make Patch...", "&Apply Patch...", "&Quit"}));
    EXPECT_EQ(Titles(menu->HelpMenu()), (QStringList{"&Keyboard", "&About KELT"}));
    // A fresh image has no steps: Undo and Redo are there, disabled.
    EXPECT_EQ(Titles(menu->EditMenu()), (QStringList{"&Undo", "&Redo", "&History..."}));
    EXPECT_FALSE(menu->UndoAction()->isEnabled());
    EXPECT_FALSE(menu->RedoAction()->isEnabled());

    // The pages and the page bar stand where they stood, under the bar.
    const int top = menu->height();
    // The first page starts at the menu bar's height, not at zero: the client area is moved down
    // by exactly the bar and keeps its own layout below it.
    EXPECT_EQ(w.form->Frame1(0)->mapTo(w.form.get(), QPoint(0, 0)), QPoint(0, top));
    EXPECT_EQ(w.form->Frame1(0)->size(), TwRect(0, 0, 3495, 4095).size());
    EXPECT_EQ(w.form->MenuScroll()->mapTo(w.form.get(), QPoint(0, 0)), QPoint(0, top + Px(4080)));
    // The window height adds the three parts: the menu bar, the client area for an outer height of
    // 6285 twips, and the status line.
    EXPECT_EQ(w.form->height(), top + ClientHeightForOuterTw(6285) + StatusLine::Of(w.form.get())->height());
}

TEST(MainMenu, HelpListsTheKeysAndAboutNamesVersionAndLicence) {
    EXPECT_TRUE(MainMenu::KeyboardText().contains("F6"));
    EXPECT_TRUE(MainMenu::KeyboardText().contains("Space or Enter on a species picture"));
    EXPECT_TRUE(MainMenu::AboutText().startsWith("KELT 1.0"));
    EXPECT_TRUE(MainMenu::AboutText().contains("no licence has been chosen yet"));
    MainWindowFixture w;
    test::MessageCatcher catcher;
    // Index 1 is "&About KELT" in the Help order checked above; the catcher records the one
    // message this shows.
    w.form->Menu()->HelpMenu()->actions()[1]->trigger();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_EQ(catcher.titles[0], "About KELT");
}

TEST(MainMenu, RecentFilesKeepTheNewestEightOnceEachAndDropFilesGone) {
    // Clears the stored list first, so entries left by earlier runs cannot change the expected
    // order.
    QSettings("KELT", "KELT").remove("recentFiles");
    test::TempImage image;
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths << image.Folder() + QStringLiteral("/R%1.SMC").arg(i);
        QFile::copy(image.Path(), paths.back());
        MainMenu::RememberFile(paths.back());
    }
    // R5 is remembered a second time, so it moves to the front instead of appearing twice.
    MainMenu::RememberFile(paths[5]);  // again: first, and only once
    // Ten files R0 to R9 leave the newest eight, R9 down to R2. Moving R5 to the front gives R5,
    // R9, R8, R7, R6, R4, R3, R2.
    QStringList expected{paths[5], paths[9], paths[8], paths[7], paths[6], paths[4], paths[3], paths[2]};
    EXPECT_EQ(MainMenu::RecentFiles(), expected);
    // Once R9 is deleted from disk it drops out of the list. Seven entries remain, and R1 does not
    // come back to fill the gap.
    QFile::remove(paths[9]);
    expected.removeAll(paths[9]);
    EXPECT_EQ(MainMenu::RecentFiles(), expected);
}

using test::OpenedRun;

TEST(MainMenu, OpenWritesTheTypedValueToTheFirstImageThenShowsTheOtherAndListsItFirst) {
    OpenedRun run;
    MainWindow* first = run.startup.Window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MainMenu::RecentFiles().value(0), QFileInfo(run.image.Path()).absoluteFilePath());
    test::TempImage second(demo::BuildDemoImage(), QStringLiteral("SECOND.SMC"));
    // The two bytes are stored low byte first: 0x3039 is 12345.
    second.Poke(test::SpeciesOffset(0), {0x39, 0x30});  // 12345
    // The value is typed but not written yet, so only the switch below can write it to FIRST.SMC.
    MainWindowFixture::Type(first->findChild<QLineEdit*>("PROP_0"), QStringLiteral("777"));

    test::MessageCatcher quiet;
    ASSERT_TRUE(first->OpenImage(second.Path()));
    EXPECT_TRUE(quiet.texts.isEmpty()) << quiet.texts.join("|").toStdString();
    // Runs any pending deferred deletions, so a window scheduled for deletion by the switch is
    // gone before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 777 is 0x0309, stored low byte first. The first image received the typed value when the
    // second one was opened.
    EXPECT_EQ(run.image.At(test::SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0x09, 0x03}));  // 777
    MainWindow* now = run.startup.Window();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    EXPECT_EQ(now->windowTitle(), QStringLiteral("KELT \u2014 SECOND.SMC"));
    EXPECT_EQ(now->findChild<QLineEdit*>("PROP_0")->text(), "12345");
    EXPECT_EQ(MainMenu::RecentFiles().value(0), QFileInfo(second.Path()).absoluteFilePath());
    now->Menu()->ShowRecentFiles();
    // Rebuilding the Recent menu numbers each entry with an accelerator and shows only the file
    // name.
    EXPECT_EQ(now->Menu()->RecentMenu()->actions().value(0)->text(), "&1 SECOND.SMC");
    EXPECT_EQ(run.ends, 0);
}

TEST(MainMenu, OpenOfAFileThatIsNoImageKeepsTheWindowAndItsImage) {
    MainWindowFixture w;
    // A file of 1000 zero bytes, which the open checks reject.
    test::TempImage bad(std::vector<std::uint8_t>(1000, 0), QStringLiteral("BAD.SMC"));
    test::MessageCatcher catcher;
    EXPECT_FALSE(w.form->OpenImage(bad.Path()));
    EXPECT_FALSE(catcher.texts.isEmpty());
    // After the rejected open, the module still holds the fixture's image and still has its
    // species shown.
    EXPECT_EQ(w.m.Image.Path(), w.image.PathStd());
    EXPECT_TRUE(w.m.SpeciesShownFlag);
}

}  // namespace
}  // namespace kelt

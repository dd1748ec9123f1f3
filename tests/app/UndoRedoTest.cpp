// Edit > Undo, Edit > Redo, their keys, and the History window's Revert, as
// a user reaches them: the file is read after each, and so are the boxes
// the windows show.
#include <gtest/gtest.h>

#include <QAction>
#include <map>
#include <QTest>
#include <QTreeView>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "TestSupport.hpp"
#include "WritingActions.hpp"
#include "core/image/History.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "shell/HistoryWindow.hpp"
#include "shell/MainMenu.hpp"
#include "shell/StatusLine.hpp"

namespace kelt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The Edit menu as a user opens it: it names the steps then.
void OpenEditMenu(MainMenu* menu) { QMetaObject::invokeMethod(menu->EditMenu(), "aboutToShow"); }

QString StatusOf(const QWidget* w) {
    const StatusLine* line = StatusLine::Of(w);
    return line ? line->Text() : QString();
}

// Species 0's hit points typed and written by "Set Properties" (settings page).
void WriteHitPoints(MainWindowFixture& w, const QString& value) {
    MainWindowFixture::Type(w.Prop(0), value);
    w.GoToPage(9);
    QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("Command5_0")), Qt::LeftButton);
}

// Every writing action of the windows records one step under its name in
// the game's terms, and that step takes the file back and forth exactly.
TEST(UndoRedo, EveryWindowActionRecordsANamedStepThatUndoesAndRedoes) {
    const std::map<std::string, std::string> names = {
        {"species click", "Species 0 Chozo Statue: hit points 800 -> 1234"},
        {"Set Properties", "starting energy 199 -> 300"},
        {"close of the main window", "Species 0 Chozo Statue: damage 8 -> 77"},
        {"Set Color", "Suit colour 1 of the Samus suit"},
        {"Save Text", "Intro text page 1"},
        {"Place Enemies", "Enemies of room F891, state Default"},
        {"Place Door", "Door 1 of room F891"},
    };
    for (const WritingAction& action : WritingActions()) {
        SCOPED_TRACE(action.name);
        auto scene = action.make(false);
        const Bytes before = scene->Image().Bytes();
        MessageCatcher catcher;
        scene->Act();
        const Bytes after = scene->Image().Bytes();
        ASSERT_NE(after, before);
        ImageFile& file = scene->State().Image;
        const History h = ReadHistory(file);
        ASSERT_EQ(h.steps.size(), 1u);
        EXPECT_EQ(h.steps[0].name, names.at(action.name));
        UndoSteps(file);
        EXPECT_TRUE(scene->Image().Bytes() == before) << "undo";
        RedoSteps(file);
        EXPECT_TRUE(scene->Image().Bytes() == after) << "redo";
    }
}

TEST(UndoRedo, EditMenuAndKeysTakeAWriteBackAndForthInFileAndBoxes) {
    MainWindowFixture w;
    const std::int64_t hp = SpeciesOffset(0);
    const Bytes original = w.image.At(hp, 2);
    const QString shown = w.Prop(0)->text();
    MainMenu* menu = w.form->Menu();
    EXPECT_FALSE(menu->UndoAction()->isEnabled());

    WriteHitPoints(w, QStringLiteral("1234"));
    ASSERT_EQ(w.image.At(hp, 2), (Bytes{0xD2, 0x04}));
    const QString step = QStringLiteral("Species 0 Chozo Statue: hit points %1 -> 1234").arg(shown);
    OpenEditMenu(menu);
    EXPECT_EQ(menu->UndoAction()->text(), "&Undo " + step);
    EXPECT_TRUE(menu->UndoAction()->isEnabled());
    EXPECT_FALSE(menu->RedoAction()->isEnabled());

    // Edit > Undo
    menu->UndoAction()->trigger();
    EXPECT_EQ(w.image.At(hp, 2), original);
    EXPECT_EQ(w.Prop(0)->text(), shown) << "the box shows what the file holds";
    EXPECT_EQ(StatusOf(w.form.get()), "Undid " + step + " in DEMO.SMC");
    OpenEditMenu(menu);
    EXPECT_EQ(menu->RedoAction()->text(), "&Redo " + step);
    EXPECT_FALSE(menu->UndoAction()->isEnabled());

    // Edit > Redo
    menu->RedoAction()->trigger();
    EXPECT_EQ(w.image.At(hp, 2), (Bytes{0xD2, 0x04}));
    EXPECT_EQ(w.Prop(0)->text(), QStringLiteral("1234"));

    // The keys, from the page bar: Ctrl+Z, then Ctrl+Y and Ctrl+Shift+Z.
    w.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
    w.form->MenuScroll()->setFocus();
    QTest::keyClick(w.form->MenuScroll(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.image.At(hp, 2), original);
    QTest::keyClick(w.form->MenuScroll(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.image.At(hp, 2), (Bytes{0xD2, 0x04}));
    QTest::keyClick(w.form->MenuScroll(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.form->MenuScroll(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.image.At(hp, 2), (Bytes{0xD2, 0x04}));
    EXPECT_EQ(w.Prop(0)->text(), QStringLiteral("1234"));
}

// A value typed and not written gives way to the file after an undo, and
// the status line says it was dropped; nothing else is written.
TEST(UndoRedo, AnUndoTellsThatTypingNotWrittenWasDropped) {
    MainWindowFixture w;
    const std::int64_t hp = SpeciesOffset(0);
    const Bytes original = w.image.At(hp, 4);
    const QString damage = w.Prop(1)->text();
    WriteHitPoints(w, QStringLiteral("1234"));
    MainWindowFixture::Type(w.Prop(1), QStringLiteral("77"));  // typed, not written
    w.form->Menu()->UndoAction()->trigger();
    EXPECT_EQ(w.image.At(hp, 4), original) << "hit points undone, damage never written";
    EXPECT_EQ(w.Prop(1)->text(), damage);
    const QString said = StatusOf(w.form.get());
    EXPECT_TRUE(said.startsWith("Undid Species 0 Chozo Statue: hit points")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("A value typed and not written was dropped: the boxes show what DEMO.SMC holds now"))
        << said.toStdString();

    // With nothing typed, the undo says only what it did.
    w.form->Menu()->RedoAction()->trigger();
    EXPECT_FALSE(StatusOf(w.form.get()).contains("dropped")) << StatusOf(w.form.get()).toStdString();
}

TEST(UndoRedo, AnUndoOverAnotherProgramsChangeIsRefusedAndWritesNothing) {
    MainWindowFixture w;
    const std::int64_t hp = SpeciesOffset(0);
    WriteHitPoints(w, QStringLiteral("1234"));
    w.image.Poke(hp, {0x11, 0x11});  // another program, over the step's own bytes
    const Bytes before = w.image.Bytes();
    MessageCatcher catcher;
    w.form->Menu()->UndoAction()->trigger();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].startsWith("Could not undo Species 0 Chozo Statue: hit points"))
        << catcher.texts[0].toStdString();
    EXPECT_TRUE(catcher.texts[0].contains("Nothing was written")) << catcher.texts[0].toStdString();
    EXPECT_TRUE(w.image.Bytes() == before);
    OpenEditMenu(w.form->Menu());
    EXPECT_TRUE(w.form->Menu()->UndoAction()->isEnabled()) << "the step is still there to undo";
}

TEST(UndoRedo, TheMapperHasTheKeysAndItsRowsFollowTheFile) {
    MapperFixture w;
    w.PressRoom(Crateria, 18);
    const std::int64_t p = RoomShapeTable(Crateria)[18].populationOffset;
    const Bytes original = w.image.At(p, 2);
    const QString shown = w.Box("TextX", 0)->text();
    w.Retype(w.Box("TextX", 0), QStringLiteral("0123"));
    w.PlaceEnemies();
    ASSERT_EQ(w.image.At(p, 2), (Bytes{0x23, 0x01}));
    EXPECT_TRUE(StatusOf(w.form).startsWith("Enemies of room ")) << StatusOf(w.form).toStdString();

    w.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form));
    QTest::keyClick(w.form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.image.At(p, 2), original);
    EXPECT_EQ(w.Box("TextX", 0)->text(), shown);
    QTest::keyClick(w.form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.image.At(p, 2), (Bytes{0x23, 0x01}));
    EXPECT_EQ(w.Box("TextX", 0)->text(), QStringLiteral("0123"));
}

TEST(UndoRedo, HistoryListsNewestFirstAndRevertsAnOldStepKeepingTheLaterOne) {
    MainWindowFixture w;
    const std::int64_t hp = SpeciesOffset(0);
    const Bytes original = w.image.At(hp, 2);
    WriteHitPoints(w, QStringLiteral("1234"));
    MainWindowFixture::Type(w.Stats(0), QStringLiteral("300"));  // a setting, on the same page
    QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("Command5_0")), Qt::LeftButton);
    Bytes expected = w.image.Bytes();  // both steps done; the revert takes back the first alone
    std::copy(original.begin(), original.end(), expected.begin() + hp);

    w.form->Menu()->HistoryAction()->trigger();
    HistoryWindow* history = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HistoryWindow*>(t); h && h->isVisible()) history = h;
    ASSERT_NE(history, nullptr);
    QTreeView* list = history->List();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->model()->index(0, HistoryModel::ColumnName).data().toString().startsWith("Species 0"));
    EXPECT_TRUE(list->model()->index(1, HistoryModel::ColumnName).data().toString().startsWith("Species 0"));
    EXPECT_EQ(list->currentIndex().row(), 0) << "the newest is selected";
    // The step's name is read whole: its column is wide enough, and a hover
    // over it shows it, as over the bytes.
    const QModelIndex name = list->model()->index(1, HistoryModel::ColumnName);
    EXPECT_GE(list->columnWidth(HistoryModel::ColumnName),
              list->fontMetrics().horizontalAdvance(name.data().toString()));
    EXPECT_EQ(name.data(Qt::ToolTipRole), name.data());
    EXPECT_EQ(list->model()->index(1, HistoryModel::ColumnBytes).data(Qt::ToolTipRole),
              list->model()->index(1, HistoryModel::ColumnBytes).data());

    // Down to the older step, then Enter reverts it alone.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(w.image.Bytes() == expected) << "the first step taken back, the later one kept";
    EXPECT_EQ(w.Prop(0)->text().toInt(), original[0] | original[1] << 8) << "the main window shows it";
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_TRUE(list->model()->index(0, HistoryModel::ColumnName).data().toString().startsWith("Revert of Species 0"));

    // The same step again: the revert since wrote its bytes, so the
    // "Revert" button is refused with the core's reason, and writes nothing.
    list->setCurrentIndex(list->model()->index(2, 0));
    const Bytes before = w.image.Bytes();
    MessageCatcher catcher;
    QTest::mouseClick(history->findChild<QPushButton*>(QStringLiteral("RevertButton")), Qt::LeftButton);
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].startsWith("Could not revert Species 0")) << catcher.texts[0].toStdString();
    EXPECT_TRUE(w.image.Bytes() == before);
    EXPECT_FALSE(list->accessibleName().isEmpty());
    history->close();
}

}  // namespace
}  // namespace kelt::test

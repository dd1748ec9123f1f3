// What a new user meets first: "Open" says what to choose, and the main
// window at start shows every row of its first page whole.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <set>
#include <vector>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "mapper/EnemyPane.hpp"
#include "shell/Module1.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {

TEST(FirstMinute, OpenSaysWhatToChooseBelowItsControls) {
    Module1 m;
    InitialiseModule(m);
    OpenDialog dialog(m, [] {});
    dialog.show();
    auto* hint = dialog.findChild<QLabel*>(QStringLiteral("OpenHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    for (const char* word : {"Super Metroid", ".smc", ".sfc", "copier header"})
        EXPECT_TRUE(hint->text().contains(QLatin1String(word))) << word;
    // Whole inside the dialog, below "CANCEL", which keeps its place.
    EXPECT_TRUE(dialog.rect().contains(hint->geometry())) << hint->geometry().bottom() << " " << dialog.height();
    EXPECT_EQ(dialog.Command1(0)->geometry(), TwRect(2160, 3720, 1695, 375));
    EXPECT_GT(hint->geometry().top(), dialog.Command1(0)->geometry().bottom());
    EXPECT_EQ(hint->height(), hint->heightForWidth(hint->width())) << "no line of the hint is cut";
}

// The property area's rows (HP, DAMAGE, WIDTH, HEIGHT) are whole at start,
// above the status line, at their places.
TEST(FirstMinute, EveryRowOfTheFirstPageIsWholeAtStart) {
    test::MainWindowFixture w;
    const int clientBottom = StatusLine::Of(w.form.get())->geometry().top();
    const int top = w.Find<QLineEdit>(QStringLiteral("PROP_0"))->mapTo(w.form.get(), QPoint(0, 0)).y() - Px(4440);
    for (const int i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        for (QWidget* control : {static_cast<QWidget*>(w.Find<QLineEdit>(QStringLiteral("PROP_%1").arg(i))),
                                 static_cast<QWidget*>(w.Find<QLabel>(QStringLiteral("Label2_%1").arg(i)))}) {
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
            const QRect r(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
            EXPECT_LE(r.bottom(), clientBottom - 1) << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(w.Find<QLineEdit>(QStringLiteral("PROP_4"))->mapTo(w.form.get(), QPoint(0, 0)),
              QPoint(Px(1560), top + Px(5385)));
    EXPECT_EQ(w.Find<QLineEdit>(QStringLiteral("PROP_4"))->focusPolicy(), Qt::StrongFocus) << "reached by Tab";
}

// Every control that Tab reaches looks different with the keyboard focus:
// pressing Tab changes the window's pixels around the control it goes to.
void ExpectFocusVisible(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window && !first; w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) first = w;
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> seen;
    for (int step = 0; step < 400; ++step) {
        QApplication::processEvents();
        const QImage before = window->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (!seen.insert(now).second) break;  // round the window once
        const QRect around = QRect(now->mapTo(window, QPoint(0, 0)), now->size()).adjusted(-3, -3, 3, 3);
        const QImage after = window->grab().toImage();
        const QRect r = around.intersected(QRect(QPoint(0, 0), after.size() / after.devicePixelRatio()));
        // Tab never lands on a control the window does not show.
        EXPECT_TRUE(now->isVisible() && !now->visibleRegion().isEmpty()) << now->objectName().toStdString();
        const bool changed = before.copy(r) != after.copy(r);
        EXPECT_TRUE(changed) << window->objectName().toStdString() << " " << now->objectName().toStdString() << " "
                             << now->metaObject()->className();
    }
    EXPECT_GE(seen.size(), 3u) << window->objectName().toStdString();
}

TEST(FirstMinute, KeyboardFocusIsVisibleOnEveryControlOfTheMainWindow) {
    test::MainWindowFixture w;
    for (const int page : {0, 7, 8, 9, 10}) {
        SCOPED_TRACE(page);
        w.GoToPage(page);
        ExpectFocusVisible(w.form.get());
    }
}

TEST(FirstMinute, KeyboardFocusIsVisibleOnEveryControlOfTheMapperAndOpen) {
    test::MapperFixture w;
    ExpectFocusVisible(w.form);
    w.form->Doors()->show();
    w.form->Doors()->raise();
    w.form->Enemies()->hide();
    ExpectFocusVisible(w.form);

    Module1 m;
    InitialiseModule(m);
    OpenDialog dialog(m, [] {});
    ExpectFocusVisible(&dialog);
}

}  // namespace
}  // namespace kelt

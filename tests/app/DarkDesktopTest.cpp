// Every window on a dark desktop theme: each text control's text against
// what it is drawn on has a contrast ratio of at least 4.5:1 (WCAG AA),
// whether the colours are the theme's own or a background the window forces.
#include "shell/MainMenu.hpp"
#include "shell/HistoryWindow.hpp"
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "mapper/EnemyPane.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/Contrast.hpp"

namespace kelt {
namespace {

// Light text on dark grey for window and button roles, and on a darker fill for the Base roles
// used by edits and lists. Roles that are not set keep QPalette's defaults.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x2B, 0x2B, 0x2B), base(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
    for (const QPalette::ColorRole r : {QPalette::Window, QPalette::Button}) p.setColor(r, window);
    for (const QPalette::ColorRole r : {QPalette::Base, QPalette::AlternateBase}) p.setColor(r, base);
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(r, text);
    return p;
}

// What a control's text is drawn on: its own fill for a box or a push
// button, else the nearest filled widget behind it, else the window's.
QColor Behind(const QWidget* w) {
    // Starts at the parent, because TextPair already handles the widget's own fill. The first
    // ancestor that fills itself, or is a window, supplies its backgroundRole colour.
    for (const QWidget* v = w->parentWidget(); v; v = v->parentWidget())
        if (v->autoFillBackground() || v->isWindow()) return v->palette().color(v->backgroundRole());
    // Reached only when the widget has no parent, that is, when it is a window itself.
    return w->palette().color(QPalette::Window);
}

struct Pair {
    QColor text, back;
};

// The order matters. Edits and item views draw text on Base, push buttons on Button, and the rest
// on their own fill or on what lies behind them. Widgets without text give nullopt and are not
// counted.
std::optional<Pair> TextPair(const QWidget* w) {
    const QPalette& p = w->palette();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QAbstractItemView*>(w))
        return Pair{p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton*>(w)) return Pair{p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    const QColor back = w->autoFillBackground() ? p.color(w->backgroundRole()) : Behind(w);
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return Pair{p.color(QPalette::WindowText), back};
    // Uses the label's foregroundRole, so a label switched to another role is checked in the
    // colour it really draws with.
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        return Pair{p.color(w->foregroundRole()), back};
    if (auto* g = qobject_cast<const QGroupBox*>(w); g && !g->title().isEmpty())
        return Pair{p.color(QPalette::WindowText), back};
    return std::nullopt;
}

void ExpectReadable(const QWidget* window) {
    int checked = 0;
    // findChildren searches every descendant, but hidden ones are skipped, so each page or pane
    // must be brought to the front before the check.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const auto pair = TextPair(w);
        if (!pair) continue;
        ++checked;
        EXPECT_GE(ContrastRatio(pair->text, pair->back), 4.5)
            << window->objectName().toStdString() << " " << w->objectName().toStdString() << " "
            << w->metaObject()->className() << " text " << pair->text.name().toStdString() << " on "
            << pair->back.name().toStdString();
    }
    // Makes sure a walk that finds nothing cannot pass.
    EXPECT_GE(checked, 3) << window->objectName().toStdString();
}

class DarkDesktop : public ::testing::Test {
protected:
    // The palette is set on the whole application, and TearDown puts the saved one back, so later
    // tests in the same process see the usual colours.
    void SetUp() override {
        saved_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

TEST(ContrastRule, RatiosAsWcagDefinesThemAndTheReadableColour) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // #777777 on white is just under the 4.5 limit, which checks that the boundary is not rounded
    // up.
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // ReadableTextOn picks black on the light blue-grey and white on navy.
    EXPECT_EQ(ReadableTextOn(QColor(150, 150, 200)), QColor(Qt::black));
    EXPECT_EQ(ReadableTextOn(QColor(0, 0, 128)), QColor(Qt::white));
}

TEST_F(DarkDesktop, TheHistoryWindowIsReadable) {
    test::MainWindowFixture w;
    HistoryWindow* history = test::OpenHistoryWithAStep(w);
    ASSERT_NE(history, nullptr);
    ExpectReadable(history);
}

TEST_F(DarkDesktop, EveryPageOfTheMainWindowIsReadable) {
    test::MainWindowFixture w;
    // Each page is brought to the front first, since hidden widgets are skipped.
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        SCOPED_TRACE(page);
        w.GoToPage(page);
        ExpectReadable(w.form.get());
    }
}

TEST_F(DarkDesktop, TheMapperWithEitherPaneAndTheOpenDialogAreReadable) {
    test::MapperFixture w;
    ExpectReadable(w.form);
    // The door pane is shown and the enemy pane hidden, so the second check covers the door pane's
    // controls instead of the enemy pane's.
    w.form->Doors()->show();
    w.form->Doors()->raise();
    w.form->Enemies()->hide();
    ExpectReadable(w.form);

    Module1 m;
    InitialiseModule(m);
    OpenDialog dialog(m, [] {});
    dialog.show();
    ExpectReadable(&dialog);
}

}  // namespace
}  // namespace kelt

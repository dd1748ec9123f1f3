// The windows as a screen reader finds them: Qt's accessibility interfaces,
// walked from each window down. Every visible control must have a name of
// its own: not empty, and not just the caption of a frame (or window) it
// lies in.
#include "shell/MainMenu.hpp"
#include "shell/HistoryWindow.hpp"
#include <QTest>
#include <QTreeView>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QComboBox>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "shell/OpenDialog.hpp"

namespace kelt {
namespace {

// Roles of what a user works with or looks at; labels and frames are
// named by their own text and captions.
bool IsControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::ScrollBar:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::Table:
        case QAccessible::Graphic:
            return true;
        default:
            return false;
    }
}

struct Walk {
    QStringList problems;
    QStringList controls;  // "role name" of every control checked

    void From(QWidget* window) {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(root, nullptr);
        Visit(root, {root->text(QAccessible::Name)});
    }

    void Visit(QAccessibleInterface* parent, const QStringList& frames) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            auto* w = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
            // Lines of lists and trees are named by their text.
            if (!w || !w->isVisible()) continue;
            // A scroll area's own bars belong to the area, which is named.
            if (w->parentWidget() && w->parentWidget()->objectName().startsWith(QLatin1String("qt_scrollarea_")))
                continue;
            const QString name = child->text(QAccessible::Name).trimmed();
            const bool control = IsControlRole(child->role()) || (w->focusPolicy() & Qt::TabFocus);
            if (control) {
                controls << QStringLiteral("%1 %2").arg(child->role()).arg(name);
                const QString where = w->objectName() + " (" + frames.join(" / ") + ")";
                if (name.isEmpty())
                    problems << where + ": no name";
                else if (frames.contains(name, Qt::CaseInsensitive))
                    problems << where + ": only its frame's caption";
            }
            Visit(child, name.isEmpty() || control ? frames : frames + QStringList{name});
        }
    }
};

QString RoleAndName(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return QStringLiteral("%1 %2").arg(i->role()).arg(i->text(QAccessible::Name));
}

TEST(Accessibility, TheHistoryWindowsControlsHaveNamesOfTheirOwn) {
    test::MainWindowFixture main;
    HistoryWindow* history = test::OpenHistoryWithAStep(main);
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->List()->model()->rowCount(), 1);
    Walk walk;
    walk.From(history);
    EXPECT_FALSE(walk.controls.isEmpty());
    EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join("\n").toStdString();
}

TEST(Accessibility, EveryVisibleControlOfEveryWindowHasANameOfItsOwn) {
    {
        Module1 m;
        OpenDialog open(m, [] {});
        open.show();
        Walk walk;
        walk.From(&open);
        EXPECT_EQ(walk.controls.size(), 3);  // folders, files, "CANCEL"
        EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join("\n").toStdString();
    }
    {
        test::MainWindowFixture main;
        auto* bar = main.form->MenuScroll();
        QAccessibleInterface* barFace = QAccessible::queryAccessibleInterface(bar);
        for (int page = 0; page < MainWindow::kPageCount; ++page) {
            main.GoToPage(page);
            Walk walk;
            walk.From(main.form.get());
            EXPECT_TRUE(walk.problems.isEmpty()) << "page " << page << "\n" << walk.problems.join("\n").toStdString();
            // The page bar is "Page" and tells which page is in front.
            EXPECT_EQ(barFace->text(QAccessible::Name), "Page");
            ASSERT_NE(barFace->valueInterface(), nullptr);
            EXPECT_EQ(barFace->valueInterface()->currentValue().toInt(), page);
            const QString shown = page == 9    ? "Start-Up, Timers & Fake Enemies"
                                  : page == 10 ? "Pick-Up"
                                               : qobject_cast<QGroupBox*>(main.form->Frame1(page))->title();
            EXPECT_EQ(barFace->text(QAccessible::Value), shown);
        }
        // Pictures: the species by name, the page in the description.
        QAccessibleInterface* kraid = QAccessible::queryAccessibleInterface(main.Image1(23));
        EXPECT_EQ(kraid->text(QAccessible::Name), "Kraid");
        EXPECT_EQ(kraid->text(QAccessible::Description), "Page Brinstar");
        main.GoToPage(8);
        EXPECT_EQ(RoleAndName(main.Find(QStringLiteral("PalettePreview"))),
                  QStringLiteral("%1 Suit figure").arg(QAccessible::Graphic));
        // On Linux Qt names a drop-down list by its entry; what it is for is
        // its description.
        QAccessibleInterface* suit = QAccessible::queryAccessibleInterface(main.Find(QStringLiteral("Combo1")));
        EXPECT_EQ(suit->text(QAccessible::Name), "Samus");
        EXPECT_EQ(suit->text(QAccessible::Description), "Suit");
    }
    {
        test::MapperFixture mapper;
        mapper.PressRoom(Crateria, 18);
        Walk walk;
        walk.From(mapper.form);
        EXPECT_TRUE(walk.controls.contains(QStringLiteral("%1 Row 3 X-axis").arg(QAccessible::EditableText)));
        EXPECT_TRUE(walk.controls.contains(QStringLiteral("%1 Map of Brinstar").arg(QAccessible::Graphic)));
        EXPECT_TRUE(walk.controls.contains(QStringLiteral("%1 Room preview").arg(QAccessible::Graphic)));
        // The door pane, once in front.
        QWidget* enemies = mapper.Find(QStringLiteral("Frame1_0"));
        QTest::mouseDClick(enemies, Qt::LeftButton, {}, QPoint(Px(3700), Px(6000)));
        walk.From(mapper.form);
        EXPECT_TRUE(walk.controls.contains(QStringLiteral("%1 Room ID").arg(QAccessible::EditableText)));
        EXPECT_TRUE(walk.controls.contains(QStringLiteral("%1 Bottom").arg(QAccessible::RadioButton)));
        EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join("\n").toStdString();
    }
}

}  // namespace
}  // namespace kelt

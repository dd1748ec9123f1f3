// The windows with the keyboard alone: keys go to whatever has the focus,
// as they do for a user. Opening an image, selecting a species, pressing
// every button of the mapper, and where Tab may stop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QSignalSpy>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "mapper/DoorPane.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/Startup.hpp"
#include "core/species/GalleryNavigation.hpp"

namespace kelt {
namespace {

void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QWidget* Focus() { return QApplication::focusWidget(); }

// A key as the keyboard sends it: to the widget with the focus.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = Focus();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

TEST(Keyboard, TheOpenDialogOpensAnImageWithEnterAndEndsWithEscape) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool opened;
    };
    const Case cases[] = {
        {"Return on the file the list starts on", {Qt::Key_Return}, true},
        {"keypad Enter", {Qt::Key_Enter}, true},
        {"down to the second file, Return", {Qt::Key_Down, Qt::Key_Return}, true},
        {"Escape", {Qt::Key_Escape}, false},
        {"Tab to CANCEL, Escape", {Qt::Key_Tab, Qt::Key_Escape}, false},
        {"Tab to the folders, Return opens no file", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempImage image;
        test::TempImage other(demo::BuildDemoImage(), QStringLiteral("SECOND.SMC"));
        QFile::copy(other.Path(), QDir(image.Folder()).filePath("SECOND.SMC"));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(image.Folder());
        Module1 m;
        int ends = 0;
        {
            Startup startup(m, [&] { ++ends; });
            startup.Main();
            Activate(startup.Dialog());
            EXPECT_EQ(Focus(), startup.Dialog()->File1());
            for (const int k : c.keys) Key(k);
            EXPECT_EQ(startup.Window() != nullptr, c.opened);
            if (c.opened) {
                EXPECT_EQ(QFileInfo(QString::fromStdString(m.Image.Path())).fileName(),
                          c.keys.size() == 2 ? "SECOND.SMC" : "DEMO.SMC");
                EXPECT_TRUE(startup.Window()->isVisible());
                EXPECT_FALSE(startup.Window()->findChild<QLineEdit*>("PROP_0")->text().isEmpty());
                EXPECT_EQ(ends, 0);
            } else {
                EXPECT_TRUE(m.ImagePathStem.empty());
                // Escape ends the program as "CANCEL" does; Return on a folder does not.
                EXPECT_EQ(ends, c.keys.back() == Qt::Key_Escape ? 1 : 0);
            }
        }
        QDir::setCurrent(previous);
    }
}

TEST(Keyboard, ASpeciesIsReachedWithTabAndArrowsAndSelectedWithSpaceOrReturn) {
    struct Case {
        int page;
        std::vector<int> arrows;
        int key;
        int species;
    };
    const Case cases[] = {
        {0, {}, Qt::Key_Return, 2},                                           // the first of Crateria's reading order
        {0, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, Qt::Key_Space, 9},  // below the statue
        {1, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, Qt::Key_Space, 23},
        {6, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, Qt::Key_Enter, 70},  // the last stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        test::MainWindowFixture w;
        Activate(w.form.get());
        ASSERT_EQ(Focus(), w.form->MenuScroll());  // the keyboard starts on the page bar
        for (int p = 0; p < c.page; ++p) Key(Qt::Key_Right);
        ASSERT_EQ(w.form->FrontPage(), c.page);
        // Tab on until a picture has the focus: the page's first.
        for (int i = 0; i < 12 && !Focus()->objectName().startsWith("Image1_"); ++i) Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), w.Image1(GalleryReadingOrder(c.page).front()));
        for (const int k : c.arrows) Key(k);
        ASSERT_EQ(Focus(), w.Image1(c.species)) << Focus()->objectName().toStdString();
        // Framed and named as pointing frames and names it.
        const auto& name = SpeciesCatalogue()[static_cast<std::size_t>(c.species)].name;
        EXPECT_EQ(w.form->windowTitle().toStdString(), "Vorlo - " + std::string(name) + " \u2014 DEMO.SMC");
        for (int s = 0; s < kSpeciesCount; ++s)
            ASSERT_EQ(w.Image1(s)->frameShape() == QFrame::Box, s == c.species) << s;

        test::MainWindowFixture::Type(w.Prop(0), "4321");  // typed for species 0, written by the selection
        w.Image1(c.species)->setFocus();
        Key(c.key);
        EXPECT_EQ(w.m.CurrentSpecies, c.species);
        EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0xE1, 0x10}));
        const auto hp = w.image.At(test::SpeciesOffset(c.species), 2);
        EXPECT_EQ(w.Prop(0)->text(), QString::number(hp[0] + 256 * hp[1]));
    }
}

// Tab visits only controls the window shows whole: never a box below its
// bottom edge, nor one the bottom cuts.
TEST(Keyboard, TabNeverStopsWhereTheWindowHeightHides) {
    test::MainWindowFixture w;
    Activate(w.form.get());
    for (const int page : {0, 7, 8, 9, 4}) {
        if (page) w.GoToPage(page);
        w.form->MenuScroll()->setFocus();
        QSet<QWidget*> visited;
        for (int i = 0; i < 40; ++i) {
            Key(Qt::Key_Tab);
            QWidget* f = Focus();
            const QRect r(f->mapTo(w.form.get(), QPoint(0, 0)), f->size());
            EXPECT_TRUE(w.form->rect().contains(r)) << "page " << page << ": " << f->objectName().toStdString();
            visited.insert(f);
        }
        // The property boxes are stops exactly while the window shows them.
        EXPECT_EQ(visited.contains(w.Prop(0)), page <= 6) << page;
        EXPECT_EQ(visited.contains(w.Prop(4)), page <= 6) << page;  // whole from the start
    }

    // In the mapper, Tab stays in the pane in front; the enemy rows are one
    // stop, left in one Tab, and the arrows reach every row inside them.
    test::MapperFixture mapper;
    Activate(mapper.form);
    mapper.Box("TextX", 0)->setFocus();
    QSet<QWidget*> visited;
    for (int i = 0; i < 30; ++i) {
        Key(Qt::Key_Tab);
        QWidget* f = Focus();
        const int bottom = f->mapTo(mapper.form, QPoint(0, f->height() - 1)).y();
        EXPECT_TRUE(f->isVisible() && bottom < mapper.form->height()) << f->objectName().toStdString();
        EXPECT_FALSE(mapper.form->Doors()->isAncestorOf(f)) << f->objectName().toStdString();
        visited.insert(f);
    }
    EXPECT_TRUE(visited.contains(mapper.Find<QWidget>("Command1")));  // "Place Enemies"
    EXPECT_TRUE(visited.contains(mapper.Map(0)));
    int rowStops = 0;
    for (QWidget* v : visited) rowStops += v->objectName().startsWith("Text") ? 1 : 0;
    EXPECT_EQ(rowStops, 1);
    mapper.Box("TextX", 0)->setFocus();
    for (int i = 0; i < 19; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(Focus(), mapper.Box("TextX", 19));
    Key(Qt::Key_End);
    for (int i = 0; i < 10; ++i) Key(Qt::Key_Right);  // at the text's end: column by column
    EXPECT_EQ(Focus(), mapper.Box("TextPropX", 19));
    Key(Qt::Key_Up);
    EXPECT_EQ(Focus(), mapper.Box("TextPropX", 18));
    // Tab comes back to the box last used.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focus(), mapper.Box("TextPropX", 18));
}

TEST(Keyboard, EveryMapperButtonIsPressedBySpaceAndByReturn) {
    struct Case {
        const char* button;
        bool doorPane;
    };
    const Case cases[] = {
        {"Check1", false},       {"WhichMap_0", false},   {"WhichMap_3", false},   {"WhichMap_6", false},
        {"Command1", false},     {"DoorOption1_4", true}, {"DoorOption1_5", true}, {"DoorOption1_6", true},
        {"DoorOption1_7", true}, {"Command2", true},
    };
    test::MapperFixture w;
    Activate(w.form);
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (key == Qt::Key_Space ? " Space" : " Return"));
            w.Reopen();
            Activate(w.form);
            if (c.doorPane) {
                w.Box("TextX", 0)->setFocus();
                Key(Qt::Key_F6);  // the door pane comes to the front, and the focus with it
                ASSERT_TRUE(w.form->Doors()->isVisible());
                EXPECT_TRUE(w.form->Doors()->isAncestorOf(Focus()));
            }
            w.PressRoom(Crateria, 0);
            auto* button = w.Find<QAbstractButton>(QString::fromLatin1(c.button));
            button->setFocus();
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            test::MessageCatcher catcher;
            const bool checkedBefore = button->isChecked();
            const auto before = w.image.Bytes();
            if (QString(c.button) == "Command1") {
                w.Retype(w.Box("TextSpeed", 2), "BEEF");
                button->setFocus();
            }
            Key(key);
            EXPECT_EQ(clicks.count(), 1);
            // What the press did, as a click would have done it.
            const QString name = QString::fromLatin1(c.button);
            if (name == "Check1") {
                EXPECT_NE(button->isChecked(), checkedBefore);
                EXPECT_EQ(w.form->RoomVisible(Crateria, 0), button->isChecked());
            } else if (name.startsWith("WhichMap_") || name.startsWith("DoorOption1_")) {
                EXPECT_TRUE(button->isChecked());
            }
            if (name == "WhichMap_3") {
                EXPECT_EQ(w.form->childAt(Px(5000), Px(2000)), w.Map(Maridia));
            }
            if (name == "DoorOption1_6") {
                EXPECT_TRUE(w.Find<QLineEdit>(QStringLiteral("Door1_1"))->text().endsWith("06"));
            }
            if (name == "Command1") {
                EXPECT_EQ(w.image.At(0x108629 + 32 + 10, 2), (std::vector<std::uint8_t>{0xEF, 0xBE}));
            } else {
                EXPECT_TRUE(w.image.Bytes() == before);
            }
            EXPECT_EQ(catcher.texts.size(), name == "Command2" ? 1 : 0);  // Place Door without a line says so
        }
    }
}

}  // namespace
}  // namespace kelt

/*
 * Builds a table of named writing actions, each of which makes a Scene for a headered or
 * unheadered image. A scene owns a fixture window, runs a prepare step in its constructor that
 * leaves an edit pending, and keeps the single gesture that writes for Act. MainScene wraps a
 * MainWindowFixture and MapperScene wraps a MapperFixture. Both expose the fixture's image and
 * Module1 through the Scene interface, so one test loop can handle either kind. Each make call
 * builds a fresh fixture, so no two scenes share a window.
 */
#pragma once
// Every action of the windows that writes to the image, each prepared up to
// the gesture that writes, so that one table can run them all under faults
// or on both kinds of image.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "core/mapper/RoomShapes.hpp"
#include "palette/PalettePage.hpp"

namespace kelt::test {

// One window, prepared up to the gesture that writes.
struct Scene {
    // Scenes are held as unique_ptr<Scene>, so this virtual destructor is what lets the derived
    // fixture be torn down when the base pointer is deleted.
    virtual ~Scene() = default;
    virtual TempImage& Image() = 0;
    virtual Module1& State() = 0;
    virtual void Act() = 0;
};

struct MainScene : Scene {
    // The member w is constructed before the body calls prepare. It gets StripCopierHeader as its
    // setup when unheadered, and an empty std::function otherwise. Prepare is used once here and
    // then dropped, while act is kept for Act.
    MainScene(bool unheadered, std::function<void(MainWindowFixture&)> prepare,
              std::function<void(MainWindowFixture&)> act)
        : w(unheadered ? StripCopierHeader : std::function<void(TempImage&)>{}), act_(std::move(act)) {
        prepare(w);
    }
    TempImage& Image() override { return w.image; }
    Module1& State() override { return w.m; }
    void Act() override { act_(w); }
    MainWindowFixture w;
    std::function<void(MainWindowFixture&)> act_;
};

struct MapperScene : Scene {
    // Unlike MainScene, the mapper fixture takes the unheadered flag itself instead of a setup
    // function.
    MapperScene(bool unheadered, std::function<void(MapperFixture&)> prepare, std::function<void(MapperFixture&)> act)
        : w(unheadered), act_(std::move(act)) {
        prepare(w);
    }
    TempImage& Image() override { return w.image; }
    Module1& State() override { return w.m; }
    void Act() override { act_(w); }
    MapperFixture w;
    std::function<void(MapperFixture&)> act_;
};

// make takes the unheadered flag and returns a scene that is already prepared but has not yet
// acted; name tells the rows apart.
struct WritingAction {
    const char* name;
    std::function<std::unique_ptr<Scene>(bool unheadered)> make;
};

// With no position given, QTest clicks at the widget's centre.
inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// The function-local static is built once, on the first call; its lambdas capture nothing, so each
// row can be reused for any number of scenes.
inline const std::vector<WritingAction>& WritingActions() {
    static const std::vector<WritingAction> actions = {
        {"species click",
         [](bool u) {
             // Typing 1234 into Prop(0) leaves a value pending, and clicking another species is
             // what writes it.
             return std::make_unique<MainScene>(
                 u, [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234")); },
                 [](MainWindowFixture& w) { w.ClickSpecies(1); });
         }},
        {"Set Properties",
         [](bool u) {
             return std::make_unique<MainScene>(
                 u,
                 [](MainWindowFixture& w) {
                     // The stats box is only reachable after switching the page; the value 300
                     // stays pending until Command5_0 is pressed.
                     w.GoToPage(9);
                     MainWindowFixture::Type(w.Stats(0), QStringLiteral("300"));
                 },
                 [](MainWindowFixture& w) { Click(w.Find<QPushButton>(QStringLiteral("Command5_0"))); });
         }},
        {"close of the main window",
         [](bool u) {
             // Prop(1) holds 77, still unwritten, when the window is closed.
             return std::make_unique<MainScene>(
                 u, [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(1), QStringLiteral("77")); },
                 [](MainWindowFixture& w) { w.form->close(); });
         }},
        {"Set Color",
         [](bool u) {
             return std::make_unique<MainScene>(
                 u,
                 [](MainWindowFixture& w) {
                     w.GoToPage(8);
                     // Key_End moves the Scroll_0 bar of the Frame1_8 page to its maximum, and
                     // Command3 on the same page is what writes.
                     auto* red = w.Find<PalettePage>(QStringLiteral("Frame1_8"))->findChild<QScrollBar*>("Scroll_0");
                     QTest::keyClick(red, Qt::Key_End);
                 },
                 [](MainWindowFixture& w) {
                     Click(w.Find<PalettePage>(QStringLiteral("Frame1_8"))->findChild<QPushButton*>("Command3"));
                 });
         }},
        {"Save Text",
         [](bool u) {
             return std::make_unique<MainScene>(
                 u,
                 [](MainWindowFixture& w) {
                     w.GoToPage(7);
                     // Text1 is filled by Get Text first, so the edit works on the image's own
                     // text. The cursor then goes to the start of the second line, where Delete
                     // and Q replace one character.
                     Click(w.Find<QPushButton>(QStringLiteral("Command2")));  // Get Text
                     auto* text1 = w.Find<QPlainTextEdit>(QStringLiteral("Text1"));
                     text1->moveCursor(QTextCursor::Start);
                     text1->moveCursor(QTextCursor::Down);
                     QTest::keyClick(text1, Qt::Key_Delete);
                     QTest::keyClicks(text1, QStringLiteral("Q"));
                 },
                 [](MainWindowFixture& w) { Click(w.Find<QPushButton>(QStringLiteral("Command1"))); });
         }},
        {"Place Enemies",
         [](bool u) {
             return std::make_unique<MapperScene>(
                 u,
                 [](MapperFixture& w) {
                     // Selects room 18 of Crateria, then retypes the X box of row 0 and the Y box
                     // of row 3 before the enemies are placed.
                     w.PressRoom(Crateria, 18);
                     w.Retype(w.Box("TextX", 0), QStringLiteral("0123"));
                     w.Retype(w.Box("TextY", 3), QStringLiteral("0456"));
                 },
                 [](MapperFixture& w) { w.PlaceEnemies(); });
         }},
        {"Place Door",
         [](bool u) {
             return std::make_unique<MapperScene>(
                 u,
                 [](MapperFixture& w) {
                     auto* list = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
                     // Selects room 18 on the Crateria map at the pixel that selects it, then
                     // picks the first door line. visualItemRect gives viewport coordinates, which
                     // is why those clicks go to the list's viewport rather than the list itself.
                     const QPoint landing = MapperFixture::PixelSelecting(Crateria, 18);
                     QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
                     QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
                     const QPoint line = list->visualItemRect(list->item(0)).center();
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
                     QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
                     Click(w.Find<QRadioButton>(QStringLiteral("DoorOption1_6")));
                 },
                 [](MapperFixture& w) { Click(w.Find<QPushButton>(QStringLiteral("Command2"))); });
         }},
    };
    // A reference to the static, valid for the rest of the program.
    return actions;
}

}  // namespace kelt::test

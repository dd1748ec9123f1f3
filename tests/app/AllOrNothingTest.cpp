// Every writing action of the windows, with every file call of its write
// made to fail in every way: the image stays byte for byte as it was, no
// journal is left beside it, and a "KELT" box names the file.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "FaultyFiles.hpp"
#include "MainWindowFixture.hpp"
#include "MapperWindowSupport.hpp"
#include "image/Journal.hpp"
#include "mapper/RoomShapes.hpp"
#include "palette/PalettePage.hpp"

namespace kelt::test {
namespace {

using Op = FaultyFiles::Op;

// One window, prepared up to the gesture that writes.
struct Scene {
    virtual ~Scene() = default;
    virtual TempImage& Image() = 0;
    virtual Module1& State() = 0;
    virtual void Act() = 0;
};

struct MainScene : Scene {
    explicit MainScene(std::function<void(MainWindowFixture&)> prepare, std::function<void(MainWindowFixture&)> act)
        : act_(std::move(act)) {
        prepare(w);
    }
    TempImage& Image() override { return w.image; }
    Module1& State() override { return w.m; }
    void Act() override { act_(w); }
    MainWindowFixture w;
    std::function<void(MainWindowFixture&)> act_;
};

struct MapperScene : Scene {
    explicit MapperScene(std::function<void(MapperWindow&)> prepare, std::function<void(MapperWindow&)> act)
        : act_(std::move(act)) {
        prepare(w);
    }
    TempImage& Image() override { return w.image; }
    Module1& State() override { return w.m; }
    void Act() override { act_(w); }
    MapperWindow w;
    std::function<void(MapperWindow&)> act_;
};

struct WritingAction {
    const char* name;
    std::function<std::unique_ptr<Scene>()> make;
};

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

const std::vector<WritingAction>& Actions() {
    static const std::vector<WritingAction> actions = {
        {"species click",
         [] {
             return std::make_unique<MainScene>(
                 [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(0), QStringLiteral("1234")); },
                 [](MainWindowFixture& w) { w.ClickSpecies(1); });
         }},
        {"Set Properties",
         [] {
             return std::make_unique<MainScene>(
                 [](MainWindowFixture& w) {
                     w.GoToPage(9);
                     MainWindowFixture::Type(w.Stats(0), QStringLiteral("300"));
                 },
                 [](MainWindowFixture& w) { Click(w.Find<QPushButton>(QStringLiteral("Command5_0"))); });
         }},
        {"close of the main window",
         [] {
             return std::make_unique<MainScene>(
                 [](MainWindowFixture& w) { MainWindowFixture::Type(w.Prop(1), QStringLiteral("77")); },
                 [](MainWindowFixture& w) { w.form->close(); });
         }},
        {"Set Color",
         [] {
             return std::make_unique<MainScene>(
                 [](MainWindowFixture& w) {
                     w.GoToPage(8);
                     auto* red = w.Find<PalettePage>(QStringLiteral("Frame1_8"))->findChild<QScrollBar*>("Scroll_0");
                     QTest::keyClick(red, Qt::Key_End);
                 },
                 [](MainWindowFixture& w) {
                     Click(w.Find<PalettePage>(QStringLiteral("Frame1_8"))->findChild<QPushButton*>("Command3"));
                 });
         }},
        {"Save Text",
         [] {
             return std::make_unique<MainScene>(
                 [](MainWindowFixture& w) {
                     w.GoToPage(7);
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
         [] {
             return std::make_unique<MapperScene>(
                 [](MapperWindow& w) {
                     w.PressRoom(Crateria, 18);
                     w.Retype(w.Box("TextX", 0), QStringLiteral("0123"));
                     w.Retype(w.Box("TextY", 3), QStringLiteral("0456"));
                 },
                 [](MapperWindow& w) { w.PlaceEnemies(); });
         }},
        {"Place Door",
         [] {
             return std::make_unique<MapperScene>(
                 [](MapperWindow& w) {
                     auto* list = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
                     const QPoint landing = MapperWindow::PixelSelecting(Crateria, 18);
                     QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
                     QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
                     const QPoint line = list->visualItemRect(list->item(0)).center();
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
                     QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
                     Click(w.Find<QRadioButton>(QStringLiteral("DoorOption1_6")));
                 },
                 [](MapperWindow& w) { Click(w.Find<QPushButton>(QStringLiteral("Command2"))); });
         }},
    };
    return actions;
}

bool IsFaultPoint(const FaultyFiles::Call& c) {
    return c.op == Op::Write || c.op == Op::Sync || c.op == Op::SyncFolder || c.op == Op::Close || c.op == Op::Remove;
}

TEST(AllOrNothing, EveryWritingActionAtEveryFaultPointLeavesTheImageAsItWas) {
    const FaultyFiles::Fault kinds[] = {FaultyFiles::Fault::Eio, FaultyFiles::Fault::Enospc,
                                        FaultyFiles::Fault::ShortThenEio};
    for (const WritingAction& action : Actions()) {
        SCOPED_TRACE(action.name);
        // A clean run: what the action writes, and the calls it makes.
        std::vector<FaultyFiles::Call> calls;
        std::vector<std::uint8_t> after;
        {
            auto scene = action.make();
            FaultyFiles files;
            scene->State().Image = ImageFile(scene->Image().PathStd(), files);
            const auto before = scene->Image().Bytes();
            MessageCatcher catcher;
            scene->Act();
            calls = files.calls;
            after = scene->Image().Bytes();
            ASSERT_NE(after, before) << "the action must write something";
        }
        int points = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!IsFaultPoint(calls[i])) continue;
            ++points;
            for (const auto kind : kinds) {
                SCOPED_TRACE(::testing::Message() << "call " << i << ": " << OpName(calls[i].op) << " "
                                                  << calls[i].name << ", fault " << static_cast<int>(kind));
                auto scene = action.make();
                FaultyFiles files;
                files.Arm(i, kind);
                scene->State().Image = ImageFile(scene->Image().PathStd(), files);
                const auto before = scene->Image().Bytes();
                MessageCatcher catcher;
                scene->Act();
                const std::string path = scene->Image().PathStd();
                EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path))) << "a journal was left";
                const bool imageClose = calls[i].op == Op::Close && calls[i].name == "DEMO.SMC";
                if (imageClose) {
                    // Past the image's sync the action is done; the close has nothing left to lose.
                    EXPECT_EQ(scene->Image().Bytes(), after);
                    EXPECT_TRUE(catcher.texts.filter("could not").isEmpty()) << catcher.texts.join("|").toStdString();
                    continue;
                }
                EXPECT_TRUE(scene->Image().Bytes() == before) << "the image changed";
                const QStringList told = catcher.texts.filter(QStringLiteral("DEMO.SMC"));
                ASSERT_EQ(told.size(), 1) << catcher.texts.join("|").toStdString();
                EXPECT_TRUE(told[0].contains(QStringLiteral("nothing was"), Qt::CaseInsensitive) ||
                            told[0].contains(QStringLiteral("as it was")))
                    << told[0].toStdString();
            }
        }
        EXPECT_GE(points, 7) << "journal write, sync and close, folder sync, image write and sync, removal, close";
    }
}

}  // namespace
}  // namespace kelt::test

// From start-up to the main window, and the ways the program ends before it.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "TestSupport.hpp"
#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "shell/MainMenu.hpp"
#include "shell/StatusLine.hpp"
#include "shell/Twips.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt {
namespace {

// Runs start-up in the image's folder as the program's current folder.
struct StartRun {
    explicit StartRun(const QString& name = QStringLiteral("DEMO.SMC"),
                      const std::vector<std::uint8_t>& bytes = demo::BuildDemoImage())
        : image(bytes, name) {
        previous = QDir::currentPath();
        QDir::setCurrent(image.Folder());
        before = image.Bytes();
        startup.Main();
    }
    ~StartRun() { QDir::setCurrent(previous); }
    QListWidgetItem* FileItem(const QString& name) const {
        return startup.Dialog()->File1()->findItems(name, Qt::MatchExactly).value(0);
    }
    void DoubleClick(const QString& name) const {
        QListWidget* list = startup.Dialog()->File1();
        const QRect r = list->visualItemRect(FileItem(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    test::TempImage image;
    QString previous;
    std::vector<std::uint8_t> before;
    Module1 m;
    int ends = 0;
    Startup startup{m, [this] { ++ends; }};
};

TEST(Startup, DialogListsTheCurrentFolderAndCancelEndsWithoutTouchingTheFile) {
    StartRun run;
    ASSERT_NE(run.startup.Dialog(), nullptr);
    EXPECT_TRUE(run.startup.Dialog()->isVisible());
    EXPECT_EQ(run.startup.Dialog()->Folder(), QDir(run.image.Folder()).absolutePath());
    ASSERT_NE(run.FileItem("DEMO.SMC"), nullptr);
    EXPECT_EQ(run.m.SpeciesOffsetTable[0], 0x107103);  // Main's constants are in place
    QTest::mouseClick(run.startup.Dialog()->Command1(0), Qt::LeftButton);
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.startup.MainWindow(), nullptr);
    EXPECT_TRUE(run.m.ImagePathStem.empty());
    EXPECT_EQ(run.image.Bytes(), run.before);
}

TEST(Startup, ClosingTheDialogWithoutAChoiceEnds) {
    StartRun run;
    run.startup.Dialog()->close();
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.startup.MainWindow(), nullptr);
    EXPECT_EQ(run.image.Bytes(), run.before);
}

TEST(Startup, DoubleClickOpensTheMainWindowOnSpeciesZero) {
    // A lower-case extension is listed, chosen and reached all the same.
    StartRun run(QStringLiteral("Demo.smc"));
    QListWidget* list = run.startup.Dialog()->File1();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(run.FileItem("Demo.smc")).center());
    EXPECT_EQ(run.startup.MainWindow(), nullptr);  // one click only selects
    run.DoubleClick("Demo.smc");

    Form1* form = run.startup.MainWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    const QString folder = QDir(run.image.Folder()).absolutePath();
    EXPECT_EQ(QString::fromStdString(run.m.Image.Path()), folder + "/Demo.smc");
    EXPECT_EQ(QString::fromStdString(run.m.ImagePathStem), folder + "/Demo");
    const auto hp = run.image.At(SpeciesOffsetTable()[0], 2);
    EXPECT_EQ(form->findChild<QLineEdit*>("PROP_0")->text(), QString::number(hp[0] + 256 * hp[1]));
    EXPECT_EQ(form->FrontPage(), 0);
    // With the menu bar above and the status line below.
    EXPECT_EQ(form->height(), form->Menu()->height() + ClientHeightForOuterTw(5910) + StatusLine::Of(form)->height());
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(run.image.Bytes(), run.before);

    form->close();
    EXPECT_EQ(run.ends, 1);
}

TEST(Startup, AFileOfNoImageSizeIsRefusedAtTheDialogAndNeverWritten) {
    // 32 KiB: the species records would lie beyond its end.
    StartRun run(QStringLiteral("SHORT.SMC"), std::vector<std::uint8_t>(0x8000, 0xFF));
    test::MessageCatcher catcher;
    run.DoubleClick("SHORT.SMC");
    EXPECT_EQ(run.startup.MainWindow(), nullptr);
    ASSERT_NE(run.startup.Dialog(), nullptr);
    EXPECT_TRUE(run.startup.Dialog()->isVisible()) << "another file can be picked";
    ASSERT_EQ(catcher.titles, QStringList{"KELT"});
    EXPECT_TRUE(catcher.texts[0].contains("SHORT.SMC"));
    EXPECT_TRUE(catcher.texts[0].contains("32768 bytes")) << catcher.texts[0].toStdString();
    EXPECT_TRUE(run.m.ImagePathStem.empty());
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(run.image.Bytes(), run.before);
}

}  // namespace
}  // namespace kelt

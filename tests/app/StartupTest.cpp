// From start-up to the main window, and the ways the program ends before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "TestSupport.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/CommandLine.hpp"
#include "shell/MainWindow.hpp"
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
    // file: what the command line names, empty for none.
    explicit StartRun(const QString& name = QStringLiteral("DEMO.SMC"),
                      const std::vector<std::uint8_t>& bytes = demo::BuildDemoImage(), const QString& file = {})
        : image(bytes, name) {
        // The previous folder is saved before the switch so the destructor can restore it. The
        // bytes are snapshotted before Main runs, so each test can show the file was never
        // written. Main runs with the image's folder current, which is why the dialog lists that
        // folder.
        previous = QDir::currentPath();
        QDir::setCurrent(image.Folder());
        before = image.Bytes();
        startup.Main(file);
    }
    ~StartRun() { QDir::setCurrent(previous); }
    // QList::value(0) yields nullptr when no item matches exactly, so tests can ASSERT_NE on the
    // result instead of indexing an empty list.
    QListWidgetItem* FileItem(const QString& name) const {
        return startup.Dialog()->File1()->findItems(name, Qt::MatchExactly).value(0);
    }
    // A plain click comes first, as a user's would, so the item is selected before the
    // double-click lands on the centre of its rectangle.
    void DoubleClick(const QString& name) const {
        QListWidget* list = startup.Dialog()->File1();
        const QRect r = list->visualItemRect(FileItem(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Members are built in declaration order. The image file exists before the constructor body,
    // and m and ends exist before startup's initializer takes them.
    test::TempImage image;
    QString previous;
    std::vector<std::uint8_t> before;
    Module1 m;
    int ends = 0;
    // The end callback only counts its calls. A test reads ends to see how many times start-up
    // asked the program to end, with 0 meaning it is still running.
    Startup startup{m, [this] { ++ends; }};
};

// Command1(0) is the dialog's cancel button. It must end the program exactly once, open no window,
// leave no image path, and write nothing.
TEST(Startup, DialogListsTheCurrentFolderAndCancelEndsWithoutTouchingTheFile) {
    StartRun run;
    ASSERT_NE(run.startup.Dialog(), nullptr);
    EXPECT_TRUE(run.startup.Dialog()->isVisible());
    EXPECT_EQ(run.startup.Dialog()->Folder(), QDir(run.image.Folder()).absolutePath());
    ASSERT_NE(run.FileItem("DEMO.SMC"), nullptr);
    EXPECT_EQ(run.m.SpeciesOffsetTable[0], 0x107103);  // Main's constants are in place
    QTest::mouseClick(run.startup.Dialog()->Command1(0), Qt::LeftButton);
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.startup.Window(), nullptr);
    EXPECT_TRUE(run.m.ImagePathStem.empty());
    EXPECT_EQ(run.image.Bytes(), run.before);
}

// Closing the dialog's window counts as the same single end as cancel.
TEST(Startup, ClosingTheDialogWithoutAChoiceEnds) {
    StartRun run;
    run.startup.Dialog()->close();
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.startup.Window(), nullptr);
    EXPECT_EQ(run.image.Bytes(), run.before);
}

TEST(Startup, DoubleClickOpensTheMainWindowOnSpeciesZero) {
    // A lower-case extension is listed, chosen and reached all the same.
    StartRun run(QStringLiteral("Demo.smc"));
    QListWidget* list = run.startup.Dialog()->File1();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(run.FileItem("Demo.smc")).center());
    EXPECT_EQ(run.startup.Window(), nullptr);  // one click only selects
    run.DoubleClick("Demo.smc");

    MainWindow* form = run.startup.Window();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    const QString folder = QDir(run.image.Folder()).absolutePath();
    // The kept path is the absolute folder plus the name as listed. The stem is that path without
    // its extension.
    EXPECT_EQ(QString::fromStdString(run.m.Image.Path()), folder + "/Demo.smc");
    EXPECT_EQ(QString::fromStdString(run.m.ImagePathStem), folder + "/Demo");
    // Hit points are two little-endian bytes, so 0x2C 0x01 shows as 44 + 256 * 1 = 300 in PROP_0.
    const auto hp = run.image.At(SpeciesOffsetTable()[0], 2);
    EXPECT_EQ(form->findChild<QLineEdit*>("PROP_0")->text(), QString::number(hp[0] + 256 * hp[1]));
    EXPECT_EQ(form->FrontPage(), 0);
    // With the menu bar above and the status line below.
    EXPECT_EQ(form->height(), form->Menu()->height() + ClientHeightForOuterTw(6285) + StatusLine::Of(form)->height());
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(run.image.Bytes(), run.before);

    // Only closing the main window ends the program here, raising ends from 0 to 1.
    form->close();
    EXPECT_EQ(run.ends, 1);
}

// The file is 0x8000 bytes of 0xFF. The refusal must name both the file and its size, 32768 bytes,
// while leaving the dialog up and ends at 0.
TEST(Startup, AFileOfNoImageSizeIsRefusedAtTheDialogAndNeverWritten) {
    // 32 KiB: the species records would lie beyond its end.
    StartRun run(QStringLiteral("SHORT.SMC"), std::vector<std::uint8_t>(0x8000, 0xFF));
    test::MessageCatcher catcher;
    run.DoubleClick("SHORT.SMC");
    EXPECT_EQ(run.startup.Window(), nullptr);
    ASSERT_NE(run.startup.Dialog(), nullptr);
    EXPECT_TRUE(run.startup.Dialog()->isVisible()) << "another file can be picked";
    ASSERT_EQ(catcher.titles, QStringList{"KELT"});
    EXPECT_TRUE(catcher.texts[0].contains("SHORT.SMC"));
    EXPECT_TRUE(catcher.texts[0].contains("32768 bytes")) << catcher.texts[0].toStdString();
    EXPECT_TRUE(run.m.ImagePathStem.empty());
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(run.image.Bytes(), run.before);
}

TEST(Startup, AnImageNamedAtStartOpensTheMainWindowWithoutTheDialog) {
    // Named relative to the current folder, as a shell passes it; the path
    // kept is the one the dialog would have made.
    StartRun run(QStringLiteral("DEMO.SMC"), demo::BuildDemoImage(), QStringLiteral("./sub/../DEMO.SMC"));
    MainWindow* form = run.startup.Window();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    ASSERT_NE(run.startup.Dialog(), nullptr);  // deleted later, as after a double-click
    // The dialog still exists but was never shown. Once the posted deferred deletions are
    // processed, Dialog() reports nullptr.
    EXPECT_FALSE(run.startup.Dialog()->testAttribute(Qt::WA_WState_ExplicitShowHide)) << "never shown";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(run.startup.Dialog(), nullptr);
    const QString folder = QDir(run.image.Folder()).absolutePath();
    EXPECT_EQ(QString::fromStdString(run.m.Image.Path()), folder + "/DEMO.SMC");
    const auto hp = run.image.At(SpeciesOffsetTable()[0], 2);
    EXPECT_EQ(form->findChild<QLineEdit*>("PROP_0")->text(), QString::number(hp[0] + 256 * hp[1]));
    EXPECT_EQ(run.ends, 0);
    EXPECT_EQ(run.image.Bytes(), run.before);
}

TEST(Startup, ARefusedImageNamedAtStartIsToldThenTheDialogComesUp) {
    struct Case {
        const char* what;
        QString file;
        const char* told;
    };
    // Each case names a file on the command line that start-up must refuse. The refusal shows a
    // box first, and then the dialog comes up on the image's folder.
    const std::vector<Case> cases = {
        {"no image size", QStringLiteral("SHORT.SMC"), "32768 bytes"},
        {"no such file", QStringLiteral("GONE.SMC"), "GONE.SMC"},
        {"a folder", QStringLiteral("."), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool dialogShownWithTheBox = false;
        // This runs while the box is still open. If any OpenDialog is visible at that moment, the
        // dialog came up before the box and the check fails.
        test::MessageCatcher catcher(QMessageBox::Ok, [&] {
            for (const QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<const OpenDialog*>(w) && w->isVisible()) dialogShownWithTheBox = true;
        });
        // The folder always holds the same 32 KiB SHORT.SMC; only the command-line name changes
        // from case to case.
        StartRun run(QStringLiteral("SHORT.SMC"), std::vector<std::uint8_t>(0x8000, 0xFF), c.file);
        ASSERT_EQ(catcher.titles, QStringList{"KELT"});
        EXPECT_FALSE(dialogShownWithTheBox) << "the box first, then the dialog";
        EXPECT_TRUE(catcher.texts[0].contains(QString::fromLatin1(c.told))) << catcher.texts[0].toStdString();
        EXPECT_EQ(run.startup.Window(), nullptr);
        ASSERT_NE(run.startup.Dialog(), nullptr);
        EXPECT_TRUE(run.startup.Dialog()->isVisible());
        EXPECT_EQ(run.startup.Dialog()->Folder(), QDir(run.image.Folder()).absolutePath()) << "as at any start";
        EXPECT_TRUE(run.m.ImagePathStem.empty());
        EXPECT_EQ(run.image.Bytes(), run.before);
        // The dialog still chooses as ever.
        run.DoubleClick("SHORT.SMC");
        EXPECT_EQ(catcher.titles.size(), 2);
        EXPECT_EQ(run.ends, 0);
    }
}

TEST(Startup, AnImageThatIsNotTheGameNamedAtStartAsksFirst) {
    // A valid size whose cartridge title is not the game's: No leaves the
    // dialog up, Yes opens it as "Open" would.
    std::vector<std::uint8_t> bytes = demo::BuildDemoImage();
    // The title sits 512 bytes later when the size is not a multiple of 0x8000, because of the
    // copier header: 0x81C0 - 0x7FC0 = 0x200.
    const std::size_t title = bytes.size() % 0x8000 ? 0x81C0 : 0x7FC0;
    bytes[title] = 'X';
    // Each answer gets a fresh catcher and a fresh run. With No, the dialog survives the deferred
    // deletions; with Yes, a window opens and the dialog is gone.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        test::MessageCatcher catcher(answer);
        StartRun run(QStringLiteral("OTHER.SFC"), bytes, QStringLiteral("OTHER.SFC"));
        ASSERT_EQ(catcher.texts.size(), 1);
        EXPECT_TRUE(catcher.texts[0].contains("Open it anyway?"));
        EXPECT_EQ(run.startup.Window() != nullptr, answer == QMessageBox::Yes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(run.startup.Dialog() != nullptr, answer == QMessageBox::No);
        EXPECT_EQ(run.image.Bytes(), run.before);
    }
}

TEST(CommandLine, ArgumentsGiveAnActionAndAtMostOneFile) {
    using A = CommandLine::Action;
    struct Case {
        QStringList args;
        A action;
        QString file;
    };
    // Help wins over every other argument, even an earlier unknown option or --version. A later
    // --version beats a file. "--" makes the next argument a file, however it looks. A second
    // file, an empty argument, or "--" after a file is an error.
    const std::vector<Case> cases = {
        {{}, A::Run, {}},
        {{"DEMO.SMC"}, A::Run, "DEMO.SMC"},
        {{"-"}, A::Run, "-"},
        {{"--", "--help"}, A::Run, "--help"},
        {{"--", "-x.smc"}, A::Run, "-x.smc"},
        {{"--help"}, A::Help, {}},
        {{"-h", "a", "b"}, A::Help, {}},
        {{"--bogus", "--help"}, A::Help, {}},
        {{"--version"}, A::Version, {}},
        {{"--version", "--help"}, A::Help, {}},
        {{"DEMO.SMC", "--version"}, A::Version, {}},
        {{"--bogus"}, A::Error, {}},
        {{"-x", "DEMO.SMC"}, A::Error, {}},
        {{"a.smc", "b.smc"}, A::Error, {}},
        {{""}, A::Error, {}},
        {{"DEMO.SMC", "--", "--help"}, A::Error, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        // A message is set only when the action is Error.
        EXPECT_EQ(line.message.isEmpty(), c.action != A::Error);
    }
    EXPECT_EQ(ParseCommandLine({"--bogus"}).message, "unknown option --bogus");
    EXPECT_TRUE(CommandLineHelp().startsWith("Usage: kelt [FILE]\n"));
}

TEST(CommandLine, QtsOwnOptionsAreLeftToQt) {
    struct Case {
        QStringList args, rest;
    };
    // Qt's options are removed along with their values. Nothing after "--" is touched, and
    // "-platformx" stays because it is not an exact option name.
    const std::vector<Case> cases = {
        {{"-platform", "offscreen", "DEMO.SMC"}, {"DEMO.SMC"}},
        {{"--style=fusion", "-reverse", "-qwindowtitle", "T", "DEMO.SMC"}, {"DEMO.SMC"}},
        {{"-stylesheet", "a.qss", "--bogus"}, {"--bogus"}},
        {{"DEMO.SMC", "--", "-platform", "x"}, {"DEMO.SMC", "--", "-platform", "x"}},
        {{"-platformx"}, {"-platformx"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutQtOptions(c.args), c.rest) << c.args.join(' ').toStdString();
}

}  // namespace
}  // namespace kelt

// The same user actions on the image with its copier header and on the
// usual unheadered dump: the same cartridge bytes change, the same texts
// show. And what the user sees when an image is chosen.
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <map>

#include "WritingActions.hpp"
#include "core/image/Journal.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/MainWindow.hpp"
#include "shell/Startup.hpp"

namespace kelt::test {
namespace {

// The bytes an action changed, by cartridge offset (file offset less the
// header), so the two kinds compare directly.
std::map<std::int64_t, std::uint8_t> Changes(const std::vector<std::uint8_t>& before,
                                             const std::vector<std::uint8_t>& after, int header) {
    // Keys are file offsets less the header. With a 512-byte header, a change at file offset 0x300
    // is stored at 0x100, the same key as in the unheadered file. If the sizes differ, the loop
    // stops at the shorter file.
    std::map<std::int64_t, std::uint8_t> out;
    EXPECT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) out[static_cast<std::int64_t>(i) - header] = after[i];
    return out;
}

TEST(ImageKinds, EveryWritingActionChangesTheSameCartridgeBytesOnBothKinds) {
    for (const WritingAction& action : WritingActions()) {
        SCOPED_TRACE(action.name);
        std::map<std::int64_t, std::uint8_t> changed[2];
        // The bool indexes changed: 0 holds the headered run and 1 the unheadered run.
        for (const bool unheadered : {false, true}) {
            auto scene = action.make(unheadered);
            ASSERT_EQ(scene->State().Image.HeaderSize(), unheadered ? 0 : 512);
            const auto before = scene->Image().Bytes();
            MessageCatcher catcher;
            scene->Act();
            // No box names the file, so no failure was reported.
            EXPECT_TRUE(catcher.texts.filter("DEMO.SMC").isEmpty()) << catcher.texts.join("|").toStdString();
            changed[unheadered] = Changes(before, scene->Image().Bytes(), unheadered ? 0 : 512);
        }
        // Requiring a change stops two unchanged runs from passing as equal.
        EXPECT_FALSE(changed[0].empty());
        EXPECT_EQ(changed[0], changed[1]);
    }
}

// What the windows show after the reading actions a user makes.
QStringList MainWindowTexts(bool unheadered) {
    // An empty std::function leaves the copier header in place.
    MainWindowFixture w(unheadered ? StripCopierHeader : std::function<void(TempImage&)>{});
    QStringList texts;
    w.ClickSpecies(57);
    for (int i = 0; i < 5; ++i) texts << w.Prop(i)->text();
    // Both runs build the same widgets, so findChildren returns the boxes in the same order each
    // time.
    for (QLineEdit* box : w.form->findChildren<QLineEdit*>(QRegularExpression("^Stats_"))) texts << box->text();
    w.GoToPage(8);
    for (QScrollBar* bar : w.Find<PalettePage>(QStringLiteral("Frame1_8"))->findChildren<QScrollBar*>())
        texts << QString::number(bar->value());
    w.GoToPage(7);
    Click(w.Find<QPushButton>(QStringLiteral("Command2")));  // Get Text
    texts << w.Find<QPlainTextEdit>(QStringLiteral("Text1"))->toPlainText();
    return texts;
}

QStringList MapperTexts(bool unheadered) {
    MapperFixture w(unheadered);
    QStringList texts;
    const QPoint landing = MapperFixture::PixelSelecting(Crateria, 18);
    QTest::mouseClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
    QTest::mouseDClick(w.Map(Crateria), Qt::LeftButton, {}, landing);
    // Five columns of 20 rows give 100 texts, plus the door rows; this is why more than 100 are
    // expected below.
    for (const char* column : {"TextX", "TextY", "TextSpecies", "TextSpeed", "TextPropX"})
        for (int row = 0; row < 20; ++row) texts << w.Box(column, row)->text();
    auto* doors = w.Find<QListWidget>(QStringLiteral("DoorList1_1"));
    for (int i = 0; i < doors->count(); ++i) texts << doors->item(i)->text();
    return texts;
}

TEST(ImageKinds, EveryReadingActionShowsTheSameTextsOnBothKinds) {
    // One catcher spans all four runs, so no message box may appear in any of them.
    MessageCatcher catcher;
    const QStringList main = MainWindowTexts(false);
    EXPECT_GT(main.size(), 20);
    EXPECT_EQ(MainWindowTexts(true), main);
    const QStringList mapper = MapperTexts(false);
    EXPECT_GT(mapper.size(), 100);
    EXPECT_EQ(MapperTexts(true), mapper);
    EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("|").toStdString();
}

// Start-up in a folder holding one image, up to the double-click on it.
struct Chooser {
    // Members are built in declaration order, so image, m and ends exist before startup, and
    // startup is built before this body runs. The working directory is set to the image's folder
    // before Main, because the file list used below is expected to show that folder.
    explicit Chooser(const std::vector<std::uint8_t>& bytes, const QString& name = QStringLiteral("DEMO.SMC"))
        : image(bytes, name) {
        previous = QDir::currentPath();
        QDir::setCurrent(image.Folder());
        startup.Main();
    }
    // Puts back the working directory so later tests do not run in a removed temporary folder.
    ~Chooser() { QDir::setCurrent(previous); }
    void DoubleClick(const QString& name) const {
        QListWidget* list = startup.Dialog()->File1();
        const QRect r = list->visualItemRect(list->findItems(name, Qt::MatchExactly).value(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    TempImage image;
    QString previous;
    Module1 m;
    int ends = 0;
    // The end callback only counts calls, so a test can check that the program never ended.
    Startup startup{m, [this] { ++ends; }};
};

std::vector<std::uint8_t> Titled(const char* title) {
    auto b = demo::BuildDemoImage();
    // The title is padded with spaces to 21 characters. A 17-character title gets four spaces, and
    // these appear in the quoted title of the warning below.
    const std::string t = std::string(title) + std::string(21 - std::strlen(title), ' ');
    std::copy(t.begin(), t.end(), b.begin() + kInternalTitleAt);
    return b;
}

TEST(ImageKinds, AnUnheaderedSfcIsChosenInTheDialogWithoutAQuestion) {
    auto bytes = demo::BuildDemoImage();
    // Dropping the first 512 bytes removes the copier header and leaves the unheadered dump.
    bytes.erase(bytes.begin(), bytes.begin() + 512);
    Chooser run(bytes, QStringLiteral("Hack.sfc"));
    MessageCatcher catcher;
    run.DoubleClick(QStringLiteral("Hack.sfc"));
    ASSERT_NE(run.startup.Window(), nullptr);
    EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("|").toStdString();
    EXPECT_EQ(run.m.Image.HeaderSize(), 0);
    // PROP_0 must show the little-endian word at species 0, read 512 bytes earlier because there
    // is no header. For example, bytes 0x39 0x30 give 12345.
    EXPECT_EQ(run.startup.Window()->findChild<QLineEdit*>("PROP_0")->text().toInt(),
              bytes[static_cast<std::size_t>(SpeciesOffset(0) - 512)] |
                  bytes[static_cast<std::size_t>(SpeciesOffset(0) - 511)] << 8);
}

TEST(ImageKinds, AnotherGameIsAskedAboutAndNoKeepsTheDialogUp) {
    Chooser run(Titled("Super Mario World"));
    const auto before = run.image.Bytes();
    {
        MessageCatcher no(QMessageBox::No);
        run.DoubleClick(QStringLiteral("DEMO.SMC"));
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(
            no.texts[0].contains("DEMO.SMC does not look like a Super Metroid image: its internal title is "
                                 "'Super Mario World    '"))
            << no.texts[0].toStdString();
        EXPECT_TRUE(no.texts[0].contains("Open it anyway?"));
    }
    // Answering No opens no window, keeps the dialog up, leaves the file as it was and does not
    // end the program.
    EXPECT_EQ(run.startup.Window(), nullptr);
    EXPECT_TRUE(run.startup.Dialog()->isVisible());
    EXPECT_EQ(run.image.Bytes(), before);
    EXPECT_EQ(run.ends, 0);

    MessageCatcher yes(QMessageBox::Yes);
    run.DoubleClick(QStringLiteral("DEMO.SMC"));
    ASSERT_NE(run.startup.Window(), nullptr) << "Yes goes on as before";
    EXPECT_EQ(run.m.Image.HeaderSize(), 512);
}

// A crash left a hot journal beside the image: choosing it puts the bytes
// back and says so.
TEST(ImageKinds, AnInterruptedActionIsUndoneWhenTheImageIsChosen) {
    Chooser run(demo::BuildDemoImage());
    const auto before = run.image.Bytes();
    const std::int64_t at = SpeciesOffset(0);
    const std::vector<std::uint8_t> original(before.begin() + at, before.begin() + at + 8);
    std::vector<std::uint8_t> written = original;
    // The written bytes differ from the original only in the first four, which become 1, 2, 3 and
    // 4.
    for (std::uint8_t i = 0; i < 4; ++i) written[i] = static_cast<std::uint8_t>(i + 1);
    FileInfo id;
    // The journal records the file's device, inode and size, which tie it to this image file.
    ASSERT_EQ(SystemFiles().StatPath(run.image.PathStd(), id, true), 0);
    const auto journal = EncodeJournal(
        Journal{id.device, id.inode, static_cast<std::int64_t>(before.size()), {{at, original, written}}, {}, -1, {}});
    {
        // The block scope closes the stream, so the journal is fully written before the image is
        // chosen.
        std::ofstream out(JournalPathOf(run.image.PathStd()), std::ios::binary);
        out.write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    }
    run.image.Poke(at, {1, 2, 3, 4});  // the action's half-done write
    MessageCatcher catcher;
    run.DoubleClick(QStringLiteral("DEMO.SMC"));
    ASSERT_GE(catcher.texts.size(), 1);
    EXPECT_EQ(catcher.titles[0], QStringLiteral("KELT"));
    // The message counts all 8 journaled bytes, though only four of them differ from the original.
    EXPECT_TRUE(catcher.texts[0].contains("The last action on DEMO.SMC was interrupted and has been undone: 8 bytes"))
        << catcher.texts[0].toStdString();
    // After the undo, the journal is deleted, and the window opens on the restored bytes.
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(run.image.PathStd())));
    ASSERT_NE(run.startup.Window(), nullptr);
    EXPECT_EQ(run.image.At(at, 8), original);
}

}  // namespace
}  // namespace kelt::test

// File > Make Patch... and File > Apply Patch...: the patch made from an
// original to the open image turns the original into it; a patch applied
// after its question writes its values and every window shows them; Cancel
// and a patch for another image write nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "MainWindowFixture.hpp"
#include "core/image/ImageFile.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/PatchImage.hpp"
#include "mapper/MapperWindow.hpp"
#include "shell/MainMenu.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/PatchActions.hpp"
#include "shell/Startup.hpp"
#include "shell/StatusLine.hpp"

namespace kelt {
namespace {

using test::MainWindowFixture;
using test::TempImage;

// The file dialogs answered by the test, put back as they were after it.
class ChosenFiles {
public:
    ChosenFiles(QString original, QString patch) : saved_(PatchDialogs()) {
        PatchDialogs().original = [original](QWidget*) { return original; };
        PatchDialogs().patchToSave = [this, patch](QWidget*, const QString& suggested) {
            suggested_ = suggested;
            return patch;
        };
        PatchDialogs().patchToApply = [patch](QWidget*) { return patch; };
    }
    ~ChosenFiles() { PatchDialogs() = saved_; }
    QString suggested_;

private:
    PatchFileDialogs saved_;
};

QAction* FileItem(MainWindow* window, const char* name) {
    QAction* a = window->Menu()->FileMenu()->findChild<QAction*>(QString::fromLatin1(name));
    if (!a)  // actions belong to the menu bar's menu or to the bar
        a = window->Menu()->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

std::vector<std::uint8_t> ReadAll(const QString& path) { return test::ReadFileBytes(path.toStdString()); }

TEST(PatchWindow, FileMenuListsTheTwoPatchItems) {
    MainWindowFixture w;
    QStringList titles;
    for (const QAction* a : w.form->Menu()->FileMenu()->actions())
        if (!a->isSeparator()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Open...", "Open &Recent", "&Make Patch...", "&Apply Patch...", "&Quit"}));
}

class MakePatchWindow : public testing::TestWithParam<const char*> {};

// The value typed in the box is written first, so the patch carries it; the
// made patch applied to the original gives the open image byte for byte.
TEST_P(MakePatchWindow, TurnsTheOriginalIntoTheOpenImage) {
    MainWindowFixture w;
    const QString original = w.image.Folder() + "/ORIGINAL.SMC";
    ASSERT_TRUE(QFile::copy(w.image.Path(), original));
    const QString patch = w.image.Folder() + "/" + GetParam();
    MainWindowFixture::Type(w.Prop(0), QStringLiteral("4321"));
    ChosenFiles files(original, patch);
    FileItem(w.form.get(), "MakePatchAction")->trigger();
    EXPECT_EQ(files.suggested_, w.image.Folder() + "/DEMO.bps");
    EXPECT_EQ(w.image.At(test::SpeciesOffset(0), 2), (std::vector<std::uint8_t>{0xE1, 0x10}));  // 4321
    const QString status = StatusLine::Of(w.form.get())->Text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Patch %1 made: 1 change, ").arg(GetParam()))) << status.toStdString();
    const std::vector<std::uint8_t> made = ReadAll(patch);
    EXPECT_TRUE(status.endsWith(QStringLiteral(", %1 bytes").arg(made.size()))) << status.toStdString();
    EXPECT_EQ(PatchFormatOf(made), QString(GetParam()).endsWith("ips") ? PatchFormat::Ips : PatchFormat::Bps);

    ImageFile copy(original.toStdString());
    copy.SetHeaderSize(512);
    ApplyPatch(copy, made, false);
    EXPECT_EQ(ReadAll(original), w.image.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Formats, MakePatchWindow, testing::Values("hack.bps", "hack.ips"));

// A patch name that is a link to either image is refused; the image the
// link leads to keeps its bytes.
TEST(PatchWindow, MakePatchNeverWritesOntoAnImage) {
    MainWindowFixture w;
    const QString original = w.image.Folder() + "/ORIGINAL.SMC";
    ASSERT_TRUE(QFile::copy(w.image.Path(), original));
    MainWindowFixture::Type(w.Prop(0), QStringLiteral("4321"));
    const QString link = w.image.Folder() + "/hack.bps";
    for (const QString& onto : {original, w.image.Path()}) {
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(onto, link));
        const std::vector<std::uint8_t> before = ReadAll(onto);
        ChosenFiles files(original, link);
        test::MessageCatcher catcher;
        FileItem(w.form.get(), "MakePatchAction")->trigger();
        ASSERT_EQ(catcher.texts.size(), 1);
        EXPECT_TRUE(catcher.texts[0].contains("a patch never goes onto an image")) << catcher.texts[0].toStdString();
        // The open image holds the typed value, written first, and no patch.
        std::vector<std::uint8_t> expected = before;
        if (onto == w.image.Path()) {
            expected.at(static_cast<std::size_t>(test::SpeciesOffset(0))) = 0xE1;
            expected.at(static_cast<std::size_t>(test::SpeciesOffset(0)) + 1) = 0x10;
        }
        EXPECT_EQ(ReadAll(onto), expected);
    }
}

// An original that is no image KELT opens is refused with the usual
// message, and no patch is written.
TEST(PatchWindow, MakePatchFromAFileThatIsNoImageWritesNothing) {
    MainWindowFixture w;
    const QString original = w.image.Folder() + "/SHORT.SMC";
    test::WriteFileBytes(original.toStdString(), std::vector<std::uint8_t>(1000, 0));
    const QString patch = w.image.Folder() + "/hack.bps";
    ChosenFiles files(original, patch);
    test::MessageCatcher catcher;
    FileItem(w.form.get(), "MakePatchAction")->trigger();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].startsWith("Could not read SHORT.SMC")) << catcher.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(patch));
}

// The program started on FIRST.SMC, and the patches the tests apply to it.
struct StartedRun : test::OpenedRun {
    // A BPS patch over the cartridge bytes from `from` to `to`, as a file.
    QString WritePatch(const std::vector<std::uint8_t>& from, const std::vector<std::uint8_t>& to) const {
        const std::vector<std::uint8_t> bps = MakeBps(std::span(from).subspan(512), std::span(to).subspan(512));
        const QString path = image.Folder() + "/hack.bps";
        test::WriteFileBytes(path.toStdString(), bps);
        return path;
    }
};

std::vector<std::uint8_t> WithHitPoints(std::vector<std::uint8_t> bytes, std::uint8_t low, std::uint8_t high) {
    bytes.at(static_cast<std::size_t>(test::SpeciesOffset(0))) = low;
    bytes.at(static_cast<std::size_t>(test::SpeciesOffset(0)) + 1) = high;
    return bytes;
}

TEST(PatchWindow, ApplyShowsTheChangeThenWritesItAndTheWindowsShowIt) {
    StartedRun run;
    MainWindow* first = run.startup.Window();
    ASSERT_NE(first, nullptr);
    first->Command4()->click();  // the mapper open: it comes back on the image as it now is
    const std::vector<std::uint8_t> before = run.image.Bytes();
    ChosenFiles files({}, run.WritePatch(before, WithHitPoints(before, 0x39, 0x30)));  // 12345
    test::MessageCatcher catcher(QMessageBox::Apply);
    FileItem(first, "ApplyPatchAction")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(catcher.texts.size(), 1) << catcher.texts.join("|").toStdString();
    EXPECT_TRUE(catcher.texts[0].startsWith("Apply hack.bps to FIRST.SMC?")) << catcher.texts[0].toStdString();
    EXPECT_TRUE(catcher.texts[0].contains("format: BPS"));
    EXPECT_TRUE(catcher.texts[0].contains("applies to \"FIRST.SMC\": yes"));
    EXPECT_TRUE(catcher.texts[0].contains(QStringLiteral("hit points")) && catcher.texts[0].contains("12345"))
        << catcher.texts[0].toStdString();
    EXPECT_EQ(run.image.Bytes(), WithHitPoints(before, 0x39, 0x30));
    MainWindow* now = run.startup.Window();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    EXPECT_EQ(now->findChild<QLineEdit*>("PROP_0")->text(), "12345");
    EXPECT_EQ(StatusLine::Of(now)->Text(), "Patch hack.bps applied to FIRST.SMC: 2 bytes");
    ASSERT_NE(now->Mapper(), nullptr);
    EXPECT_TRUE(now->Mapper()->isVisible());
}

// An expanded hack: the image grows to its new size in one step, the
// windows read it as it now is, and Ctrl+Z gives the image its old size and
// values back.
TEST(PatchWindow, APatchThatGrowsTheImageIsShownAtItsNewSize) {
    StartedRun run;
    const std::vector<std::uint8_t> before = run.image.Bytes();
    std::vector<std::uint8_t> grown = WithHitPoints(before, 0x39, 0x30);
    grown.resize(grown.size() + (1 << 20), 0xFF);
    ChosenFiles files({}, run.WritePatch(before, grown));
    test::MessageCatcher catcher(QMessageBox::Apply);
    FileItem(run.startup.Window(), "ApplyPatchAction")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(catcher.texts.size(), 1) << catcher.texts.join("|").toStdString();
    EXPECT_TRUE(catcher.texts[0].contains("image size: ")) << catcher.texts[0].toStdString();
    EXPECT_EQ(run.image.Bytes(), grown);
    MainWindow* now = run.startup.Window();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->findChild<QLineEdit*>("PROP_0")->text(), "12345");
    EXPECT_EQ(StatusLine::Of(now)->Text(),
              QStringLiteral("Patch hack.bps applied to FIRST.SMC: 2 bytes, the image now %1 bytes")
                  .arg(QLocale::c().toString(static_cast<qlonglong>(grown.size()))));

    // The Edit menu offers the patch's step at once, and names it.
    EXPECT_TRUE(now->Menu()->UndoAction()->isEnabled());
    QMetaObject::invokeMethod(now->Menu()->EditMenu(), "aboutToShow");
    EXPECT_EQ(now->Menu()->UndoAction()->text(), "&Undo Patch hack.bps");

    now->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(now));
    now->MenuScroll()->setFocus();
    QTest::keyClick(now->MenuScroll(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(run.image.Bytes(), before);
    EXPECT_NE(now->findChild<QLineEdit*>("PROP_0")->text(), "12345");
    QTest::keyClick(now->MenuScroll(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(run.image.Bytes(), grown);
    EXPECT_EQ(now->findChild<QLineEdit*>("PROP_0")->text(), "12345");
}

TEST(PatchWindow, CancelWritesNothing) {
    StartedRun run;
    MainWindow* first = run.startup.Window();
    const std::vector<std::uint8_t> before = run.image.Bytes();
    ChosenFiles files({}, run.WritePatch(before, WithHitPoints(before, 0x39, 0x30)));
    test::MessageCatcher catcher(QMessageBox::Cancel);
    FileItem(first, "ApplyPatchAction")->trigger();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_EQ(run.image.Bytes(), before);
    EXPECT_EQ(run.startup.Window(), first);
    EXPECT_EQ(StatusLine::Of(first)->Text(), "Patch hack.bps not applied: nothing was written");
}

// A BPS patch names its source by CRC-32: made from another image, it is
// refused with that reason before any question, and nothing is written.
TEST(PatchWindow, APatchForAnotherImageIsRefusedWithItsReason) {
    StartedRun run;
    MainWindow* first = run.startup.Window();
    const std::vector<std::uint8_t> before = run.image.Bytes();
    const std::vector<std::uint8_t> other = WithHitPoints(before, 0x01, 0x00);
    ChosenFiles files({}, run.WritePatch(other, WithHitPoints(before, 0x39, 0x30)));
    test::MessageCatcher catcher(QMessageBox::Apply);
    FileItem(first, "ApplyPatchAction")->trigger();
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts[0].contains("this patch is for another image: source CRC-32"))
        << catcher.texts[0].toStdString();
    EXPECT_EQ(run.image.Bytes(), before);
    EXPECT_EQ(run.startup.Window(), first);
}

TEST(PatchWindow, AVeryLongListOfChangesIsShortened) {
    std::vector<std::string> effect{"applies to \"A.SMC\": yes"};
    for (int i = 0; i < 50; ++i) effect.push_back("change " + std::to_string(i));
    const QString text = PatchQuestionText("h.bps", "A.SMC", {"format: BPS"}, effect, 40);
    EXPECT_TRUE(text.contains("change 39\n... and 10 more changes")) << text.toStdString();
    EXPECT_FALSE(text.contains("change 40"));
}

}  // namespace
}  // namespace kelt

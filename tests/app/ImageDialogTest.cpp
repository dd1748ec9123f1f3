// The "Open" dialog: which files it lists, how folders are changed, and how
// the chosen file's path is joined.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <sys/stat.h>

#include "TestSupport.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/Module1.hpp"

namespace kelt {
namespace {

// Reads File1's rows in display order, so one comparison checks both which files are listed and
// their order.
QStringList Listed(const OpenDialog& d) {
    QStringList names;
    for (int i = 0; i < d.File1()->count(); ++i) names << d.File1()->item(i)->text();
    return names;
}

// Opening for writing creates an empty file. A failed ASSERT here returns only from this helper,
// not from the calling test.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The near-misses are "d.smc.bak", "g.sfc.txt" and "h.fig" (wrong last extension), a FIFO and a
// folder with matching names, and a file one level down. Only the five regular top-level files
// ending in .smc or .sfc, in any case, may be listed.
TEST(ImageDialog, ListsRegularSmcAndSfcFilesInAnyCase) {
    QTemporaryDir dir;
    for (const char* name :
         {"A.SMC", "b.smc", "c.Smc", "notes.txt", "d.smc.bak", "E.SFC", "f.sfc", "g.sfc.txt", "h.fig"})
        Touch(dir.filePath(name));
    // The FIFO has a matching name, so leaving it out shows the listing checks the file type, not
    // just the name.
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.smc").toLocal8Bit().constData(), 0600), 0);
    QDir(dir.path()).mkdir("Folder.SMC");
    QDir(dir.path()).mkdir("sub");
    Touch(dir.filePath("sub/inner.smc"));

    Module1 m;
    bool ended = false;
    OpenDialog d(m, [&] { ended = true; });
    d.Dir1_Change(dir.path());
    // The order A, b, c, E, f is alphabetical ignoring case. A case-sensitive sort would give A,
    // E, b, c, f.
    EXPECT_EQ(Listed(d), (QStringList{"A.SMC", "b.smc", "c.Smc", "E.SFC", "f.sfc"}));

    // Double-clicking a folder in the tree opens it.
    QTreeWidgetItem* sub = d.Dir1()->findItems("sub", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(sub, nullptr);
    // The dialog must be shown for visualItemRect to return a real rectangle that the mouse events
    // can hit.
    d.show();
    const QRect r = d.Dir1()->visualItemRect(sub);
    // A click first, then the double-click, as a user does.
    QTest::mouseClick(d.Dir1()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(d.Dir1()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(d.Folder(), QDir(dir.filePath("sub")).absolutePath());
    EXPECT_EQ(Listed(d), QStringList{"inner.smc"});
    // The tree holds the folders above it up to the root.
    EXPECT_EQ(d.Dir1()->topLevelItem(0)->text(0), "/");
    // Changing folders never ends the dialog and never picks an image.
    EXPECT_FALSE(ended);
    EXPECT_TRUE(m.ImagePathStem.empty());
}

// Each row joins a folder and a name with one separator, whether the folder is the root or already
// ends in "/". The stem is the joined path without its extension, in any case: "/X.SMC" gives
// "/X".
TEST(ImageDialog, PathJoiningAndStem) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
        const char* stem;
    };
    const Case cases[] = {
        {"/", "X.SMC", "/X.SMC", "/X"},
        {"/home/u/roms", "Metal.smc", "/home/u/roms/Metal.smc", "/home/u/roms/Metal"},
        {"/home/u/roms/", "a.SmC", "/home/u/roms/a.SmC", "/home/u/roms/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinImagePath(c.folder, c.name), c.path);
        EXPECT_EQ(ImageStemOf(JoinImagePath(c.folder, c.name)), c.stem);
    }
}

TEST(ImageDialog, ControlsAndLook) {
    Module1 m;
    OpenDialog d(m, [] {});
    EXPECT_EQ(d.windowTitle(), "Open");
    EXPECT_EQ(d.Command1(0)->text(), "CANCEL");
    EXPECT_TRUE(d.Command1(0)->isVisibleTo(&d));
    // A second command button exists but stays hidden and disabled, so Cancel is the only button
    // the user can press.
    EXPECT_FALSE(d.Command1(1)->isVisibleTo(&d));
    EXPECT_FALSE(d.Command1(1)->isEnabled());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(192, 0, 0));
    EXPECT_EQ(d.File1()->palette().color(QPalette::Base), QColor(192, 192, 0));
    EXPECT_TRUE(d.windowFlags() & Qt::Tool);
}

}  // namespace
}  // namespace kelt

/*
 * Builds the main window's menu bar and the helpers around it. The constructor makes the File,
 * Edit and Help menus; Edit's Undo and Redo stay disabled and unconnected until ConnectEdit ties
 * them to an ActionRunner and an ImageFile. The recent-images list lives in QSettings under one
 * key and is read, filtered and capped each time Open Recent opens. MoveIntoClientArea must run
 * after the window's other children exist, since it moves only the children present at the call.
 */
#include "shell/MainMenu.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include "shell/ActionRunner.hpp"

#ifndef KELT_VERSION
// Used only by AboutText, so a build that does not define the version still compiles and shows
// "unknown".
#define KELT_VERSION "unknown"
#endif

namespace kelt {
namespace {

constexpr const char* kRecentKey = "recentFiles";

// Each call opens the same organisation and application store, so the reads and writes below all
// see one list.
QSettings Settings() { return QSettings(QStringLiteral("KELT"), QStringLiteral("KELT")); }

void ShowText(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("KeltMessage"));
    // Plain text, so characters such as '<' or '&' in the help texts show as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

MainMenu::MainMenu(QWidget* window) : QMenuBar(window) {
    setObjectName(QStringLiteral("MainMenu"));
    // A bar of its own in the window on every desktop, so that the window's
    // places stay where they are whether or not a desktop takes the menu.
    setNativeMenuBar(false);

    file_ = addMenu(QStringLiteral("&File"));
    file_->setObjectName(QStringLiteral("FileMenu"));
    QAction* open = file_->addAction(QStringLiteral("&Open..."), this, &MainMenu::ChooseFile);
    open->setObjectName(QStringLiteral("OpenAction"));
    open->setShortcut(QKeySequence::Open);
    recent_ = file_->addMenu(QStringLiteral("Open &Recent"));
    recent_->setObjectName(QStringLiteral("RecentMenu"));
    // The submenu is rebuilt every time it opens, so files remembered or deleted since the last
    // opening show correctly.
    connect(recent_, &QMenu::aboutToShow, this, &MainMenu::ShowRecentFiles);
    file_->addSeparator();
    file_->addAction(QStringLiteral("&Make Patch..."), this, &MainMenu::makePatchRequested)
        ->setObjectName(QStringLiteral("MakePatchAction"));
    file_->addAction(QStringLiteral("&Apply Patch..."), this, &MainMenu::applyPatchRequested)
        ->setObjectName(QStringLiteral("ApplyPatchAction"));
    file_->addSeparator();
    QAction* quit = file_->addAction(QStringLiteral("&Quit"), this, &MainMenu::quitRequested);
    quit->setObjectName(QStringLiteral("QuitAction"));
    quit->setShortcut(QKeySequence::Quit);

    edit_ = addMenu(QStringLiteral("&Edit"));
    edit_->setObjectName(QStringLiteral("EditMenu"));
    // No slot yet: triggered is connected in ConnectEdit, and the action stays disabled until
    // then.
    undo_ = edit_->addAction(QStringLiteral("&Undo"));
    undo_->setObjectName(QStringLiteral("UndoAction"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setEnabled(false);
    redo_ = edit_->addAction(QStringLiteral("&Redo"));
    redo_->setObjectName(QStringLiteral("RedoAction"));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo_->setEnabled(false);
    edit_->addSeparator();
    history_ = edit_->addAction(QStringLiteral("&History..."), this, &MainMenu::historyRequested);
    history_->setObjectName(QStringLiteral("HistoryAction"));

    help_ = addMenu(QStringLiteral("&Help"));
    help_->setObjectName(QStringLiteral("HelpMenu"));
    QAction* keys = help_->addAction(QStringLiteral("&Keyboard"), this,
                                     [this] { ShowText(this->window(), QStringLiteral("Keyboard"), KeyboardText()); });
    keys->setObjectName(QStringLiteral("KeyboardAction"));
    QAction* about = help_->addAction(QStringLiteral("&About KELT"), this,
                                      [this] { ShowText(this->window(), QStringLiteral("About KELT"), AboutText()); });
    about->setObjectName(QStringLiteral("AboutAction"));
    ShowRecentFiles();
}

void MainMenu::ConnectEdit(QWidget* window, ImageFile& file, ActionRunner& runner) {
    // file and runner are captured by reference and must outlive window; the connection ends with
    // window, its context object.
    connect(undo_, &QAction::triggered, window, [window, &file, &runner] { runner.Undo(window, file); });
    connect(redo_, &QAction::triggered, window, [window, &file, &runner] { runner.Redo(window, file); });
    const auto show = [this, &runner] {
        // A const view, so the lambda below calls only const members of the runner.
        const ActionRunner& r = runner;
        const History& h = r.LastHistory();
        // Unread changes: both are offered, and each reads the history
        // before it acts (and does nothing when there is nothing to take).
        undo_->setText(r.Stale() ? QStringLiteral("&Undo") : UndoText(h));
        undo_->setEnabled(r.Stale() || h.CanUndo());
        redo_->setText(r.Stale() ? QStringLiteral("&Redo") : RedoText(h));
        redo_->setEnabled(r.Stale() || h.CanRedo());
    };
    connect(&runner, &ActionRunner::historyChanged, this, show);
    // The menu names the steps when it opens.
    connect(edit_, &QMenu::aboutToShow, window, [window, &file, &runner] { runner.Refresh(file, window); });
    // Run once now, so texts and enabled state match the runner before its first historyChanged.
    show();
}

void AddUndoKeys(QWidget* window, ImageFile& file, ActionRunner& runner) {
    // Parented to window, which owns them; addAction below is what makes their shortcuts work in
    // that window.
    auto* undo = new QAction(QStringLiteral("Undo"), window);
    undo->setObjectName(QStringLiteral("UndoKeys"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(undo, &QAction::triggered, window, [window, &file, &runner] { runner.Undo(window, file); });
    auto* redo = new QAction(QStringLiteral("Redo"), window);
    redo->setObjectName(QStringLiteral("RedoKeys"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QObject::connect(redo, &QAction::triggered, window, [window, &file, &runner] { runner.Redo(window, file); });
    window->addAction(undo);
    window->addAction(redo);
}

QStringList MainMenu::RecentFiles() {
    QStringList kept;
    // Paths that are no longer files are dropped and repeats keep only their first, newest entry:
    // a stored [a, b (deleted), a, c] gives [a, c]. The stored list is not rewritten here.
    for (const QString& path : Settings().value(kRecentKey).toStringList())
        if (QFileInfo(path).isFile() && !kept.contains(path)) kept << path;
    return kept.mid(0, kRecentCount);
}

void MainMenu::RememberFile(const QString& path) {
    // An absolute path, so the same file opened through different relative paths is kept only
    // once.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = Settings().value(kRecentKey).toStringList();
    list.removeAll(full);
    list.prepend(full);
    QSettings settings = Settings();
    // Moving a path to the front drops any older entry for it; a new path with eight already
    // stored pushes the oldest out. The cap counts stored entries, including files that no longer
    // exist.
    settings.setValue(kRecentKey, list.mid(0, kRecentCount));
}

void MainMenu::ShowRecentFiles() {
    recent_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // The number 1 to 8 is the entry's shortcut letter; the label shows only the file name, so
        // the full path goes into the tips. path is captured by value, so each entry opens its own
        // file.
        QAction* a = recent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
                                        [this, path] { emit openRequested(path); });
        a->setToolTip(path);
        a->setStatusTip(path);
    }
    // A disabled line, so an empty list still shows the submenu with something in it.
    if (files.isEmpty()) recent_->addAction(QStringLiteral("No recent images"))->setEnabled(false);
}

void MainMenu::ChooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        window(), QStringLiteral("Open"), QString(),
        QStringLiteral("Super Metroid images, with or without a copier header (*.smc *.sfc *.SMC *.SFC)"));
    // A cancelled dialog returns an empty path, and then nothing is emitted.
    if (!path.isEmpty()) emit openRequested(path);
}

QString MainMenu::KeyboardText() {
    return QStringLiteral(
        "Main window\n"
        "  Tab, Shift+Tab: next or previous control\n"
        "  Left, Right on the page bar: previous or next page\n"
        "  Arrows on a species picture: the nearest picture that way\n"
        "  Space or Enter on a species picture: choose that species\n"
        "  Ctrl+O: Open...   Ctrl+Q: Quit\n"
        "  Ctrl+Z: Undo   Ctrl+Shift+Z or Ctrl+Y: Redo (in the mapper too)\n"
        "\n"
        "Enemy/Door Mapper\n"
        "  F6: bring the other pane (enemies or doors) to the front\n"
        "  Tab: into the enemy rows (at the box last used) and out of them in one step\n"
        "  Up, Down in the enemy rows: row to row; Left, Right at a box's edge: column to column\n"
        "  Arrows on an area map: the nearest room that way\n"
        "  Enter or Space on an area map: select that room, as a press does\n"
        "  Enter in Room ID: select that room\n"
        "  Enter or Space on a door line: open it, as a double-click does\n"
        "\n"
        "History\n"
        "  Up, Down: choose a step   Enter or Alt+R: Revert it\n"
        "\n"
        "Open\n"
        "  Up, Down: choose a file   Enter: open it   Escape: cancel");
}

QString MainMenu::AboutText() {
    return QStringLiteral(
               "KELT %1\n\n"
               "An editor for Super Metroid ROM images (.smc or .sfc, with or without a copier header). "
               "Every edit is written straight into the image file.\n\n"
               "Licence: no licence has been chosen yet.")
        .arg(QStringLiteral(KELT_VERSION));
}

QWidget* MoveIntoClientArea(QWidget* window, int top) {
    // Created as a child of window, so it appears in the list below and is skipped there.
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("ClientArea"));
    // The client starts top pixels down with the window's full height: a 300-pixel window with a
    // 22-pixel bar gives a client from y 22 to 322.
    client->setGeometry(0, top, window->width(), window->height());
    const QObjectList children = window->children();  // a copy: the loop moves them
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        // Non-widgets, separate windows and menu bars stay on window, so the bar remains above the
        // client.
        if (!w || w == client || w->isWindow() || qobject_cast<QMenuBar*>(w)) continue;
        // Reparenting keeps an explicit hide; every other child shows with
        // the window, as before.
        const QRect place = w->geometry();
        w->setParent(client);
        w->setGeometry(place);
    }
    return client;
}

}  // namespace kelt

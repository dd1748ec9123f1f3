#pragma once
// The main window's menu bar: File (Open..., Open Recent, Make Patch...,
// Apply Patch..., Quit), Edit, Help (Keyboard, About KELT). It stands above
// the client area, which keeps every place and size; the window grows by the
// bar's height.
#include <QMenuBar>
#include <QStringList>

#include "core/image/ImageFile.hpp"

class QMenu;
class QAction;

namespace kelt {

class ActionRunner;

class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 8;

    explicit MainMenu(QWidget* window);

    QMenu* FileMenu() const { return file_; }
    QMenu* RecentMenu() const { return recent_; }
    QMenu* EditMenu() const { return edit_; }
    QMenu* HelpMenu() const { return help_; }
    QAction* UndoAction() const { return undo_; }
    QAction* RedoAction() const { return redo_; }
    QAction* HistoryAction() const { return history_; }

    // Undo and Redo act on file, from window; their texts name the steps
    // they would take, and they are disabled when there is none.
    void ConnectEdit(QWidget* window, ImageFile& file, ActionRunner& runner);

    // The images opened last, newest first, as kept in the user's
    // configuration (QSettings); files gone since are left out.
    static QStringList RecentFiles();
    // Puts path first in the recent list (once), keeping the newest eight.
    static void RememberFile(const QString& path);
    // Fills Open Recent from the list.
    void ShowRecentFiles();

    // Help's texts, shown in their boxes.
    static QString KeyboardText();
    static QString AboutText();

signals:
    // The user chose an image to open (from Open... or Open Recent).
    void openRequested(const QString& path);
    void quitRequested();
    // File > Make Patch... and File > Apply Patch... (shell/PatchActions.hpp).
    void makePatchRequested();
    void applyPatchRequested();
    void historyRequested();

private:
    void ChooseFile();

    QMenu* file_ = nullptr;
    QMenu* recent_ = nullptr;
    QMenu* edit_ = nullptr;
    QMenu* help_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* history_ = nullptr;
};

// Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y) as keys of a window without
// the menu (the mapper), acting on file.
void AddUndoKeys(QWidget* window, ImageFile& file, ActionRunner& runner);

// Moves every child widget that window has so far (but a menu bar) into one client area,
// top pixels from the window's top, with the window's present size; the
// children keep their places inside it. Returns the client area.
QWidget* MoveIntoClientArea(QWidget* window, int top);

}  // namespace kelt

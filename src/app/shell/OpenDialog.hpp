#pragma once
// The image dialog "Open": a folder tree and the *.SMC and *.SFC files of one folder.
// A double-click on a file chooses it; "CANCEL" ends the program.
#include <QWidget>
#include <array>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelt {

struct Module1;

class OpenDialog : public QWidget {
    Q_OBJECT
public:
    // Lists the current folder. endProgram ends the run ("CANCEL").
    OpenDialog(Module1& m, std::function<void()> endProgram, QWidget* parent = nullptr);

    QTreeWidget* Dir1() const { return dir1_; }
    QListWidget* File1() const { return file1_; }
    QPushButton* Command1(int i) const { return command1_[static_cast<std::size_t>(i)]; }
    // The folder the file list shows.
    QString Folder() const { return folder_; }
    // Shows folder in both lists (the folder list's change).
    void Dir1_Change(const QString& folder);
    // Chooses the image at path (absolute) as a double-click on it does,
    // with every check and box; false when it was refused or declined, and
    // the dialog stays.
    bool ChooseImage(const QString& path);

signals:
    // The dialog has unloaded, by a chosen file or by its close box.
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddHint();
    void File1_DblClick();
    void Command1_Click(int index);

    Module1& m_;
    std::function<void()> endProgram_;
    QTreeWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    std::array<QPushButton*, 2> command1_{};
    QString folder_;
    bool done_ = false;
};

// The chosen file's full path: folder, one separator, name.
QString JoinImagePath(const QString& folder, const QString& name);
// The path less its last four characters (the extension in any case).
QString ImageStemOf(const QString& path);

}  // namespace kelt

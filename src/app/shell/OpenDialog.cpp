#include "shell/OpenDialog.hpp"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "shell/ImageCheckBoxes.hpp"
#include "shell/FocusMark.hpp"
#include "shell/Module1.hpp"
#include "shell/Twips.hpp"

namespace kelt {
namespace {
constexpr int kPathRole = Qt::UserRole;
}

QString JoinImagePath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString ImageStemOf(const QString& path) { return path.left(path.size() - 4); }

OpenDialog::OpenDialog(Module1& m, std::function<void()> endProgram, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_(m),
      endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("CF1"));
    setWindowTitle(QStringLiteral("Open"));
    // The layout's 5775 x 4125 is taken as the inside, so that "CANCEL"
    // (down to 4095) is wholly visible.
    setFixedSize(TwRect(0, 0, 5775, 4125).size());
    SetBackground(this, Rgb(192, 0, 0));
    AddHint();
    FocusMark::Install(this);

    dir1_ = new QTreeWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setHeaderHidden(true);
    dir1_->setAccessibleName(QStringLiteral("Folders"));
    PlaceTw(dir1_, 0, 0, 2895, 3690);
    SetBackground(dir1_, Rgb(192, 192, 0));
    connect(dir1_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item) Dir1_Change(item->data(0, kPathRole).toString());
    });

    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setFont(KeltFont("MS Sans Serif", 9.75));
    file1_->setAccessibleName(QStringLiteral("Files"));
    PlaceTw(file1_, 2880, 0, 2895, 3690);
    SetBackground(file1_, Rgb(192, 192, 0));
    connect(file1_, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });

    static constexpr std::array<const char*, 2> kCaptions = {"CANCEL", "OPEN"};
    static constexpr std::array<double, 2> kLeft = {2160, 720};
    static constexpr std::array<double, 2> kTop = {3720, 3480};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kCaptions[static_cast<std::size_t>(i)]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        PlaceTw(b, kLeft[static_cast<std::size_t>(i)], kTop[static_cast<std::size_t>(i)], 1695, 375);
        SetBackground(b, i == 0 ? Rgb(128, 255, 128) : Rgb(0, 255, 0));
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        command1_[static_cast<std::size_t>(i)] = b;
    }
    command1_[1]->setEnabled(false);
    command1_[1]->hide();
    command1_[0]->raise();
    // The keyboard starts on the file list: arrows pick a file, Enter opens it.
    setTabOrder(file1_, command1_[0]);
    setTabOrder(command1_[0], dir1_);
    file1_->setFocus();

    Dir1_Change(QDir::currentPath());
}

void OpenDialog::AddHint() {
    // What to choose, below the specified places: the dialog grows by the
    // hint's height and every control keeps its place.
    auto* hint = new QLabel(QStringLiteral("Double-click an image of Super Metroid: a .smc or .sfc file, with or "
                                           "without a copier header."),
                            this);
    hint->setObjectName(QStringLiteral("OpenHint"));
    hint->setWordWrap(true);
    hint->setFocusPolicy(Qt::NoFocus);
    // White on the dialog's red reads at 6.4:1, whatever the desktop theme.
    QPalette p = hint->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    hint->setPalette(p);
    const int margin = 4;
    const int top = height();
    const int textWidth = width() - 2 * margin;
    hint->setGeometry(margin, top + margin, textWidth, hint->heightForWidth(textWidth));
    setFixedHeight(top + hint->height() + 2 * margin);
}

void OpenDialog::Dir1_Change(const QString& folder) {
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());

    // The folder list: the chain from the root down to this folder, then
    // this folder's subfolders.
    dir1_->clear();
    QStringList chain;
    for (QDir d(folder_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& path : chain) {
        const QString name = QDir(path).isRoot() ? path : QDir(path).dirName();
        auto* item = parentItem ? new QTreeWidgetItem(parentItem, {name}) : new QTreeWidgetItem(dir1_, {name});
        item->setData(0, kPathRole, path);
        item->setExpanded(true);
        parentItem = item;
    }
    const QDir here(folder_);
    for (const QString& sub : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QTreeWidgetItem(parentItem, {sub});
        item->setData(0, kPathRole, here.filePath(sub));
    }
    dir1_->setCurrentItem(parentItem);

    // The file list: regular files matching *.SMC or *.SFC in any case
    // (QDir::Files without QDir::System leaves out pipes and devices).
    file1_->clear();
    const QStringList names = here.entryList({QStringLiteral("*.smc"), QStringLiteral("*.sfc")},
                                             QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    file1_->addItems(names);
}

void OpenDialog::File1_DblClick() {
    // Without a selected file there is nothing to join to the folder.
    if (!file1_->currentItem()) return;
    command1_[1]->setEnabled(true);
    Command1_Click(1);
}

void OpenDialog::Command1_Click(int index) {
    if (done_) return;
    if (index == 0) {
        done_ = true;
        m_.Image = ImageFile();
        m_.ImagePathStem.clear();
        hide();
        endProgram_();
        return;
    }
    const QListWidgetItem* item = file1_->currentItem();
    if (!item) return;
    ChooseImage(JoinImagePath(folder_, item->text()));
}

bool OpenDialog::ChooseImage(const QString& path) {
    if (done_) return false;
    ImageFile chosen(path.toStdString());
    if (!CheckChosenImage(this, chosen)) return false;  // refused, or the user wants another file
    m_.Image = chosen;
    m_.ImagePathStem = ImageStemOf(path).toStdString();
    close();
    return true;
}

void OpenDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on the file list does what a double-click does; the list itself
    // only reports it (and passes the key on here). Escape is "CANCEL".
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && file1_->hasFocus())
        File1_DblClick();
    else if (event->key() == Qt::Key_Escape)
        Command1_Click(0);
    else
        QWidget::keyPressEvent(event);
}

void OpenDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    if (done_) return;
    done_ = true;
    emit unloaded();
}

}  // namespace kelt

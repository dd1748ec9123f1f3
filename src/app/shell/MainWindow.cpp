#include "shell/MainWindow.hpp"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "introtext/IntroTextPage.hpp"
#include "mapper/MapperWindow.hpp"
#include "palette/PalettePage.hpp"
#include "shell/ActionRunner.hpp"
#include "shell/HistoryWindow.hpp"
#include "shell/Messages.hpp"
#include "shell/FocusMark.hpp"
#include "shell/PageBar.hpp"
#include "shell/Module1.hpp"
#include "shell/StatusLine.hpp"
#include "shell/MainMenu.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/PatchActions.hpp"
#include "shell/ImageCheckBoxes.hpp"
#include "shell/Twips.hpp"
#include "core/boxtext/StatusText.hpp"
#include "core/image/FileSystem.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/SpeciesRecordPlace.hpp"
#include "species/PropertyArea.hpp"
#include "species/SettingsPages.hpp"
#include "species/SpeciesGallery.hpp"
#include "species/WindowEditorBoxes.hpp"

namespace kelt {
namespace {

constexpr double kInsideWidthTw = 3495;
constexpr double kGalleryHeightTw = 6285;
constexpr double kShortHeightTw = 4725;
constexpr int kLastGalleryPage = 6;

QString Shown(const QString& caption) { return QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// A page's name for the page bar and a screen reader: its caption, or for
// the two settings pages, which have none, the captions of their groups.
QString NamePage(QWidget* page) {
    if (auto* group = qobject_cast<QGroupBox*>(page)) return Shown(group->title());
    QStringList groups;
    for (const QGroupBox* g : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) groups << Shown(g->title());
    page->setAccessibleName(groups.join(QStringLiteral(", ")));
    return page->accessibleName();
}

}  // namespace

MainWindow::MainWindow(Module1& m, std::function<void()> endProgram, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_(m),
      endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("Form1"));
    // The design height ends the inside at 5520 twips, above the HEIGHT row
    // (5385 to 5700): the window starts as tall as its first page, a
    // gallery, is shown later, so that no row of it is cut.
    setFixedSize(ClientSizeForOuterTw(kInsideWidthTw, kGalleryHeightTw));
    SetWindowFile(this, m_.Image.Path());
    setWindowTitle(TitleWithFile(this, QStringLiteral("KELT")));

    std::array<QWidget*, kGalleryPageCount> galleries{};
    for (int p = 0; p < kGalleryPageCount; ++p) {
        const auto caption = GalleryPageCaption(p);
        auto* page = new QGroupBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), this);
        page->setAutoFillBackground(true);
        galleries[static_cast<std::size_t>(p)] = page;
        frame1_[static_cast<std::size_t>(p)] = page;
    }
    frame1_[7] = new IntroTextPage(m_, this);
    frame1_[8] = palettes_ = new PalettePage(m_, this);
    settings_ = new SettingsPages(this);
    frame1_[9] = settings_->Page(0);
    frame1_[10] = settings_->Page(1);
    for (int p = 0; p < kPageCount; ++p) {
        frame1_[static_cast<std::size_t>(p)]->setObjectName(QStringLiteral("Frame1_%1").arg(p));
        PlaceTw(frame1_[static_cast<std::size_t>(p)], 0, 0, 3495, 4095);
    }
    gallery_ = new SpeciesGallery(galleries, this);
    connect(gallery_, &SpeciesGallery::clicked, this, &MainWindow::SelectSpecies);
    connect(gallery_, &SpeciesGallery::pictureDrawn, this, [this](int species) {
        if (species == previewWaiting_) ShowPreview(species, true);
    });
    connect(settings_, &SettingsPages::setProperties, this, [this] { SetProperties(); });

    menuScroll_ = new PageBar(this);
    menuScroll_->setObjectName(QStringLiteral("MenuScroll"));
    QStringList pageNames;
    for (QWidget* page : frame1_) pageNames << NamePage(page);
    menuScroll_->SetPageNames(pageNames);
    PlaceTw(menuScroll_, 0, 4080, 2175, 255);
    menuScroll_->setRange(0, 0);
    menuScroll_->setSingleStep(1);
    menuScroll_->setPageStep(1);
    connect(menuScroll_, &QScrollBar::valueChanged, this, &MainWindow::MenuScroll_Change);

    command4_ = new QPushButton(QStringLiteral("Enemies/Doors"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    PlaceTw(command4_, 2160, 4080, 1335, 255);
    connect(command4_, &QPushButton::clicked, this, &MainWindow::Command4_Click);

    area_ = new PropertyArea(this);
    area_->FitInside(height());
    boxes_ = new WindowEditorBoxes(*area_, *settings_);

    menu_ = new MainMenu(this);
    const int top = menu_->sizeHint().height();
    client_ = MoveIntoClientArea(this, top);
    menu_->setGeometry(0, 0, width(), top);
    connect(menu_, &MainMenu::openRequested, this, &MainWindow::OpenImage);
    connect(menu_, &MainMenu::quitRequested, this, &QWidget::close);
    // What the boxes hold is written first, as at Open: the patch is made
    // from, or checked against, the image as the user sees it.
    connect(menu_, &MainMenu::makePatchRequested, this, [this] {
        if (WriteShownValues()) MakePatchFromChoice(this, m_.Image);
    });
    connect(menu_, &MainMenu::applyPatchRequested, this, [this] {
        if (!WriteShownValues()) return;
        const QString status = ApplyPatchFromChoice(this, m_.Image);
        if (!status.isEmpty()) ShowImageAfresh(status, form2_ && form2_->isVisible());
    });
    menu_->ConnectEdit(this, m_.Image, m_.Runner);
    connect(menu_, &MainMenu::historyRequested, this, &MainWindow::ShowHistory);
    connect(&m_.Runner, &ActionRunner::imageRewritten, this, &MainWindow::ImageRewritten);
    // The window is narrow: what an action wrote takes up to three lines.
    status_ = new StatusLine(this, top + client_->height(), 3);
    FocusMark::Install(this);
}

MainWindow::~MainWindow() {
    delete boxes_;
    if (history_) delete history_.data();
    if (form2_) delete form2_.data();
}

MapperWindow* MainWindow::Mapper() const { return form2_.data(); }

void MainWindow::Load() {
    // As a click on the first species, but its picture is drawn after the
    // window's first paint, with the gallery's.
    Select(0, false);
    if (palettes_->Combo1()) palettes_->Combo1()->setCurrentText(QStringLiteral("Samus"));
    if (palettes_->Combo2()) palettes_->Combo2()->setCurrentText(QStringLiteral("1"));
    menuScroll_->setMaximum(kPageCount - 1);
    for (QWidget* page : frame1_) page->move(0, 0);
    BringToFront(0);
    // The keyboard starts on the page bar: from there Tab goes on to
    // "Enemies/Doors", the property boxes and the page's own controls.
    menuScroll_->setFocus();
    // Centred on the screen the first time it shows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void MainWindow::SelectSpecies(int species) { Select(species, true); }

bool MainWindow::Select(int species, bool drawNow) {
    EditorSession session = EditorSessionOf(m_);
    const EditorValues before = m_.values;
    const int written = m_.CurrentSpecies;
    const bool writes = m_.SpeciesShownFlag;
    bool changedOnDisk = false;
    if (!m_.Runner.Run(this, m_.Image, [&] { changedOnDisk = kelt::SelectSpecies(session, *boxes_, species); }))
        return false;
    area_->ShowOwnedFields(SpeciesFieldsOwned(session.offsets[static_cast<std::size_t>(species)]));
    ShowPreview(species, drawNow);
    if (writes) StatusLine::Post(this, EditorWriteStatus(before, m_.values, written, NameOf(m_.Image.Path())));
    if (changedOnDisk) ShowChangedOnDisk(this, m_.Image.Path());
    return true;
}

void MainWindow::SetProperties() {
    EditorSession session = EditorSessionOf(m_);
    const EditorValues before = m_.values;
    bool changedOnDisk = false;
    if (!m_.Runner.Run(this, m_.Image, [&] { changedOnDisk = kelt::SetProperties(session, *boxes_); })) return;
    StatusLine::Post(this, EditorWriteStatus(before, m_.values, m_.CurrentSpecies, NameOf(m_.Image.Path())));
    if (changedOnDisk) ShowChangedOnDisk(this, m_.Image.Path());
}

void MainWindow::ImageRewritten() {
    EditorSession session = EditorSessionOf(m_);
    // Typing not yet written gives way to what the file holds after the
    // undo: the status line says so, as it does for every edit dropped.
    const int dropped = m_.SpeciesShownFlag ? EditedCount(EditedSince(m_.shownBoxes, *boxes_)) : 0;
    try {
        ShowImageAgain(session, *boxes_);
    } catch (const ImageError& e) {
        ShowImageError(this, e);
        return;
    }
    if (dropped > 0)
        status_->Say(status_->Text() +
                     QStringLiteral("\n%1 typed and not written %2 dropped: the boxes show what %3 holds now")
                         .arg(dropped == 1 ? QStringLiteral("A value") : QString::number(dropped) + " values")
                         .arg(dropped == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                         .arg(WindowFileName(this)));
}

void MainWindow::ShowHistory() {
    if (!history_) {
        history_ = new HistoryWindow(m_.Image, m_.Runner, nullptr);
        history_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    history_->Show();
}

void MainWindow::ShowPreview(int species, bool drawNow) {
    const bool ready = drawNow || gallery_->Drawn(species);
    previewWaiting_ = ready ? -1 : species;
    area_->ShowPreview(ready ? gallery_->Picture(species) : QPixmap(), gallery_->Name(species));
}

bool MainWindow::OpenImage(const QString& path) {
    if (!WriteShownValues()) return false;
    ImageFile chosen(path.toStdString());
    if (!CheckChosenImage(this, chosen)) return false;
    m_.Image = chosen;
    m_.ImagePathStem = ImageStemOf(path).toStdString();
    MainMenu::RememberFile(path);
    ShowImageAfresh({}, false);
    return true;
}

bool MainWindow::WriteShownValues() {
    // What the boxes hold belongs to this image: written here first, as at a close.
    return !m_.SpeciesShownFlag || Select(m_.CurrentSpecies, true);
}

void MainWindow::ShowImageAfresh(const QString& status, bool reopenMapper) {
    // Nothing shown yet from the image: its first load must not write.
    m_.SpeciesShownFlag = false;
    m_.CurrentSpecies = 0;
    m_.CurrentPopulationOffset = 0;
    m_.Runner.Refresh(m_.Image, this);
    emit imageChosen(status, reopenMapper);
}

void MainWindow::BringToFront(int page) {
    front_ = page;
    QWidget* front = frame1_[static_cast<std::size_t>(page)];
    front->show();
    front->raise();
    for (QWidget* other : frame1_)
        if (other != front) other->hide();
}

void MainWindow::MenuScroll_Change(int value) {
    BringToFront(value);
    const int client = ClientHeightForOuterTw(value > kLastGalleryPage ? kShortHeightTw : kGalleryHeightTw);
    client_->resize(width(), client);
    status_->PlaceBelow(client_->y() + client);
    area_->FitInside(client);
}

void MainWindow::Command4_Click() {
    if (!form2_) form2_ = new MapperWindow(m_, nullptr);
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // The edits could not be written: keep the window (and what the boxes
    // hold) the first time, so the user can still copy them out. With
    // nothing shown there is nothing to lose.
    if (!Select(0, true) && !closeRefused_ && m_.SpeciesShownFlag) {
        closeRefused_ = true;
        event->ignore();
        return;
    }
    if (form2_) form2_->close();
    if (history_) history_->close();
    ended_ = true;
    event->accept();
    endProgram_();
}

}  // namespace kelt

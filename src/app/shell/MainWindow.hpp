#pragma once
// The main window "KELT": eleven stacked pages, the page bar, the property area.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/PageBar.hpp"

class QPushButton;

namespace kelt {

struct Module1;
class MapperWindow;
class HistoryWindow;
class PalettePage;
class PropertyArea;
class SettingsPages;
class SpeciesGallery;
class StatusLine;
class MainMenu;
class WindowEditorBoxes;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 11;

    // endProgram ends the run at once (QCoreApplication::exit in the program,
    // a flag in tests); the unload calls it last.
    MainWindow(Module1& m, std::function<void()> endProgram, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load steps: SelectSpecies(0), Combo1 "Samus", Combo2 "1", page bar.
    void Load();

    // The editor value cycle's entry points; an image failure shows a
    // message and keeps what the boxes hold.
    void SelectSpecies(int species);
    void SetProperties();

    QWidget* Frame1(int i) const { return frame1_[static_cast<std::size_t>(i)]; }
    QScrollBar* MenuScroll() const { return menuScroll_; }
    QPushButton* Command4() const { return command4_; }
    MapperWindow* Mapper() const;
    PropertyArea& Properties() const { return *area_; }
    SettingsPages& Settings() const { return *settings_; }
    SpeciesGallery& Gallery() const { return *gallery_; }
    // The page in front.
    int FrontPage() const { return front_; }
    MainMenu* Menu() const { return menu_; }

    // File > Open...'s path: writes what the boxes hold to this image, checks
    // the chosen file as the start does, and hands it over (imageChosen);
    // false, with the image kept, when either step refuses.
    bool OpenImage(const QString& path);
    // Writes what the boxes hold to the image; false (the message shown)
    // when the image refused it.
    bool WriteShownValues();
    // The image in Module1 is to be shown anew, as it now is (another image
    // chosen, or a patch applied to this one): status is then said on the
    // new window's status line, and the mapper opened again if asked.
    void ShowImageAfresh(const QString& status, bool reopenMapper);

signals:
    // Module1 now holds another image, or the same one changed as a whole:
    // the window is to be built afresh, saying status, with the mapper open
    // again when mapperOpen.
    void imageChosen(const QString& status, bool mapperOpen);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MenuScroll_Change(int value);
    void Command4_Click();
    void BringToFront(int page);
    // The species click's cycle and preview; false when the image failed
    // (the message is shown).
    bool Select(int species, bool drawNow);
    // The species box's picture: at once when drawn (a click draws it),
    // else as soon as the gallery draws it.
    void ShowPreview(int species, bool drawNow);
    // Undo, redo or a revert wrote the image: the boxes show it again.
    void ImageRewritten();
    void ShowHistory();

    Module1& m_;
    std::function<void()> endProgram_;
    std::array<QWidget*, kPageCount> frame1_{};
    PropertyArea* area_ = nullptr;
    SettingsPages* settings_ = nullptr;
    SpeciesGallery* gallery_ = nullptr;
    PalettePage* palettes_ = nullptr;
    WindowEditorBoxes* boxes_ = nullptr;
    PageBar* menuScroll_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPointer<MapperWindow> form2_;
    QPointer<HistoryWindow> history_;
    StatusLine* status_ = nullptr;
    MainMenu* menu_ = nullptr;
    QWidget* client_ = nullptr;
    int front_ = 0;
    // The species whose picture the preview still waits for; -1 for none.
    int previewWaiting_ = -1;
    bool ended_ = false;
    bool closeRefused_ = false;
};

}  // namespace kelt

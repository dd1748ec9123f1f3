#pragma once
// The main window on a demo image in a temp folder, loaded and shown as the
// start-up shows it, with the user's ways of reaching its controls.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "TestSupport.hpp"
#include "core/image/ImageChoice.hpp"
#include "shell/HistoryWindow.hpp"
#include "shell/MainMenu.hpp"
#include "shell/MainWindow.hpp"
#include "shell/Module1.hpp"
#include "shell/OpenDialog.hpp"
#include "shell/Startup.hpp"
#include "core/species/SpeciesCatalogue.hpp"

namespace kelt::test {

inline std::int64_t SpeciesOffset(int s) { return SpeciesOffsetTable()[static_cast<std::size_t>(s)]; }

class MainWindowFixture {
public:
    // prepare may poke the image before the window loads it.
    explicit MainWindowFixture(const std::function<void(TempImage&)>& prepare = {}) {
        if (prepare) prepare(image);
        InitialiseModule(m);
        m.Image = ImageFile(image.PathStd());
        ChooseImage(m.Image);  // as the dialog does: the kind of file is told from its size
        m.ImagePathStem = m.Image.Path().substr(0, m.Image.Path().size() - 4);
        form = std::make_unique<MainWindow>(m, [this] { ended = true; });
        form->Load();
        form->show();
    }

    template <typename T = QWidget>
    T* Find(const QString& name) const {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* Prop(int i) const { return Find<QLineEdit>(QStringLiteral("PROP_%1").arg(i)); }
    QLineEdit* Stats(int i) const { return Find<QLineEdit>(QStringLiteral("Stats_%1").arg(i)); }
    QLabel* Image1(int i) const { return Find<QLabel>(QStringLiteral("Image1_%1").arg(i)); }

    // Replaces a box's text the way a user does: select all, delete, type.
    static void Type(QLineEdit* box, const QString& text) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // Clicks the page bar's left (-1) or right (+1) arrow.
    void ClickArrow(int direction) const {
        QScrollBar* bar = form->MenuScroll();
        const int x = direction < 0 ? 3 : bar->width() - 3;
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    }

    // Brings a page to the front with the page bar's arrows.
    void GoToPage(int page) const {
        QScrollBar* bar = form->MenuScroll();
        while (bar->value() != page) {
            const int before = bar->value();
            ClickArrow(page > before ? 1 : -1);
            if (bar->value() == before) break;
        }
    }

    // A left click on a species picture, on its page.
    void ClickSpecies(int s) const {
        GoToPage(SpeciesCatalogue()[static_cast<std::size_t>(s)].page);
        QTest::mouseClick(Image1(s), Qt::LeftButton);
    }

    TempImage image;
    Module1 m;
    bool ended = false;
    std::unique_ptr<MainWindow> form;
};

// The History window of the fixture's image, with one step in it (a
// setting typed and written by "Set Properties").
inline HistoryWindow* OpenHistoryWithAStep(MainWindowFixture& w) {
    MainWindowFixture::Type(w.Stats(0), QStringLiteral("300"));
    QTest::mouseClick(w.Find<QPushButton>(QStringLiteral("Command5_0")), Qt::LeftButton);
    w.form->Menu()->HistoryAction()->trigger();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HistoryWindow*>(t); h && h->isVisible()) return h;
    return nullptr;
}

// Start-up in the image's folder, the image chosen in the dialog, so that
// the windows are built as the program builds them.
struct OpenedRun {
    OpenedRun() : image(demo::BuildDemoImage(), QStringLiteral("FIRST.SMC")) {
        previous = QDir::currentPath();
        QDir::setCurrent(image.Folder());
        startup.Main();
        m.Image = ImageFile(image.PathStd());
        ChooseImage(m.Image);
        m.ImagePathStem = image.PathStd().substr(0, image.PathStd().size() - 4);
        startup.Dialog()->close();  // as a double-click leaves it: the choice made
    }
    ~OpenedRun() { QDir::setCurrent(previous); }
    TempImage image;
    QString previous;
    Module1 m;
    int ends = 0;
    Startup startup{m, [this] { ++ends; }};
};

}  // namespace kelt::test

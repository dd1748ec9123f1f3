// Start-up as a user meets it, for timing a whole process: the "Open"
// dialog on the current folder until it has been painted, a double-click on
// DEMO.SMC, and the main window's load until it has been painted; then the
// process ends. With KELT_PROBE_PICTURES=1 it ends only once the front
// page's species pictures, drawn after that first paint, are painted too.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <utility>

#include "shell/OpenDialog.hpp"
#include "shell/MainWindow.hpp"
#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "shell/Twips.hpp"

namespace {

// Runs `then` once, just after the first paint of the widget it watches.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(std::function<void()> then) : then_(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, std::exchange(then_, {}));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    kelt::InstallFonts();
    kelt::Module1 module;
    kelt::Startup startup(module, [] { QCoreApplication::exit(0); });
    const bool pictures = qEnvironmentVariableIntValue("KELT_PROBE_PICTURES") == 1;
    std::function<void()> end = [&] {
        kelt::MainWindow* form = startup.Window();
        if (!form || !form->isVisible()) {
            QCoreApplication::exit(3);
            return;
        }
        if (pictures)
            for (const QLabel* picture : form->Frame1(0)->findChildren<QLabel*>())
                if (picture->objectName().startsWith(QLatin1String("Image1_")) && picture->pixmap().isNull()) {
                    QTimer::singleShot(0, end);  // not drawn yet: look again after the events queued now
                    return;
                }
        // As the bare program ends: on the turn after the first paint. With
        // the pictures, once more round the loop, so that what was drawn
        // last is painted.
        if (pictures)
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        else
            QCoreApplication::exit(0);
    };
    AfterFirstPaint mainPainted([&] { end(); });
    AfterFirstPaint dialogPainted([&] {
        QListWidget* files = startup.Dialog()->File1();
        QListWidgetItem* item = files->findItems(QStringLiteral("DEMO.SMC"), Qt::MatchExactly).value(0);
        if (!item) {
            QCoreApplication::exit(2);
            return;
        }
        files->setCurrentItem(item);
        emit files->itemDoubleClicked(item);
        if (!startup.Window()) {
            QCoreApplication::exit(4);
            return;
        }
        startup.Window()->installEventFilter(&mainPainted);
    });
    startup.Main();
    startup.Dialog()->installEventFilter(&dialogPainted);
    return app.exec();
}

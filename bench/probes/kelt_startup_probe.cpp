// Start-up as a user meets it, for timing a whole process: the "Open"
// dialog on the current folder until it has been painted, a double-click on
// DEMO.SMC, and the main window's load until it has been painted; then the
// process ends.
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <utility>

#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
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
    AfterFirstPaint mainPainted([&] {
        QCoreApplication::exit(startup.MainWindow() && startup.MainWindow()->isVisible() ? 0 : 3);
    });
    AfterFirstPaint dialogPainted([&] {
        QListWidget* files = startup.Dialog()->File1();
        QListWidgetItem* item = files->findItems(QStringLiteral("DEMO.SMC"), Qt::MatchExactly).value(0);
        if (!item) {
            QCoreApplication::exit(2);
            return;
        }
        files->setCurrentItem(item);
        emit files->itemDoubleClicked(item);
        if (!startup.MainWindow()) {
            QCoreApplication::exit(4);
            return;
        }
        startup.MainWindow()->installEventFilter(&mainPainted);
    });
    startup.Main();
    startup.Dialog()->installEventFilter(&dialogPainted);
    return app.exec();
}

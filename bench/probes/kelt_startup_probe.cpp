// Start-up as a user meets it, for timing a whole process: the "Open"
// dialog on the current folder, a double-click on DEMO.SMC, and the main
// window's load until it is shown; then the process ends.
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "shell/Twips.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelt::InstallFonts();
    kelt::Module1 module;
    kelt::Startup startup(module, [] { QCoreApplication::exit(0); });
    startup.Main();
    QListWidget* files = startup.Dialog()->File1();
    QListWidgetItem* item = files->findItems(QStringLiteral("DEMO.SMC"), Qt::MatchExactly).value(0);
    if (!item) return 2;
    files->setCurrentItem(item);
    emit files->itemDoubleClicked(item);
    QTimer::singleShot(0, [&] { QCoreApplication::exit(startup.MainWindow() && startup.MainWindow()->isVisible() ? 0 : 3); });
    return app.exec();
}

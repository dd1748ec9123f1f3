// KELT: a desktop editor for Super Metroid ROM images.
#include <QApplication>

#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "shell/Twips.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program ends on its own paths only ("CANCEL", the dialog's close
    // box, the main window's close), never because a window went away.
    QApplication::setQuitOnLastWindowClosed(false);
    kelt::InstallFonts();
    kelt::Module1 module;
    kelt::Startup startup(module, [] { QCoreApplication::exit(0); });
    startup.Main();
    return app.exec();
}

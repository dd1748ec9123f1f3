// KELT: a desktop editor for Super Metroid ROM images.
#include <QApplication>

#include "shell/Module1.hpp"
#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
#include "shell/Startup.hpp"
#include "shell/Twips.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelt::InstallFontSubstitutions();
    kelt::Module1 module;
    kelt::Startup startup(module, [] { QCoreApplication::exit(0); });
    startup.Main();
    return app.exec();
}

// KELT: a desktop editor for Super Metroid ROM images.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "shell/CommandLine.hpp"
#include "shell/Module1.hpp"
#include "shell/Startup.hpp"
#include "shell/Twips.hpp"

#ifndef KELT_VERSION
#define KELT_VERSION "unknown"
#endif

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Prints what --help or --version asks for; false when neither was asked.
bool Answered(const kelt::CommandLine& line) {
    if (line.action == kelt::CommandLine::Action::Help) {
        std::fputs(kelt::CommandLineHelp().toLocal8Bit().constData(), stdout);
        return true;
    }
    if (line.action == kelt::CommandLine::Action::Version) {
        std::fputs("kelt " KELT_VERSION "\n", stdout);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Judged before Qt looks for a display, so that --help, --version and a
    // mistake are answered on a bare terminal too.
    const kelt::CommandLine line = kelt::ParseCommandLine(kelt::WithoutQtOptions(ArgumentsOf(argc, argv)));
    if (Answered(line)) return 0;
    if (line.action == kelt::CommandLine::Action::Error) {
        std::fprintf(stderr, "kelt: %s\nTry 'kelt --help'.\n", line.message.toLocal8Bit().constData());
        return 2;
    }
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry: its icon and name in
    // the task bar and the dock.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelteditor.kelt"));
    // The installed icon, for window managers that take it from the window;
    // none when KELT runs from its build folder.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.kelteditor.kelt")));
    // The program ends on its own paths only ("CANCEL", the dialog's close
    // box, the main window's close), never because a window went away.
    QApplication::setQuitOnLastWindowClosed(false);
    kelt::InstallFonts();
    kelt::Module1 module;
    kelt::Startup startup(module, [] { QCoreApplication::exit(0); });
    startup.Main(line.file);
    return app.exec();
}

#pragma once
// What `kelt` makes of its arguments: at most one image to open, --help and
// --version, and nothing else.
#include <QString>
#include <QStringList>

namespace kelt {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;     // Run: the image named, empty when none was
    QString message;  // Error: what is wrong with the arguments
};

// args without the program's name. --help (or -h) and --version answer
// wherever they stand before "--", so a help request never ends in an error;
// after "--" every argument is a file name.
CommandLine ParseCommandLine(const QStringList& args);

// args less the options Qt's own windowing takes (-platform NAME, -style
// NAME...), so that the rest can be judged before Qt starts: --help works
// without a display, and an unknown option is told without one.
QStringList WithoutQtOptions(const QStringList& args);

// The text --help prints.
QString CommandLineHelp();

}  // namespace kelt

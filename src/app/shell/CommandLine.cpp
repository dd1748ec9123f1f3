/*
 * Judges the program's arguments in two passes: WithoutQtOptions first drops the options Qt's
 * windowing consumes, with their values, and ParseCommandLine then turns what is left into one
 * action (run, help, version or error) with at most one file. CommandLineHelp supplies the text
 * that --help prints.
 */
#include "shell/CommandLine.hpp"

#include <algorithm>
#include <array>

namespace kelt {
namespace {

// The options QGuiApplication and QApplication document, with one dash or
// two; those of the first list take the next argument (or "=VALUE").
constexpr std::array<const char*, 12> kQtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
// These take no value, so only the option itself is dropped.
constexpr std::array<const char*, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger"};

}  // namespace

// Copies args, dropping each Qt option, whether given with one dash or two and compared on its
// part before any '='; an option that takes a value also drops the following argument unless it
// was written as NAME=VALUE.
QStringList WithoutQtOptions(const QStringList& args) {
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // After "--" nothing more is an option: the separator and all that follows are kept as
        // they stand, so ParseCommandLine still sees the "--".
        if (a == QLatin1String("--")) {
            rest << args.mid(i);
            break;
        }
        // A plain argument gets an empty name, matches neither list and is kept.
        QString name = a.startsWith(QLatin1String("--")) ? a.mid(2)
                       : a.startsWith(QLatin1Char('-'))  ? a.mid(1)
                                                         : QString();
        const bool inlineValue = name.contains(QLatin1Char('='));
        // Example: "-style=fusion" gives name "style" with inlineValue true, so only this argument
        // goes; "-style fusion" drops both arguments.
        name = name.section(QLatin1Char('='), 0, 0);
        const auto is = [&name](const char* option) { return name == QLatin1String(option); };
        if (!name.isEmpty() && std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), is)) {
            // When the option is the last argument, the increment just ends the loop, so nothing
            // past the list is read.
            if (!inlineValue) ++i;  // its value
            continue;
        }
        if (!name.isEmpty() && std::any_of(kQtFlags.begin(), kQtFlags.end(), is)) continue;
        rest << a;
    }
    return rest;
}

// Scans the arguments once: --help returns at once and so wins over everything, while --version,
// an unknown option and the file names are only noted and judged after the scan.
CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine line;
    QStringList files;
    QString unknown;
    bool optionsEnded = false;
    for (const QString& a : args) {
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            return {CommandLine::Action::Help, {}, {}};
        } else if (!optionsEnded && a == QLatin1String("--version")) {
            line.action = CommandLine::Action::Version;  // a later --help still wins
        } else if (!optionsEnded && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            // Only the first unknown option is reported. A lone "-" has size 1, so it is taken as
            // a file name.
            if (unknown.isEmpty()) unknown = a;
        } else {
            // After "--" anything, even "-x" or "--help", is a file name.
            files << a;
        }
    }
    // Version wins over errors: "--version --bogus a b" still prints the version.
    if (line.action == CommandLine::Action::Version) return line;
    if (!unknown.isEmpty()) return {CommandLine::Action::Error, {}, QStringLiteral("unknown option %1").arg(unknown)};
    // Example: two names give "one image at a time, not 2".
    if (files.size() > 1)
        return {CommandLine::Action::Error, {}, QStringLiteral("one image at a time, not %1").arg(files.size())};
    // An empty argument is refused rather than read as no file at all.
    if (files.size() == 1 && files[0].isEmpty())
        return {CommandLine::Action::Error, {}, QStringLiteral("an empty file name")};
    // value(0) gives an empty string when no file was named, so file stays empty and the action
    // stays Run.
    line.file = files.value(0);
    return line;
}

QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: kelt [FILE]\n"
        "Edits a Super Metroid ROM image (*.smc or *.sfc, with or without a copier\n"
        "header); every edit is written straight into the image file.\n"
        "\n"
        "With FILE, KELT opens that image as its \"Open\" dialog would, with the same\n"
        "checks; without FILE, or when FILE is refused, \"Open\" lists the current\n"
        "folder.\n"
        "\n"
        "  -h, --help   print this help and exit\n"
        "  --version    print the version and exit\n"
        "  --           every argument after it is a file name\n"
        "\n"
        "Beside the image KELT keeps IMAGE-journal while an action writes and\n"
        "restore points in the folder kelt-backups. \"man kelt\" tells more.\n"
        "Exit status: 0, or 2 when the arguments are unusable.\n");
}

}  // namespace kelt

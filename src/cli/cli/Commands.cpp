/*
 * Parses kelt-cli's command line and runs the chosen command against the streams it is given.
 * RunCli picks the command's help text before running anything, so --help and every usage mistake
 * can show that command's synopsis. A command reports a usage mistake by throwing
 * std::invalid_argument, which becomes status 2 with the synopsis; any other exception becomes the
 * command's failure status. export, import and diff are defined here, and patch, history, undo,
 * redo and revert go to their own Run functions. Each image is opened through ChooseForCli with
 * err as its notes stream.
 */
#include "cli/Commands.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "core/gamemodel/DiffModels.hpp"
#include "cli/ExportDocument.hpp"
#include "cli/ChosenImage.hpp"
#include "cli/HistoryCommands.hpp"
#include "cli/ImportDocument.hpp"
#include "cli/PatchCommands.hpp"
#include "cli/StrictDocument.hpp"
#include "core/image/SafeOutput.hpp"

#ifndef KELT_VERSION
// Printed by --version when the build defines no KELT_VERSION.
#define KELT_VERSION "unknown"
#endif

namespace kelt::cli {
namespace {

constexpr const char* kUsage =
    "Usage: kelt-cli COMMAND ...\n"
    "The values KELT edits in a Super Metroid image, as a JSON document.\n"
    "\n"
    "  export IMAGE [-o FILE]       write the document of IMAGE\n"
    "  import IMAGE FILE [--dry-run] write the values of FILE that differ into IMAGE\n"
    "  diff IMAGE_A IMAGE_B         print what differs between two images\n"
    "  patch make|apply|info ...    make, apply or describe an IPS or BPS patch\n"
    "  history IMAGE [--json]       print the steps kept for IMAGE, newest first\n"
    "  undo IMAGE [--steps N]       take back the newest N steps (1 unless told)\n"
    "  redo IMAGE [--steps N]       do the N undone steps again (1 unless told)\n"
    "  revert IMAGE STEP            take back one step, keeping the later ones\n"
    "\n"
    "kelt-cli COMMAND --help tells more; kelt-cli --version prints the version.\n";

constexpr const char* kExportHelp =
    "Usage: kelt-cli export IMAGE [-o FILE]\n"
    "Writes one JSON document with everything the KELT windows edit in IMAGE:\n"
    "image (file, header, title), species, settings, palettes, introText,\n"
    "rooms (one enemy list each, with the rooms that share it) and doors.\n"
    "The same image always gives the same bytes. Without -o, or with -o -,\n"
    "the document goes to standard output; FILE is only replaced once the\n"
    "whole document is ready.\n"
    "Exit status: 0 done, 1 failed, 2 unusable arguments.\n";

constexpr const char* kImportHelp =
    "Usage: kelt-cli import IMAGE FILE [--dry-run]\n"
    "Reads a document as export writes it (FILE - is standard input); any part\n"
    "of it will do: only the members present are applied. Every value that\n"
    "differs from IMAGE is checked against the limits of the KELT windows and\n"
    "written through the same writers, in one action on the image; a value\n"
    "equal to the image's is left alone. image, name, offset, roomId,\n"
    "population and sharesRecordWith describe, they are not edited. An enemy\n"
    "list can shrink but never grow, species that share a record and rooms\n"
    "that share an enemy list take one value, and a door line changes only as\n"
    "Place Door can change it. One bad value refuses the whole document,\n"
    "naming its JSON path and the rule, and nothing is written. So does a\n"
    "document that could mean more than one thing: a key given twice, bytes\n"
    "after it, nesting deeper than 64, more than 64 MiB, text that is not\n"
    "UTF-8, a number that is not an exact whole number in its field's range.\n"
    "FILE is a regular file or standard input, never a FIFO or device.\n"
    "Prints the changes, worded as diff words them, read back from the bytes\n"
    "about to be written: every value whose bytes change, those that only\n"
    "share bytes with a changed one marked so. --dry-run prints them and\n"
    "writes nothing.\n"
    "Exit status: 0 done, 1 the document was refused, 2 a file could not be\n"
    "read or written, or unusable arguments.\n";

constexpr const char* kDiffHelp =
    "Usage: kelt-cli diff IMAGE_A IMAGE_B\n"
    "Prints what differs between two images in the game's terms, one line per\n"
    "value (\"species 2 Porcupine: hit points 25 -> 40\"), then how many bytes\n"
    "differ outside everything KELT edits.\n"
    "Exit status: 0 no difference, 1 some difference, 2 an error.\n";

// --help or -h anywhere among a command's arguments wins over everything else, so "export a.sfc -o
// x -h" prints the help and writes nothing.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// A usage mistake: told on standard error with the command's synopsis.
int Usage(std::ostream& err, const std::string& what, const char* help) {
    // Returns 2, the status for unusable arguments, after the message and the help text.
    err << "kelt-cli: " << what << "\n" << help;
    return 2;
}

// Names are UTF-8 in the program; std::filesystem reads a plain string in
// the system's code page, which on Windows is not UTF-8.
std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// The file is opened binary, with `mode` added. A failed open, write or flush each leaves the
// stream failed, and every one of them ends in the same error.
void WriteOrFail(const std::string& name, const std::filesystem::path& to, std::ios::openmode mode,
                 const std::string& text) {
    std::ofstream out(to, std::ios::binary | mode);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
    }
    if (!out) throw std::runtime_error("\"" + name + "\": cannot write the document: " + std::strerror(errno));
}

// A file is written beside itself and renamed over the old one, so that a
// failure leaves it as it was; through a link, the file linked to. Anything
// else (a device such as /dev/null, a pipe) is written to as it is. Never
// the image itself, under any of its names.
void WriteText(const std::string& file, const std::string& text, const std::string& image) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec given, a missing file or a failed check gives false instead of throwing, so a new
    // output file takes the plain path.
    const bool link = fs::is_symlink(PathOf(file), ec);
    // weakly_canonical resolves the link even when its target does not exist yet. The replacement
    // then lands on the linked file, and the link itself stays.
    const fs::path target = link ? fs::weakly_canonical(PathOf(file), ec) : PathOf(file);
    if (link && ec) throw std::runtime_error("\"" + file + "\": cannot follow the link: " + ec.message());
    const fs::file_status st = fs::status(target, ec);
    FileInfo kept;
    // kept is handed to ReplaceFile as the image's identity, and only when the stat succeeded, so
    // the image cannot be replaced under another of its names.
    const bool imageSeen = SystemFiles().StatPath(image, kept, true) == 0;
    // A missing file falls through to ReplaceFile, and so does a directory. Only an existing file
    // that is neither of these, such as a device or a pipe, is written in place.
    if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st)) {
        WriteOrFail(file, target, std::ios::out, text);
        return;
    }
    // The path goes back to a UTF-8 byte string, the form the program keeps names in.
    const std::u8string name = target.u8string();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    try {
        ReplaceFile(SystemFiles(), std::string(name.begin(), name.end()), {bytes, text.size()},
                    imageSeen ? &kept : nullptr, "the image");
    } catch (const std::runtime_error& e) {
        // Named as the user wrote it.
        const std::string what = e.what();
        // Everything up to the first "\": " is cut, which swaps the resolved path for the name the
        // user gave: "\"/real/out.json\": no space" becomes "\"out.json\": no space". Without that
        // marker, the whole message follows the user's name.
        const auto colon = what.find("\": ");
        throw std::runtime_error("\"" + file + what.substr(colon == std::string::npos ? 0 : colon));
    }
}

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string image, file = "-";
    // -o takes the next argument as the output file. A trailing -o, any other word starting with a
    // dash, or a second image is a usage mistake. A lone "-" counts as the image's name, while "-o
    // -" means standard output.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            file = args[++i];
        else if (args[i] == "-o" || (args[i].size() > 1 && args[i][0] == '-'))
            throw std::invalid_argument("export: " + args[i] + " is not an option here");
        else if (image.empty())
            image = args[i];
        else
            throw std::invalid_argument("export: one image at a time");
    }
    if (image.empty()) throw std::invalid_argument("export: which image?");
    // The whole text is built before anything is written, so a failure while reading the image
    // leaves the output file as it was. Warnings about the image go to err.
    const std::string text = ExportImage(ChooseForCli(image, &err));
    if (file == "-")
        out << text;
    else
        WriteText(file, text, image);
    return 0;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto [names, dryRun] = TwoNamesAndDryRun(args, "import", "an image and a document, in that order");
    ImportResult result;
    try {
        // The document is read and checked before the image is even opened.
        const std::string text = ReadDocument(names[1], std::cin);
        const std::string documentName = names[1] == "-" ? "standard input" : NameOf(names[1]);
        // A DocumentError, whether from reading or from checking the document, means refused (1).
        // Other errors go up to RunCli's catch and give 2.
        result = ImportDocument(ChooseForCli(names[0], &err), text, dryRun, documentName);
    } catch (const DocumentError& e) {
        err << "kelt-cli: \"" << names[1] << "\": " << e.what() << "; nothing was written to \"" << names[0] << "\"\n";
        return 1;
    }
    // The changes are printed even on a dry run. The last line tells whether they were written,
    // e.g. three changes end with "3 values written to ...".
    for (const std::string& line : result.changes) out << line << "\n";
    if (result.changes.empty())
        out << "no value differs: nothing was written\n";
    else if (dryRun)
        out << "dry run: nothing was written\n";
    else
        out << result.changes.size() << (result.changes.size() == 1 ? " value" : " values") << " written to \""
            << names[0] << "\"\n";
    return 0;
}

int Diff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args)
        if (a.size() > 1 && a[0] == '-') throw std::invalid_argument("diff: " + a + " is not an option here");
    // Options are refused before the count is checked, so "diff -x a b" names -x rather than
    // asking for two images.
    if (args.size() != 2) throw std::invalid_argument("diff: two images");
    const DiffResult result = DiffImages(ChooseForCli(args[0], &err), ChooseForCli(args[1], &err));
    for (const std::string& line : result.lines) out << line << "\n";
    // Here 1 means "different", not failure; an error reaches RunCli's catch and becomes 2.
    return result.differ ? 1 : 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --version and --help count only as the first argument; after a command name they belong to
    // that command.
    if (args.empty()) return Usage(err, "which command?", kUsage);
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--version") {
        out << "kelt-cli " << KELT_VERSION << "\n";
        return 0;
    }
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    // nullptr marks an unknown command. Because the help is chosen first, an unknown command is
    // refused before any command code runs.
    const char* help = command == "export"    ? kExportHelp
                       : command == "import"  ? kImportHelp
                       : command == "diff"    ? kDiffHelp
                       : command == "patch"   ? kPatchHelp
                       : command == "history" ? kHistoryHelp
                       : command == "undo"    ? kUndoHelp
                       : command == "redo"    ? kRedoHelp
                       : command == "revert"  ? kRevertHelp
                                              : nullptr;
    if (!help) return Usage(err, "unknown command \"" + command + "\"", kUsage);
    if (WantsHelp(rest)) {
        out << help;
        return 0;
    }
    // An import tells a refused document (1) from a file it could not read
    // or write (2), as diff tells a difference from an error; the other
    // commands fail with 1.
    const int failed = command == "import" || command == "diff" ? 2 : 1;
    try {
        // Diff is the last branch and is reached only with a known help text, so command is always
        // "diff" there.
        const int code = command == "export"    ? Export(rest, out, err)
                         : command == "import"  ? Import(rest, out, err)
                         : command == "patch"   ? RunPatch(rest, out, err)
                         : command == "history" ? RunHistory(rest, out, err)
                         : command == "undo"    ? RunUndo(rest, out, err)
                         : command == "redo"    ? RunRedo(rest, out, err)
                         : command == "revert"  ? RunRevert(rest, out, err)
                                                : Diff(rest, out, err);
        // A full disk or a reader gone shows only here, if not before.
        out.flush();
        if (!out) {
            err << "kelt-cli: cannot write to standard output: " << std::strerror(errno) << "\n";
            // A command that did its work still fails when its output was lost, since that output
            // is its result.
            return failed;
        }
        return code;
    } catch (const std::invalid_argument& e) {
        // A usage mistake thrown from inside a command shows that command's help, not the general
        // usage text.
        return Usage(err, e.what(), help);
    } catch (const std::exception& e) {
        err << "kelt-cli: " << e.what() << "\n";
        // ImageError, a failed document write and other runtime errors end here, with 1, or 2 for
        // import and diff.
        return failed;
    }
}

}  // namespace kelt::cli

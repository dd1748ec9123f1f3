/*
 * Runs the patch subcommands. RunPatch reads the first argument as make, apply or info and passes
 * the rest to the matching handler. Each handler parses its own arguments and throws
 * std::invalid_argument for a usage mistake. A PatchError from applying or summarising a patch is
 * caught, reported on err, and ends with status 1. Make checks all its arguments before loading
 * either image. Apply and Info read the patch file, then load the image through ChooseForCli, and
 * print what the patch does or would do there.
 */
#include "cli/PatchCommands.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "cli/ChosenImage.hpp"
#include "core/gamemodel/PatchEffect.hpp"
#include "core/image/ImageError.hpp"
#include "core/patch/PatchImage.hpp"

namespace kelt::cli {

const char* const kPatchHelp =
    "Usage: kelt-cli patch make ORIGINAL MODIFIED -o OUT [--format ips|bps] [--keep-header]\n"
    "       kelt-cli patch apply IMAGE PATCH [--dry-run]\n"
    "       kelt-cli patch info PATCH [--image IMAGE]\n"
    "IPS and BPS patches between the cartridge bytes of two images: a copier\n"
    "header stays out of the patch, and in the image a patch is applied to.\n"
    "make writes the patch that turns ORIGINAL into MODIFIED, in the format\n"
    "of OUT's extension (.ips, .bps) or --format; --keep-header makes it over\n"
    "the whole files instead. OUT is written whole or not at all.\n"
    "apply checks the whole patch first (a BPS patch: the image's size and\n"
    "CRC-32 and the result's CRC-32) and then writes it in one action on the\n"
    "image, after its restore point, its new size too when it has one;\n"
    "undo takes it back; --dry-run checks and writes nothing.\n"
    "info prints the patch's format, sizes, records and checksums; with\n"
    "--image, whether it applies to IMAGE and what it changes there, worded\n"
    "as diff words it.\n"
    "Exit status: 0 done, 1 failed, refused or (info --image) not applicable,\n"
    "2 unusable arguments.\n";

namespace {

// Names are UTF-8 in the program; std::filesystem reads a plain string in
// the system's code page, which on Windows is not UTF-8.
std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// tolower is given the byte as unsigned char, because a negative char value is undefined for it.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Example: Plural(1, "byte", "bytes") gives "1 byte", and Plural(0, "byte", "bytes") gives "0
// bytes".
std::string Plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int Make(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    std::string output, format;
    bool keepHeader = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // If an option that needs a value comes last, it falls through to the dash test and is
        // refused. A lone "-" is taken as a name.
        if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--format" && i + 1 < args.size())
            format = Lower(args[++i]);
        else if (args[i] == "--keep-header")
            keepHeader = true;
        else if (args[i].size() > 1 && args[i][0] == '-')
            throw std::invalid_argument("patch make: " + args[i] + " is not an option here");
        else
            names.push_back(args[i]);
    }
    // The names are the original image and then the modified one, in the order given.
    if (names.size() != 2) throw std::invalid_argument("patch make: the original image and the modified one");
    // OUT must name a file: "-" is refused, so the patch is never sent to out.
    if (output.empty() || output == "-") throw std::invalid_argument("patch make: -o OUT names the patch to write");
    if (format.empty()) {
        // The extension is lowered before the comparison, so a name ending in .IPS chooses ips. An
        // explicit --format is used instead of the extension, even when the two disagree.
        const std::string ext = Lower(PathOf(output).extension().string());
        format = ext == ".ips" ? "ips" : ext == ".bps" ? "bps" : "";
        if (format.empty()) throw std::invalid_argument("patch make: OUT ends in neither .ips nor .bps: give --format");
    }
    if (format != "ips" && format != "bps") throw std::invalid_argument("patch make: --format is ips or bps");
    for (const std::string& image : names) {
        std::error_code ec;
        // Refused when the text is equal or when filesystem::equivalent finds the same file. The
        // error_code overload returns false instead of throwing, for example when OUT does not
        // exist yet.
        if (output == image || std::filesystem::equivalent(PathOf(output), PathOf(image), ec))
            throw std::invalid_argument("patch make: OUT is one of the images; the patch never goes onto an image");
    }

    // Both images are loaded only after every argument check has passed.
    ImageFile original = ChooseForCli(names[0], &err);
    ImageFile modified = ChooseForCli(names[1], &err);
    // keepHeader has MakePatch compare the whole files, copier header included, instead of the
    // cartridge bytes.
    const std::vector<std::uint8_t> patch =
        MakePatch(original, modified, format == "ips" ? PatchFormat::Ips : PatchFormat::Bps, keepHeader).bytes;
    WritePatchFile(SystemFiles(), output, patch, names);
    out << "wrote " << output << ": " << (format == "ips" ? "IPS" : "BPS") << ", "
        << Plural(static_cast<std::int64_t>(patch.size()), "byte", "bytes")
        << (keepHeader ? ", over the whole files" : ", over the cartridge bytes") << "\n";
    return 0;
}

int Apply(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The patch file is read before the image is loaded.
    const auto [names, dryRun] = TwoNamesAndDryRun(args, "patch apply", "an image and a patch, in that order");
    const std::vector<std::uint8_t> patch = ReadPatchFile(SystemFiles(), names[1]);
    ImageFile image = ChooseForCli(names[0], &err);
    AppliedPatch a;
    // Only PatchError is caught here: it ends with status 1 and a note that the image was not
    // written. Other exceptions reach the caller.
    try {
        a = ApplyPatch(image, patch, dryRun, names[1]);
    } catch (const PatchError& e) {
        err << "kelt-cli: \"" << names[1] << "\": " << e.what() << "; nothing was written to \"" << names[0] << "\"\n";
        return 1;
    }
    const PatchedImage& p = a.image;
    // Example: 5 bytes changed in 1 span reads "5 bytes in 1 span"; a resize then appends the
    // sizes before and after.
    std::string what = Plural(a.change.bytes, "byte", "bytes") + " in " + Plural(a.change.spans, "span", "spans");
    if (a.resized)
        what +=
            ", the image from " + std::to_string(p.before.size()) + " to " + std::to_string(p.after.size()) + " bytes";
    if (p.wholeFile) what += " (the patch covers the whole file, copier header included)";
    // The no-change test comes first, so a dry run of a patch the image already holds reports that
    // instead of the dry-run line.
    if (a.change.bytes == 0 && !a.resized)
        out << "\"" << names[0] << "\" already holds what the patch makes: nothing was written\n";
    else if (dryRun)
        out << "dry run: the patch applies and would change " << what << "; nothing was written\n";
    else
        out << "applied \"" << names[1] << "\" to \"" << names[0] << "\": " << what << "\n";
    return 0;
}

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    std::string imagePath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--image" && i + 1 < args.size())
            imagePath = args[++i];
        else if (args[i].size() > 1 && args[i][0] == '-')
            throw std::invalid_argument("patch info: " + args[i] + " is not an option here");
        else
            names.push_back(args[i]);
    }
    if (names.size() != 1) throw std::invalid_argument("patch info: one patch");
    const std::vector<std::uint8_t> bytes = ReadPatchFile(SystemFiles(), names[0]);
    // PatchSummary throws PatchError for a patch it cannot read, which ends with status 1 before
    // any image is loaded.
    try {
        for (const std::string& line : PatchSummary(bytes)) out << line << "\n";
    } catch (const PatchError& e) {
        err << "kelt-cli: \"" << names[0] << "\": " << e.what() << "\n";
        return 1;
    }
    if (imagePath.empty()) return 0;
    ImageFile image = ChooseForCli(imagePath, &err);
    const PatchEffect effect = PatchEffectOn(image, bytes);
    for (const std::string& line : PatchEffectLines(effect, imagePath)) out << line << "\n";
    // With --image, the status tells whether the patch applies: 1 when it does not.
    return effect.applies ? 0 : 1;
}

}  // namespace

int RunPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // An empty argument list or an unknown subcommand is a usage mistake, thrown for the caller to
    // report.
    if (args.empty()) throw std::invalid_argument("patch: make, apply or info?");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "make") return Make(rest, out, err);
    if (args[0] == "apply") return Apply(rest, out, err);
    if (args[0] == "info") return Info(rest, out, err);
    throw std::invalid_argument("patch: " + args[0] + " is not make, apply or info");
}

}  // namespace kelt::cli

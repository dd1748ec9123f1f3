/*
 * Runs the patch subcommands make, apply and info over IPS and BPS patches. Each subcommand parses
 * its own arguments, throwing std::invalid_argument on a bad one. Images are chosen through
 * ChooseForCli, and patches are read through ReadPatchFile and typed by their leading magic in
 * FormatOf. PatchBytes is the one place a patch is applied: over the bytes after the copier header
 * or, for a BPS patch that only fits there, over the whole file; it refuses a result that is not
 * the image's kind. Apply writes the result into the image, while info diffs it from memory
 * through MemoryFiles.
 */
#include "cli/PatchCommands.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "cli/ChosenImage.hpp"
#include "cli/DiffModels.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/image/WholeFile.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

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
    "image, after its restore point; --dry-run checks and writes nothing.\n"
    "info prints the patch's format, sizes, records and checksums; with\n"
    "--image, whether it applies to IMAGE and what it changes there, worded\n"
    "as diff words it.\n"
    "Exit status: 0 done, 1 failed, refused or (info --image) not applicable,\n"
    "2 unusable arguments.\n";

namespace {

// Far more than any patch for an 8 MiB image needs; a file this large is
// not one, and is not read into memory.
constexpr std::int64_t kLargestPatchFile = 64 << 20;

// The format is decided only by the patch's first bytes in FormatOf, never by the file's name.
enum class Format { Ips, Bps };

// Names are UTF-8 in the program; std::filesystem reads a plain string in
// the system's code page, which on Windows is not UTF-8.
std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

// The unsigned char cast keeps std::tolower defined for bytes above 127, as UTF-8 names carry. It
// lets ".IPS" and "--format BPS" match their lower-case forms.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the whole patch into memory after one Stat. The handle is closed before any error is
// thrown. The errors come in a fixed order: a failed Stat or read first, then a file that is not
// regular, then one over kLargestPatchFile, which is never read.
std::vector<std::uint8_t> ReadPatchFile(const std::string& path) {
    FileSystem& fs = SystemFiles();
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnly);
    if (h < 0) throw ImageError(path, -1, "cannot open the patch: " + fs.ErrorText(static_cast<int>(h)));
    FileInfo info;
    int err = fs.Stat(h, info);
    std::vector<std::uint8_t> bytes;
    if (err == 0 && info.regular && info.size <= kLargestPatchFile) {
        bytes.resize(static_cast<std::size_t>(info.size));
        err = ReadFully(fs, h, bytes.data(), bytes.size(), 0);
    }
    fs.Close(h);
    if (err != 0) throw ImageError(path, -1, "cannot read the patch: " + fs.ErrorText(err));
    if (!info.regular) throw ImageError(path, -1, "not a regular file");
    if (info.size > kLargestPatchFile)
        throw ImageError(path, -1, "a file of " + std::to_string(info.size) + " bytes is too large to be a patch");
    return bytes;
}

// Gives false for a buffer shorter than the magic; the magic's closing NUL is not compared.
bool StartsWith(const std::vector<std::uint8_t>& b, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return b.size() >= n && std::equal(magic, magic + n, b.begin());
}

// Throws PatchError at offset 0 when neither magic is there, so an empty file is refused here too.
Format FormatOf(const std::vector<std::uint8_t>& patch) {
    if (StartsWith(patch, "BPS1")) return Format::Bps;
    if (StartsWith(patch, "PATCH")) return Format::Ips;
    throw PatchError(0, "not an IPS or BPS patch: it starts with neither \"PATCH\" nor \"BPS1\"");
}

// The whole file, for a command that only reads it: one read into one
// buffer, the size checked against the kind the file was chosen as.
std::vector<std::uint8_t> ReadWholeImage(ImageFile& file) {
    // CopierHeaderSizeFor of the current size must still give the header size the file was chosen
    // with. Otherwise the header boundary would fall in the wrong place, so nothing is read. A
    // failed Stat or read is reported before that check.
    FileSystem& fs = file.Files();
    const FileSystem::Handle h = fs.Open(file.Path(), FileSystem::Mode::ReadOnly);
    if (h < 0) throw ImageError(file.Path(), -1, "cannot open the file: " + fs.ErrorText(static_cast<int>(h)));
    FileInfo info;
    int err = fs.Stat(h, info);
    std::vector<std::uint8_t> bytes;
    const bool sameKind = err == 0 && info.regular && CopierHeaderSizeFor(info.size) == file.HeaderSize();
    if (sameKind) {
        bytes.resize(static_cast<std::size_t>(info.size));
        err = ReadFully(fs, h, bytes.data(), bytes.size(), 0);
    }
    fs.Close(h);
    if (err != 0) throw ImageError(file.Path(), -1, "cannot read the file: " + fs.ErrorText(err));
    if (!sameKind)
        throw ImageError(file.Path(), -1,
                         "the file is now " + std::to_string(info.size) +
                             " bytes long, not an image of the kind it was chosen as; nothing was read");
    return bytes;
}

// A patch read through a file layer of its own, for diffing an image with
// what it would be after the patch, with nothing written anywhere.
class MemoryFiles : public FileSystem {
public:
    // Keeps a reference to the bytes, not a copy: the vector must live as long as this object, as
    // o.image.after does in Info.
    MemoryFiles(std::string path, const std::vector<std::uint8_t>& bytes) : path_(std::move(path)), bytes_(bytes) {}
    // Only the one path opens, always as handle 0; any other path gives ENOENT, and creating a
    // file is refused with EROFS.
    Handle Open(const std::string& path, Mode mode) override {
        if (mode == Mode::CreateNew) return -EROFS;
        return path == path_ ? 0 : -ENOENT;
    }
    int Stat(Handle, FileInfo& info) override {
        info = FileInfo{true, static_cast<std::int64_t>(bytes_.size()), 0, 1, 0, 0};
        return 0;
    }
    // Reads are clipped to the bytes held: with 10 bytes, offset 8 and length 4 give 2. A negative
    // offset, or one at or past the end, gives 0.
    std::int64_t ReadAt(Handle, void* buffer, std::size_t length, std::int64_t offset) override {
        if (offset < 0 || offset >= static_cast<std::int64_t>(bytes_.size())) return 0;
        const std::size_t n = std::min(length, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    // Every call that would change a file fails with EROFS, while Sync, Close and SyncFolder
    // succeed with nothing to do.
    std::int64_t WriteAt(Handle, const void*, std::size_t, std::int64_t) override { return -EROFS; }
    int Sync(Handle, bool) override { return 0; }
    int Close(Handle) override { return 0; }
    int Remove(const std::string&) override { return -EROFS; }
    int Rename(const std::string&, const std::string&) override { return -EROFS; }
    int SyncFolder(const std::string&) override { return 0; }
    int MakeFolder(const std::string&) override { return -EROFS; }
    int ListFolder(const std::string&, std::vector<std::string>&) override { return -ENOENT; }

private:
    std::string path_;
    const std::vector<std::uint8_t>& bytes_;
};

// bytes counts the differing positions, and spans counts the maximal runs they form.
struct Change {
    std::int64_t bytes = 0, spans = 0;
};

// Bytes of the common length that differ, and the runs they form.
Change Count(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // Only the common length is compared, and a difference in size is left to the caller. Bytes
    // differing at 3, 4 and 9 give 3 bytes in 2 spans.
    Change c;
    const std::size_t n = std::min(a.size(), b.size());
    constexpr std::size_t kBlock = 256;
    bool in = false;
    for (std::size_t i = 0; i < n; ++i) {
        // At each 256-aligned start with a whole block left, an equal block is skipped at once and
        // any run is ended; the -1 makes up for the loop's ++i. A shorter tail is compared byte by
        // byte.
        if (i % kBlock == 0 && i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) {
            i += kBlock - 1;
            in = false;
            continue;
        }
        const bool differs = a[i] != b[i];
        if (differs) ++c.bytes;
        if (differs && !in) ++c.spans;
        in = differs;
    }
    return c;
}

// The singular is used only for exactly 1, so 0 reads "0 bytes".
std::string Plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Make checks every argument before any image is chosen, then reads both images whole and writes
// the patch between them.
int Make(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    std::string output, format;
    bool keepHeader = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // -o and --format take the next argument only when there is one. A trailing -o falls to
        // the option check below and is refused, and a lone "-" is taken as a name.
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
    if (names.size() != 2) throw std::invalid_argument("patch make: the original image and the modified one");
    // The patch must go to a named file; standard output ("-") is not offered.
    if (output.empty() || output == "-") throw std::invalid_argument("patch make: -o OUT names the patch to write");
    // An explicit --format wins over the extension, which is then not looked at.
    if (format.empty()) {
        const std::string ext = Lower(PathOf(output).extension().string());
        format = ext == ".ips" ? "ips" : ext == ".bps" ? "bps" : "";
        if (format.empty()) throw std::invalid_argument("patch make: OUT ends in neither .ips nor .bps: give --format");
    }
    if (format != "ips" && format != "bps") throw std::invalid_argument("patch make: --format is ips or bps");
    // OUT is refused when it equals an image's name or when std::filesystem::equivalent says it is
    // the same file. The error_code form returns false, instead of throwing, when OUT does not
    // exist yet.
    for (const std::string& image : names) {
        std::error_code ec;
        if (output == image || std::filesystem::equivalent(PathOf(output), PathOf(image), ec))
            throw std::invalid_argument("patch make: OUT is one of the images; the patch never goes onto an image");
    }

    ImageFile original = ChooseForCli(names[0], &err);
    ImageFile modified = ChooseForCli(names[1], &err);
    const std::vector<std::uint8_t> wholeA = ReadWholeImage(original);
    const std::vector<std::uint8_t> wholeB = ReadWholeImage(modified);
    // Each image drops its own header size, so a headered and an unheadered image of the same
    // cartridge give a patch with no header bytes in it.
    const auto a = std::span(wholeA).subspan(keepHeader ? 0 : static_cast<std::size_t>(original.HeaderSize()));
    const auto b = std::span(wholeB).subspan(keepHeader ? 0 : static_cast<std::size_t>(modified.HeaderSize()));
    const std::vector<std::uint8_t> patch = format == "ips" ? MakeIps(a, b) : MakeBps(a, b);
    WriteWholeFile(SystemFiles(), output, patch);
    // The count is taken after the write, only for the report line.
    const Change c = Count(a, b);
    // Differing bytes are those of the common length plus the length difference: 10 differing
    // bytes and one image 32768 bytes longer report 32778.
    out << "wrote " << output << ": " << (format == "ips" ? "IPS" : "BPS") << ", "
        << Plural(static_cast<std::int64_t>(patch.size()), "byte", "bytes") << ", for "
        << Plural(c.bytes + std::max(a.size(), b.size()) - std::min(a.size(), b.size()), "differing byte",
                  "differing bytes")
        << (keepHeader ? " over the whole files" : " of cartridge bytes") << "\n";
    return 0;
}

// "applies to DEMO.SMC" or the reason it does not: every check of apply.
struct Outcome {
    // The image is meaningful only when refusal is empty.
    PatchedImage image;
    std::string refusal;
};

// Only a PatchError becomes a refusal; an ImageError from reading the image still goes on to the
// caller.
Outcome TryPatch(ImageFile& image, const std::vector<std::uint8_t>& patch) {
    Outcome o;
    try {
        o.image = PatchImage(image, patch);
    } catch (const PatchError& e) {
        o.refusal = e.what();
    }
    return o;
}

// Apply refuses any option but --dry-run and wants exactly an image and a patch, in that order.
int Apply(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> names;
    bool dryRun = false;
    for (const std::string& a : args) {
        if (a == "--dry-run")
            dryRun = true;
        else if (a.size() > 1 && a[0] == '-')
            throw std::invalid_argument("patch apply: " + a + " is not an option here");
        else
            names.push_back(a);
    }
    if (names.size() != 2) throw std::invalid_argument("patch apply: an image and a patch, in that order");
    // The patch is read, and its size checked, before the image is chosen.
    const std::vector<std::uint8_t> patch = ReadPatchFile(names[1]);
    ImageFile image = ChooseForCli(names[0], &err);
    // Read, checked and written in one action on the image: what the patch
    // is checked against is what it is written over.
    RomImage rom(image);
    PatchedImage p;
    try {
        // This is the same PatchBytes that PatchImage uses, so apply and info --image refuse the
        // same patches. The header size tells it where the cartridge bytes start.
        p = PatchBytes(rom.ReadRecord(rom.FirstOffset(), rom.Size() - rom.FirstOffset()), image.HeaderSize(), patch);
    } catch (const PatchError& e) {
        err << "kelt-cli: \"" << names[1] << "\": " << e.what() << "; nothing was written to \"" << names[0] << "\"\n";
        return 1;
    }
    // Counted over the common length; a change of size is worded separately below.
    const Change c = Count(p.before, p.after);
    const bool resized = p.before.size() != p.after.size();
    std::string what = Plural(c.bytes, "byte", "bytes") + " in " + Plural(c.spans, "span", "spans");
    if (resized)
        what +=
            ", the image from " + std::to_string(p.before.size()) + " to " + std::to_string(p.after.size()) + " bytes";
    if (p.wholeFile) what += " (the patch covers the whole file, copier header included)";
    // This is checked before --dry-run, so a patch that changes nothing says so in either mode and
    // writes nothing.
    if (c.bytes == 0 && !resized) {
        out << "\"" << names[0] << "\" already holds what the patch makes: nothing was written\n";
        return 0;
    }
    if (dryRun) {
        out << "dry run: the patch applies and would change " << what << "; nothing was written\n";
        return 0;
    }
    if (resized) {
        // A new size cannot be written in place without writing past the
        // end: the file is replaced whole, after one more look at it.
        rom.Close();
        ReplaceImage(image, p.before, p.after);
    } else {
        // Only the changed runs are queued: the journal holds their bytes
        // alone, and bytes already right are not written again.
        const std::int64_t base = rom.FirstOffset();
        std::size_t i = 0;
        constexpr std::size_t kBlock = 256;
        // Skips equal 256-byte blocks from any position, then single equal bytes, and queues each
        // run of differing bytes as one WriteRecord. Differences at 5-7 and 10 give writes of 3
        // bytes at base+5 and 1 byte at base+10.
        while (i < p.after.size()) {
            if (i + kBlock <= p.after.size() && std::memcmp(p.after.data() + i, p.before.data() + i, kBlock) == 0) {
                i += kBlock;
                continue;
            }
            if (p.after[i] == p.before[i]) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < p.after.size() && p.after[end] != p.before[end]) ++end;
            rom.WriteRecord(base + static_cast<std::int64_t>(i), std::span(p.after).subspan(i, end - i));
            i = end;
        }
        rom.Close();
    }
    out << "applied \"" << names[1] << "\" to \"" << names[0] << "\": " << what << "\n";
    return 0;
}

// FormatOf, ReadBps and ReadIps throw PatchError on a patch they cannot read; Info catches it.
void PrintInfo(const std::vector<std::uint8_t>& bytes, std::ostream& out) {
    if (FormatOf(bytes) == Format::Bps) {
        const BpsPatch p = ReadBps(bytes);
        out << "format: BPS\n";
        out << "source: " << p.sourceSize << " bytes, CRC-32 " << CrcText(p.sourceCrc) << "\n";
        out << "target: " << p.targetSize << " bytes, CRC-32 " << CrcText(p.targetCrc) << "\n";
        out << "patch: " << bytes.size() << " bytes, CRC-32 " << CrcText(p.patchCrc) << " (holds)\n";
        if (!p.metadata.empty()) out << "metadata: " << p.metadata.size() << " bytes\n";
        out << "actions: " << p.steps.size() << " (" << p.Count(BpsAction::SourceRead) << " SourceRead, "
            << p.Count(BpsAction::TargetRead) << " TargetRead, " << p.Count(BpsAction::SourceCopy) << " SourceCopy, "
            << p.Count(BpsAction::TargetCopy) << " TargetCopy)\n";
        return;
    }
    const IpsPatch p = ReadIps(bytes);
    std::int64_t written = 0, reach = 0;
    // written sums the record lengths and reach is the furthest end: records of 4 bytes at 16 and
    // 2 bytes at 256 give 6 bytes up to byte 258.
    for (const IpsRecord& r : p.records) {
        written += r.length;
        reach = std::max(reach, r.offset + r.length);
    }
    out << "format: IPS\n";
    out << "patch: " << bytes.size() << " bytes, no checksums (IPS has none)\n";
    out << "records: " << p.records.size() << " (" << p.RunCount() << " RLE), writing " << written
        << " bytes up to byte " << reach << "\n";
    if (p.truncateTo) out << "truncation: the result is cut to " << *p.truncateTo << " bytes\n";
}

// Info describes the patch alone first. With --image it then tries the patch on the image and
// diffs the result, all from memory.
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
    const std::vector<std::uint8_t> bytes = ReadPatchFile(names[0]);
    // A patch that cannot be read fails here with status 1, before any image is chosen.
    try {
        PrintInfo(bytes, out);
    } catch (const PatchError& e) {
        err << "kelt-cli: \"" << names[0] << "\": " << e.what() << "\n";
        return 1;
    }
    if (imagePath.empty()) return 0;
    ImageFile image = ChooseForCli(imagePath, &err);
    const Outcome o = TryPatch(image, bytes);
    // A patch that does not apply gives status 1, with the reason PatchBytes gave.
    if (!o.refusal.empty()) {
        out << "applies to \"" << imagePath << "\": no: " << o.refusal << "\n";
        return 1;
    }
    out << "applies to \"" << imagePath << "\": yes" << (o.image.wholeFile ? ", over the whole file" : "") << "\n";
    // The patched bytes are served under their own name by MemoryFiles and given the image's
    // header size, so DiffImages reads both as the same kind of image. MemoryFiles refuses every
    // write.
    const std::string patchedName = imagePath + " patched";
    MemoryFiles memory(patchedName, o.image.after);
    ImageFile patched(patchedName, memory);
    patched.SetHeaderSize(image.HeaderSize());
    const DiffResult diff = DiffImages(image, patched);
    for (const std::string& line : diff.lines) out << line << "\n";
    // Finding no difference still gives status 0, since the patch applies.
    if (!diff.differ) out << "it changes nothing: the image already holds what it makes\n";
    return 0;
}

}  // namespace

// The whole image, read with its kind checked, goes to PatchBytes.
PatchedImage PatchImage(ImageFile& image, const std::vector<std::uint8_t>& patch) {
    return PatchBytes(ReadWholeImage(image), image.HeaderSize(), patch);
}

// Takes before by value and moves it into the result. p.before keeps the header, and cartridge is
// the view past it.
PatchedImage PatchBytes(std::vector<std::uint8_t> before, int headerSize, const std::vector<std::uint8_t>& patch) {
    PatchedImage p;
    p.before = std::move(before);
    const auto header = static_cast<std::ptrdiff_t>(headerSize);
    const std::span<const std::uint8_t> cartridge = std::span(p.before).subspan(static_cast<std::size_t>(header));
    std::vector<std::uint8_t> result;
    if (FormatOf(patch) == Format::Bps) {
        const BpsPatch bps = ReadBps(patch);
        // The community's patches are over the cartridge bytes; one made
        // over a whole headered file says so by its source's CRC-32.
        p.wholeFile = header > 0 && !BpsFits(bps, cartridge) && BpsFits(bps, p.before);
        result = ApplyBps(bps, p.wholeFile ? std::span<const std::uint8_t>(p.before) : cartridge);
    } else {
        // IPS has no checksum to tell the two apart, so it is always applied to the cartridge
        // bytes.
        result = ApplyIps(ReadIps(patch), cartridge);
    }
    // A whole-file result brings its own header; otherwise the image's header bytes are kept in
    // front of the patched cartridge.
    if (p.wholeFile) {
        p.after = std::move(result);
    } else {
        p.after.assign(p.before.begin(), p.before.begin() + header);
        p.after.insert(p.after.end(), result.begin(), result.end());
    }
    const auto size = static_cast<std::int64_t>(p.after.size());
    // The result's size must map back to the image's own header size through CopierHeaderSizeFor,
    // so a patch never changes what kind of image the file is.
    if (CopierHeaderSizeFor(size) != headerSize)
        throw PatchError(-1, "the result would be " + std::to_string(size) +
                                 " bytes, which is not an image KELT opens (a whole number of 32 KiB banks from 3 "
                                 "to 8 MiB" +
                                 (header ? ", behind this image's 512-byte copier header)" : ")"));
    return p;
}

// The first argument picks the subcommand and the rest go to it; none, or an unknown one, is an
// argument error.
int RunPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) throw std::invalid_argument("patch: make, apply or info?");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "make") return Make(rest, out, err);
    if (args[0] == "apply") return Apply(rest, out, err);
    if (args[0] == "info") return Info(rest, out, err);
    throw std::invalid_argument("patch: " + args[0] + " is not make, apply or info");
}

}  // namespace kelt::cli

/*
 * Connects patch files to images. Patching reads the whole image once and works out the result in
 * memory through PatchBytes, then writes back only after that. PatchBytes picks the format by its
 * magic and decides whether a BPS patch covers the cartridge bytes or the whole headered file.
 * ApplyPatch writes through one RomImage action, and only the runs that changed. MakePatch reads
 * two images and builds an IPS or BPS patch over their cartridge bytes or their whole files;
 * WritePatchFile refuses to write the patch over any image it is given.
 */
#include "core/patch/PatchImage.hpp"

#include <algorithm>
#include <cstring>

#include "core/image/ImageError.hpp"
#include "core/image/RomImage.hpp"
#include "core/image/SafeOutput.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"

namespace kelt {
namespace {

// Far more than any patch for an 8 MiB image needs; a file this large is
// not one, and is not read into memory.
constexpr std::int64_t kLargestPatchFile = 64 << 20;
// Equal blocks are skipped whole: most of a hack is the game as it was.
constexpr std::size_t kBlock = 256;

bool StartsWith(std::span<const std::uint8_t> b, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return b.size() >= n && std::equal(magic, magic + n, b.begin());
}

}  // namespace

PatchFormat PatchFormatOf(std::span<const std::uint8_t> patch) {
    if (StartsWith(patch, "BPS1")) return PatchFormat::Bps;
    if (StartsWith(patch, "PATCH")) return PatchFormat::Ips;
    throw PatchError(0, "not an IPS or BPS patch: it starts with neither \"PATCH\" nor \"BPS1\"");
}

std::vector<std::uint8_t> ReadPatchFile(FileSystem& fs, const std::string& path) {
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnly);
    if (h < 0) throw ImageError(path, -1, "cannot open the patch: " + fs.ErrorText(static_cast<int>(h)));
    FileInfo info;
    int err = fs.Stat(h, info);
    std::vector<std::uint8_t> bytes;
    // The bytes are read only for a regular file within the size cap, so a huge file is never
    // allocated. The handle is closed before any error is thrown.
    if (err == 0 && info.regular && info.size <= kLargestPatchFile) {
        bytes.resize(static_cast<std::size_t>(info.size));
        err = ReadFully(fs, h, bytes.data(), bytes.size(), 0);
    }
    fs.Close(h);
    // Errors are checked in this order: a failed stat or read, then not a regular file, then too
    // large.
    if (err != 0) throw ImageError(path, -1, "cannot read the patch: " + fs.ErrorText(err));
    if (!info.regular) throw ImageError(path, -1, "not a regular file");
    if (info.size > kLargestPatchFile)
        throw ImageError(path, -1, "a file of " + std::to_string(info.size) + " bytes is too large to be a patch");
    return bytes;
}

// One read into one buffer, for what only reads the image.
std::vector<std::uint8_t> ReadWholeImage(ImageFile& file) {
    FileSystem& fs = file.Files();
    const FileSystem::Handle h = fs.Open(file.Path(), FileSystem::Mode::ReadOnly);
    if (h < 0) throw ImageError(file.Path(), -1, "cannot open the file: " + fs.ErrorText(static_cast<int>(h)));
    FileInfo info;
    int err = fs.Stat(h, info);
    std::vector<std::uint8_t> bytes;
    // The file is checked again here: its size must still imply the header size the ImageFile was
    // opened with, otherwise nothing is read.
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

MadePatch MakePatch(ImageFile& original, ImageFile& modified, PatchFormat format, bool keepHeader) {
    const std::vector<std::uint8_t> wholeA = ReadWholeImage(original);
    const std::vector<std::uint8_t> wholeB = ReadWholeImage(modified);
    // Without keepHeader, each side loses its own copier header, so a headered and an unheadered
    // image are compared by their cartridge bytes.
    const auto a = std::span(wholeA).subspan(keepHeader ? 0 : static_cast<std::size_t>(original.HeaderSize()));
    const auto b = std::span(wholeB).subspan(keepHeader ? 0 : static_cast<std::size_t>(modified.HeaderSize()));
    return {format == PatchFormat::Ips ? MakeIps(a, b) : MakeBps(a, b), CountChanges(a, b), a.size() != b.size()};
}

void WritePatchFile(FileSystem& fs, const std::string& path, std::span<const std::uint8_t> patch,
                    const std::vector<std::string>& images) {
    FileInfo there;
    // Only an existing path can be an image. It is compared with each image by device and inode,
    // so another name for the same file is caught as well.
    if (fs.StatPath(path, there, true) == 0) {
        for (const std::string& image : images) {
            FileInfo info;
            if (fs.StatPath(image, info, true) == 0 && info.device == there.device && info.inode == there.inode)
                throw ImageError(path, -1,
                                 "is the image \"" + NameOf(image) +
                                     "\" itself (or a link to it); a patch never goes onto an image, and nothing "
                                     "was written");
        }
    }
    try {
        ReplaceFile(fs, path, patch, nullptr, {});
    } catch (const std::runtime_error& e) {
        // ReplaceFile names the file first; the error names it once.
        const std::string what = e.what();
        // Keeps only the text after the first "\": " sequence, which follows the quoted name; a
        // message without that sequence is kept whole.
        const auto colon = what.find("\": ");
        throw ImageError(path, -1, colon == std::string::npos ? what : what.substr(colon + 3));
    }
}

PatchedImage PatchBytes(std::vector<std::uint8_t> before, int headerSize, std::span<const std::uint8_t> patch) {
    PatchedImage p;
    p.before = std::move(before);
    const auto header = static_cast<std::size_t>(headerSize);
    // The image's header, if any, is cut off; headerSize must not exceed the length of the bytes.
    const std::span<const std::uint8_t> cartridge = std::span(p.before).subspan(header);
    std::vector<std::uint8_t> result;
    if (PatchFormatOf(patch) == PatchFormat::Bps) {
        const BpsPatch bps = ReadBps(patch);
        // The community's patches are over the cartridge bytes; one made
        // over a whole headered file says so by its source's CRC-32.
        p.wholeFile = header > 0 && !BpsFits(bps, cartridge) && BpsFits(bps, p.before);
        // E.g. with a 512-byte header: a patch whose source CRC-32 matches the cartridge bytes is
        // applied to them, and one that matches only the whole file is applied to the whole file.
        result = ApplyBps(bps, p.wholeFile ? std::span<const std::uint8_t>(p.before) : cartridge);
    } else {
        // IPS has no checksum to tell which bytes it was made over, so it always goes onto the
        // cartridge bytes.
        result = ApplyIps(ReadIps(patch), cartridge);
    }
    // A whole-file result already carries its header; otherwise the original header is put back in
    // front of the patched cartridge bytes.
    if (p.wholeFile) {
        p.after = std::move(result);
    } else {
        p.after.assign(p.before.begin(), p.before.begin() + static_cast<std::ptrdiff_t>(header));
        p.after.insert(p.after.end(), result.begin(), result.end());
    }
    const auto size = static_cast<std::int64_t>(p.after.size());
    // The result must stay the same kind of image: its size must imply the same header size as
    // before. Nothing has been written at this point, so a refusal leaves the image as it was.
    if (CopierHeaderSizeFor(size) != headerSize)
        throw PatchError(-1, "the result would be " + std::to_string(size) +
                                 " bytes, which is not an image KELT opens (a whole number of 32 KiB banks from 3 "
                                 "to 8 MiB" +
                                 (header ? ", behind this image's 512-byte copier header)" : ")"));
    return p;
}

PatchedImage PatchImage(ImageFile& image, std::span<const std::uint8_t> patch) {
    // Patches a fresh read of the image in memory and writes nothing.
    return PatchBytes(ReadWholeImage(image), image.HeaderSize(), patch);
}

// Counts differing bytes, and spans (maximal runs of differing bytes), over the common length
// only; a size change is reported separately by the callers. An equal 256-byte block that starts
// at a multiple of 256 is skipped and ends any span. E.g. 00 11 22 against 00 FF FF gives 2 bytes
// in 1 span.
PatchChange CountChanges(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    PatchChange c;
    const std::size_t n = std::min(a.size(), b.size());
    bool in = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kBlock == 0 && i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) {
            // kBlock - 1, because the loop's ++i adds the last byte.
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

AppliedPatch ApplyPatch(ImageFile& image, std::span<const std::uint8_t> patch, bool dryRun,
                        const std::string& patchName) {
    // Read, checked and written in one action on the image: what the patch
    // is checked against is what it is written over.
    RomImage rom(image);
    rom.NameStep(patchName.empty() ? std::string("Patch") : "Patch " + NameOf(patchName));
    AppliedPatch a;
    a.image = PatchBytes(rom.ReadRecord(rom.FirstOffset(), rom.Size() - rom.FirstOffset()), image.HeaderSize(), patch);
    const PatchedImage& p = a.image;
    a.change = CountChanges(p.before, p.after);
    a.resized = p.before.size() != p.after.size();
    // A dry run, or a patch that leaves both the bytes and the size as they are, returns the
    // results with written false and queues nothing.
    if (dryRun || (a.change.bytes == 0 && !a.resized)) return a;
    {
        // Only the changed runs are queued: the journal holds their bytes
        // alone, and bytes already right are not written again. An image
        // the patch grows or shrinks gets its new size in the same action,
        // so the journal and the step take it back with the bytes.
        const std::int64_t base = rom.FirstOffset();
        // The new size is set before the tail past the old end is written.
        if (a.resized) rom.Resize(base + static_cast<std::int64_t>(p.after.size()));
        const std::size_t common = std::min(p.before.size(), p.after.size());
        if (p.after.size() > common)
            rom.WriteRecord(base + static_cast<std::int64_t>(common), std::span(p.after).subspan(common));
        std::size_t i = 0;
        while (i < common) {
            // Here blocks are skipped from any position, not only from multiples of 256.
            if (i + kBlock <= common && std::memcmp(p.after.data() + i, p.before.data() + i, kBlock) == 0) {
                i += kBlock;
                continue;
            }
            if (p.after[i] == p.before[i]) {
                ++i;
                continue;
            }
            // Each maximal run of differing bytes becomes one WriteRecord. E.g. 00 11 22 33 before
            // and 00 AA BB 33 after write two bytes at base + 1.
            std::size_t end = i + 1;
            while (end < common && p.after[end] != p.before[end]) ++end;
            rom.WriteRecord(base + static_cast<std::int64_t>(i), std::span(p.after).subspan(i, end - i));
            i = end;
        }
        // Closed only after every write is queued; written is set only once Close returns.
        rom.Close();
    }
    a.written = true;
    return a;
}

}  // namespace kelt

/*
 * Describes a patch as text and works out what it would change in an image, without writing the
 * image. PatchSummary reads the patch's own header and records. PatchEffectOn applies the patch in
 * memory and wraps the resulting bytes in a read-only MemoryFiles layer. It then hands that layer
 * to the same image diff used for any two images, so the effect is reported in the diff's words.
 * PatchEffectLines turns the result into the lines printed after the summary.
 */
#include "core/gamemodel/PatchEffect.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/gamemodel/DiffModels.hpp"
#include "core/patch/Bps.hpp"
#include "core/patch/Ips.hpp"
#include "core/patch/PatchImage.hpp"

namespace kelt {
namespace {

// The patched image as a file layer of its own, so that the diff reads it
// as it reads any image, with nothing written anywhere.
class MemoryFiles : public FileSystem {
public:
    // bytes_ is held by reference, not copied, so the vector must outlive this object;
    // PatchEffectOn keeps to that by declaring the patched result before the layer.
    MemoryFiles(std::string path, const std::vector<std::uint8_t>& bytes) : path_(std::move(path)), bytes_(bytes) {}
    Handle Open(const std::string& path, Mode mode, unsigned) override {
        if (mode == Mode::CreateNew) return -EROFS;
        // Only the one path opens, always as handle 0; asking to create a file is refused as
        // read-only.
        return path == path_ ? 0 : -ENOENT;
    }
    int Stat(Handle, FileInfo& info) override {
        info = Info();
        return 0;
    }
    int StatPath(const std::string& path, FileInfo& info, bool) override {
        if (path != path_) return -ENOENT;
        info = Info();
        return 0;
    }
    // Nothing else can reach these bytes, so every lock is granted.
    int TryLock(Handle, Lock) override { return 0; }
    std::int64_t ReadAt(Handle, void* buffer, std::size_t length, std::int64_t offset) override {
        // A read at or past the end gives 0 bytes, as at end of file, and a read that runs over
        // the end is cut short: with 10 bytes, offset 8 and length 5 copy 2.
        if (offset < 0 || offset >= static_cast<std::int64_t>(bytes_.size())) return 0;
        const std::size_t n = std::min(length, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    std::int64_t WriteAt(Handle, const void*, std::size_t, std::int64_t) override { return -EROFS; }
    int Sync(Handle, bool) override { return 0; }
    int Truncate(Handle, std::int64_t) override { return -EROFS; }
    int Close(Handle) override { return 0; }
    int Remove(const std::string&) override { return -EROFS; }
    int Rename(const std::string&, const std::string&) override { return -EROFS; }
    int SyncFolder(const std::string&) override { return 0; }
    int MakeFolder(const std::string&) override { return -EROFS; }
    int ListFolder(const std::string&, std::vector<std::string>&) override { return -ENOENT; }

private:
    FileInfo Info() const {
        FileInfo info;
        info.regular = true;
        info.size = static_cast<std::int64_t>(bytes_.size());
        // A fixed inode is enough because the layer answers for a single file.
        info.inode = 1;
        return info;
    }
    std::string path_;
    const std::vector<std::uint8_t>& bytes_;
};

}  // namespace

std::vector<std::string> PatchSummary(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines;
    if (PatchFormatOf(bytes) == PatchFormat::Bps) {
        const BpsPatch p = ReadBps(bytes);
        lines.push_back("format: BPS");
        lines.push_back("source: " + std::to_string(p.sourceSize) + " bytes, CRC-32 " + CrcText(p.sourceCrc));
        lines.push_back("target: " + std::to_string(p.targetSize) + " bytes, CRC-32 " + CrcText(p.targetCrc));
        lines.push_back("patch: " + std::to_string(bytes.size()) + " bytes, CRC-32 " + CrcText(p.patchCrc) +
                        " (holds)");
        if (!p.metadata.empty()) lines.push_back("metadata: " + std::to_string(p.metadata.size()) + " bytes");
        lines.push_back("actions: " + std::to_string(p.steps.size()) + " (" +
                        std::to_string(p.Count(BpsAction::SourceRead)) + " SourceRead, " +
                        std::to_string(p.Count(BpsAction::TargetRead)) + " TargetRead, " +
                        std::to_string(p.Count(BpsAction::SourceCopy)) + " SourceCopy, " +
                        std::to_string(p.Count(BpsAction::TargetCopy)) + " TargetCopy)");
        return lines;
    }
    const IpsPatch p = ReadIps(bytes);
    // written sums every record's length and reach is the furthest end any record touches: records
    // of length 4 at 16 and length 16 at 8 give written 20 and reach 24.
    std::int64_t written = 0, reach = 0;
    for (const IpsRecord& r : p.records) {
        written += r.length;
        reach = std::max(reach, r.offset + r.length);
    }
    lines.push_back("format: IPS");
    lines.push_back("patch: " + std::to_string(bytes.size()) + " bytes, no checksums (IPS has none)");
    lines.push_back("records: " + std::to_string(p.records.size()) + " (" + std::to_string(p.RunCount()) +
                    " RLE), writing " + std::to_string(written) + " bytes up to byte " + std::to_string(reach));
    if (p.truncateTo) lines.push_back("truncation: the result is cut to " + std::to_string(*p.truncateTo) + " bytes");
    return lines;
}

PatchEffect PatchEffectOn(ImageFile& image, std::span<const std::uint8_t> patch) {
    PatchEffect effect;
    PatchedImage patched;
    try {
        // A patch that cannot be applied to this image throws PatchError; its message becomes the
        // refusal and the diff is skipped.
        patched = PatchImage(image, patch);
    } catch (const PatchError& e) {
        effect.refusal = e.what();
        return effect;
    }
    effect.applies = true;
    effect.wholeFile = patched.wholeFile;
    // The name only has to agree between MemoryFiles and ImageFile, since the layer answers for no
    // other path.
    const std::string patchedName = image.Path() + " patched";
    MemoryFiles memory(patchedName, patched.after);
    ImageFile after(patchedName, memory);
    // Giving the copy the original's header size makes the diff read both images with the same
    // layout.
    after.SetHeaderSize(image.HeaderSize());
    // Only PatchError is caught above, so anything DiffImages throws leaves this function.
    effect.changes = DiffImages(image, after).lines;
    return effect;
}

std::vector<std::string> PatchEffectLines(const PatchEffect& effect, const std::string& imageName) {
    std::vector<std::string> lines;
    if (!effect.applies) {
        lines.push_back("applies to \"" + imageName + "\": no: " + effect.refusal);
        return lines;
    }
    // An empty change list still counts as applying; it gets its own line below rather than no
    // line at all.
    lines.push_back("applies to \"" + imageName + "\": yes" + (effect.wholeFile ? ", over the whole file" : ""));
    lines.insert(lines.end(), effect.changes.begin(), effect.changes.end());
    if (effect.changes.empty()) lines.push_back("it changes nothing: the image already holds what it makes");
    return lines;
}

}  // namespace kelt

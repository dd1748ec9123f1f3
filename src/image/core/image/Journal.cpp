#include "core/image/Journal.hpp"

#include <zlib.h>

#include <cerrno>
#include <limits>

#include "core/image/ImageError.hpp"

namespace kelt {
namespace {

constexpr std::uint8_t kMagic[8] = {'K', 'E', 'L', 'T', 'J', 'R', 'N', '1'};
constexpr std::size_t kHeaderSize = 8 + 8 + 4;
constexpr std::size_t kSpanHeaderSize = 8 + 4;
// A journal holds the spans of one action: a few kilobytes. Anything far
// larger beside an image is not ours to read into memory.
constexpr std::int64_t kLargestJournal = 16 << 20;

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t Get(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; a journal stays far below that.
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

[[noreturn]] void Fail(const FileSystem& fs, const std::string& file, const std::string& what, int err) {
    throw ImageError(file, -1, what + ": " + fs.ErrorText(err));
}

std::optional<std::vector<std::uint8_t>> ReadWhole(FileSystem& fs, const std::string& path) {
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnly);
    if (h == -ENOENT) return std::nullopt;
    if (h < 0) Fail(fs, path, "cannot open the journal", static_cast<int>(h));
    FileInfo info;
    int err = fs.Stat(h, info);
    if (err == 0 && (!info.regular || info.size > kLargestJournal)) {
        fs.Close(h);
        throw ImageError(path, -1, "this is not a journal KELT wrote (not a small regular file); it was left alone");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(err == 0 ? info.size : 0));
    if (err == 0) err = ReadFully(fs, h, bytes.data(), bytes.size(), 0);
    fs.Close(h);
    // A journal cut short while it was read is torn like one cut short on disk.
    if (err == -ENODATA) return std::vector<std::uint8_t>{};
    if (err < 0) Fail(fs, path, "cannot read the journal", err);
    return bytes;
}

}  // namespace

std::string JournalPathOf(const std::string& imagePath) { return imagePath + "-journal"; }

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put(out, static_cast<std::uint64_t>(journal.imageSize), 8);
    Put(out, journal.spans.size(), 4);
    for (const ByteSpan& s : journal.spans) {
        Put(out, static_cast<std::uint64_t>(s.offset), 8);
        Put(out, s.bytes.size(), 4);
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    }
    Put(out, Crc32(out), 4);
    return out;
}

std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize + 4) return std::nullopt;
    const std::size_t body = bytes.size() - 4;
    if (Crc32(bytes.first(body)) != Get(bytes, body, 4)) return std::nullopt;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return std::nullopt;
    Journal j;
    j.imageSize = static_cast<std::int64_t>(Get(bytes, 8, 8));
    const std::uint64_t count = Get(bytes, 16, 4);
    std::size_t at = kHeaderSize;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (body - at < kSpanHeaderSize) return std::nullopt;
        ByteSpan s;
        const std::uint64_t offset = Get(bytes, at, 8);
        const std::uint64_t length = Get(bytes, at + 8, 4);
        at += kSpanHeaderSize;
        if (length > body - at || offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        s.offset = static_cast<std::int64_t>(offset);
        s.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        j.spans.push_back(std::move(s));
    }
    if (at != body) return std::nullopt;
    return j;
}

void WriteJournal(FileSystem& fs, const std::string& imagePath, const Journal& journal) {
    const std::string path = JournalPathOf(imagePath);
    const std::vector<std::uint8_t> bytes = EncodeJournal(journal);
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::CreateNew);
    if (h == -EEXIST)
        throw ImageError(path, -1,
                         "the journal of an earlier action that could not be finished is still there; nothing was "
                         "written. Start KELT again and choose the image: it puts the earlier action's bytes back");
    if (h < 0) Fail(fs, path, "cannot create the journal, so nothing was written", static_cast<int>(h));
    int err = WriteFully(fs, h, bytes.data(), bytes.size(), 0);
    if (err == 0) err = fs.Sync(h, false);
    const int closed = fs.Close(h);
    if (err == 0) err = closed;
    if (err == 0) err = fs.SyncFolder(FolderOf(path));
    if (err != 0) {
        // The image is untouched; a half-made journal would only be torn.
        fs.Remove(path);
        Fail(fs, path, "cannot write the journal, so nothing was written", err);
    }
}

Recovery RecoverJournal(FileSystem& fs, const std::string& imagePath) {
    const std::string path = JournalPathOf(imagePath);
    Recovery r;
    const auto bytes = ReadWhole(fs, path);
    if (!bytes) return r;
    const std::optional<Journal> journal = DecodeJournal(*bytes);
    if (!journal) {
        const int err = fs.Remove(path);
        if (err < 0) Fail(fs, path, "cannot remove a torn journal", err);
        r.outcome = Recovery::Outcome::TornRemoved;
        return r;
    }
    const FileSystem::Handle h = fs.Open(imagePath, FileSystem::Mode::ReadWrite);
    if (h < 0) Fail(fs, imagePath, "cannot open the image to put back an interrupted action", static_cast<int>(h));
    FileInfo info;
    int err = fs.Stat(h, info);
    r.journalImageSize = journal->imageSize;
    r.imageSize = info.size;
    if (err == 0 && (!info.regular || info.size != journal->imageSize)) {
        fs.Close(h);
        r.outcome = Recovery::Outcome::SizeMismatch;
        return r;
    }
    // Spans were written inside the file; one that is not names another file.
    // All are checked before the first is written back, so that such a
    // journal leaves the image alone.
    for (const ByteSpan& s : journal->spans) {
        if (err == 0 && s.offset + static_cast<std::int64_t>(s.bytes.size()) > info.size) {
            fs.Close(h);
            r.outcome = Recovery::Outcome::SizeMismatch;
            return r;
        }
    }
    for (const ByteSpan& s : journal->spans) {
        if (err != 0) break;
        err = WriteFully(fs, h, s.bytes.data(), s.bytes.size(), s.offset);
        r.bytesRestored += static_cast<std::int64_t>(s.bytes.size());
    }
    if (err == 0) err = fs.Sync(h, true);
    fs.Close(h);
    if (err != 0) Fail(fs, imagePath, "cannot put back the bytes of an interrupted action; its journal stays", err);
    err = fs.Remove(path);
    if (err == 0) err = fs.SyncFolder(FolderOf(path));
    if (err < 0) Fail(fs, path, "the interrupted action was undone, but its journal cannot be removed", err);
    r.outcome = Recovery::Outcome::RolledBack;
    return r;
}

}  // namespace kelt

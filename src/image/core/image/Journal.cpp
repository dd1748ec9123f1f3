#include "core/image/Journal.hpp"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/image/HistoryFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/ImageLock.hpp"
#include "core/image/WordBytes.hpp"

namespace kelt {
namespace {

constexpr std::uint8_t kMagic[8] = {'K', 'E', 'L', 'T', 'J', 'R', 'N', '2'};
// The same, with the history's records after the image size.
constexpr std::uint8_t kMagicWithHistory[8] = {'K', 'E', 'L', 'T', 'J', 'R', 'N', '3'};
// An action that sizes the image anew: the size it leaves and the bytes
// it cuts after the image size, and the history's place always (all ones
// when the action records nothing).
constexpr std::uint8_t kMagicResized[8] = {'K', 'E', 'L', 'T', 'J', 'R', 'N', '4'};
// magic, device, inode, image size, span count
constexpr std::size_t kHeaderSize = 8 + 8 + 8 + 8 + 4;
// history offset, length, CRC-32
constexpr std::size_t kHistorySize = 8 + 4 + 4;
constexpr std::size_t kSpanHeaderSize = 8 + 4;
// A journal holds the spans of one action: a few kilobytes for an edit, the
// changed bytes of a patch twice over (at most 8 MiB of them), and the bytes
// a shrinking patch cuts. Anything far larger beside an image is not ours to
// read into memory.
constexpr std::int64_t kLargestJournal = 64 << 20;

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) { PutLittle(out, value, bytes); }
std::uint64_t Get(std::span<const std::uint8_t> in, std::size_t at, int bytes) { return GetLittle(in, at, bytes); }

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) { return HistoryCrc(bytes); }

[[noreturn]] void Fail(const FileSystem& fs, const std::string& file, const std::string& what, int err) {
    throw ImageError(file, -1, what + ": " + fs.ErrorText(err));
}

// Closes what it holds on every way out.
struct Closer {
    FileSystem& fs;
    FileSystem::Handle h;
    ~Closer() {
        if (h >= 0) fs.Close(h);
    }
};

Recovery LeftAlone(std::string reason) {
    Recovery r;
    r.outcome = Recovery::Outcome::NotApplied;
    r.reason = std::move(reason);
    return r;
}

constexpr const char* kEarlierState =
    "this journal belongs to an earlier state of the image; delete it if you restored a copy";

// The journal's bytes, when the file at its name may be read at all; or
// the outcome that leaves it alone.
struct JournalFile {
    std::optional<Recovery> verdict;
    std::vector<std::uint8_t> bytes;
};

JournalFile ReadJournalFile(FileSystem& fs, const std::string& path) {
    JournalFile out;
    // Never through a link, never blocking on a FIFO.
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnlyFile);
    if (h == -ENOENT) {
        out.verdict = Recovery{};
        return out;
    }
    if (h == -ELOOP) {
        out.verdict = LeftAlone("it is a link, not a journal KELT wrote; remove it if you know what it is");
        return out;
    }
    if (h == -EACCES) {
        out.verdict = LeftAlone("it cannot be read, so it is not a journal of yours; remove it if you know what it is");
        return out;
    }
    if (h < 0) Fail(fs, path, "cannot open the journal", static_cast<int>(h));
    Closer closer{fs, h};
    FileInfo info;
    if (const int err = fs.Stat(h, info); err != 0) Fail(fs, path, "cannot look at the journal", err);
    if (!info.regular) {
        out.verdict =
            LeftAlone("it is not a regular file (a pipe, device or folder); remove it if you know what it is");
        return out;
    }
    if (!info.ownedByUser) {
        out.verdict =
            LeftAlone("it belongs to another user, so it cannot be trusted; remove it if you know what it is");
        return out;
    }
    if (info.WritableByOthers()) {
        out.verdict = LeftAlone(
            "other users may write it (its permissions let them), so it cannot be trusted; remove it if you know "
            "what it is");
        return out;
    }
    // Only the magic is read of a file that might be the user's own.
    std::uint8_t head[sizeof kMagic] = {};
    const std::size_t headLength = static_cast<std::size_t>(std::min<std::int64_t>(info.size, sizeof kMagic));
    int err = ReadFully(fs, h, head, headLength, 0);
    if (err == -ENODATA) return out;  // cut short while read: torn
    if (err < 0) Fail(fs, path, "cannot read the journal", err);
    if (!StartsLikeJournal(std::span<const std::uint8_t>(head, headLength))) {
        out.verdict = Recovery{Recovery::Outcome::NotAJournal, 0, {}};
        return out;
    }
    if (info.size > kLargestJournal) {
        out.verdict = LeftAlone("it is far larger than any journal KELT writes; remove it if you know what it is");
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(info.size));
    err = ReadFully(fs, h, out.bytes.data(), out.bytes.size(), 0);
    // A journal cut short while it was read is torn like one cut short on disk.
    if (err == -ENODATA)
        out.bytes.clear();
    else if (err < 0)
        Fail(fs, path, "cannot read the journal", err);
    return out;
}

// Whether every byte of every span holds its before or its after value;
// the image's bytes are read into `there`.
bool SpansFit(FileSystem& fs, FileSystem::Handle h, const std::string& imagePath, const Journal& j, std::int64_t size) {
    for (const JournalSpan& s : j.spans) {
        const auto n = static_cast<std::int64_t>(s.before.size());
        if (s.offset < 0 || s.offset > size || n > size - s.offset) return false;
        std::vector<std::uint8_t> there(s.before.size());
        if (const int err = ReadFully(fs, h, there.data(), there.size(), s.offset); err != 0)
            Fail(fs, imagePath, "cannot read the image to check an interrupted action's journal", err);
        for (std::size_t i = 0; i < there.size(); ++i)
            if (there[i] != s.before[i] && there[i] != s.after[i]) return false;
    }
    return true;
}

}  // namespace

std::string JournalPathOf(const std::string& imagePath) { return imagePath + "-journal"; }

bool StartsLikeJournal(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min(bytes.size(), sizeof kMagic);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(n);
    return std::equal(bytes.begin(), end, std::begin(kMagic)) ||
           std::equal(bytes.begin(), end, std::begin(kMagicWithHistory)) ||
           std::equal(bytes.begin(), end, std::begin(kMagicResized));
}

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
    const bool resized = journal.Resizes();
    const bool history = journal.history.at >= 0 || resized;
    std::vector<std::uint8_t> out =
        resized   ? std::vector<std::uint8_t>(std::begin(kMagicResized), std::end(kMagicResized))
        : history ? std::vector<std::uint8_t>(std::begin(kMagicWithHistory), std::end(kMagicWithHistory))
                  : std::vector<std::uint8_t>(std::begin(kMagic), std::end(kMagic));
    Put(out, journal.device, 8);
    Put(out, journal.inode, 8);
    Put(out, static_cast<std::uint64_t>(journal.imageSize), 8);
    if (resized) {
        Put(out, static_cast<std::uint64_t>(journal.resizedTo), 8);
        Put(out, journal.cut.size(), 4);
        out.insert(out.end(), journal.cut.begin(), journal.cut.end());
    }
    if (history) {
        Put(out, static_cast<std::uint64_t>(journal.history.at), 8);
        Put(out, journal.history.length, 4);
        Put(out, journal.history.crc, 4);
    }
    Put(out, journal.spans.size(), 4);
    for (const JournalSpan& s : journal.spans) {
        Put(out, static_cast<std::uint64_t>(s.offset), 8);
        Put(out, s.before.size(), 4);
        out.insert(out.end(), s.before.begin(), s.before.end());
        out.insert(out.end(), s.after.begin(), s.after.end());
    }
    Put(out, Crc32(out), 4);
    return out;
}

std::optional<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize + 4) return std::nullopt;
    const std::size_t body = bytes.size() - 4;
    if (Crc32(bytes.first(body)) != Get(bytes, body, 4)) return std::nullopt;
    const bool resized = std::equal(std::begin(kMagicResized), std::end(kMagicResized), bytes.begin());
    const bool history =
        resized || std::equal(std::begin(kMagicWithHistory), std::end(kMagicWithHistory), bytes.begin());
    if (!history && !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return std::nullopt;
    constexpr auto kLargestOffset = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    Journal j;
    j.device = Get(bytes, 8, 8);
    j.inode = Get(bytes, 16, 8);
    const std::uint64_t imageSize = Get(bytes, 24, 8);
    if (imageSize > kLargestOffset) return std::nullopt;
    j.imageSize = static_cast<std::int64_t>(imageSize);
    std::size_t at = 32;
    if (resized) {
        if (body - at < 8 + 4) return std::nullopt;
        const std::uint64_t to = Get(bytes, at, 8);
        const std::uint64_t cut = Get(bytes, at + 8, 4);
        at += 12;
        if (to > kLargestOffset || static_cast<std::int64_t>(to) == j.imageSize || cut > body - at) return std::nullopt;
        j.resizedTo = static_cast<std::int64_t>(to);
        // The cut is exactly what a shrink takes off, and a grow cuts nothing.
        const std::int64_t expected = j.imageSize > j.resizedTo ? j.imageSize - j.resizedTo : 0;
        if (static_cast<std::int64_t>(cut) != expected) return std::nullopt;
        j.cut.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + cut));
        at += static_cast<std::size_t>(cut);
    }
    if (history) {
        if (body - at < kHistorySize + 4) return std::nullopt;
        const std::uint64_t historyAt = Get(bytes, at, 8);
        if (historyAt == std::numeric_limits<std::uint64_t>::max() && resized)
            j.history.at = -1;
        else if (historyAt > kLargestOffset)
            return std::nullopt;
        else
            j.history.at = static_cast<std::int64_t>(historyAt);
        j.history.length = static_cast<std::uint32_t>(Get(bytes, at + 8, 4));
        j.history.crc = static_cast<std::uint32_t>(Get(bytes, at + 12, 4));
        at += kHistorySize;
    }
    if (body - at < 4) return std::nullopt;
    const std::uint64_t count = Get(bytes, at, 4);
    at += 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (body - at < kSpanHeaderSize) return std::nullopt;
        JournalSpan s;
        const std::uint64_t offset = Get(bytes, at, 8);
        const std::uint64_t length = Get(bytes, at + 8, 4);
        at += kSpanHeaderSize;
        if (length > (body - at) / 2 || offset > kLargestOffset) return std::nullopt;
        s.offset = static_cast<std::int64_t>(offset);
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        const auto n = static_cast<std::ptrdiff_t>(length);
        s.before.assign(from, from + n);
        s.after.assign(from + n, from + 2 * n);
        at += 2 * length;
        j.spans.push_back(std::move(s));
    }
    if (at != body) return std::nullopt;
    return j;
}

void WriteJournal(FileSystem& fs, const std::string& imagePath, const Journal& journal) {
    const std::string path = JournalPathOf(imagePath);
    const std::vector<std::uint8_t> bytes = EncodeJournal(journal);
    // Readable by the user alone: it holds bytes of the image.
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::CreateNew, 0600);
    if (h == -EEXIST)
        throw ImageError(path, -1,
                         "a file of this name is beside the image (a journal KELT did not apply, or another file); "
                         "nothing was written. Choose the image again to see why, or move the file away");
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
    FileInfo seen;
    // Most images have none: no need to wait for anyone's lock then.
    if (fs.StatPath(path, seen, false) == -ENOENT) return Recovery{};

    // A journal is hot only while no one holds the image: a writer in
    // another process is still between its journal and its last write.
    bool writable = true;
    FileSystem::Handle image = fs.Open(imagePath, FileSystem::Mode::ReadWrite);
    if (image == -EACCES || image == -EROFS || image == -EPERM) {
        writable = false;
        image = fs.Open(imagePath, FileSystem::Mode::ReadOnly);
    }
    if (image < 0) Fail(fs, imagePath, "cannot open the image to look at its journal", static_cast<int>(image));
    Closer closer{fs, image};
    const int locked = WaitForLock(fs, image, writable ? FileSystem::Lock::Exclusive : FileSystem::Lock::Shared);
    if (locked == -EAGAIN) throw ImageError(imagePath, -1, BusyText(imagePath));
    if (locked != 0) Fail(fs, imagePath, "cannot lock the image", locked);

    JournalFile file = ReadJournalFile(fs, path);
    if (file.verdict) return *file.verdict;
    const std::optional<Journal> journal = DecodeJournal(file.bytes);
    if (!journal) {
        // KELT's own, cut short before the image was touched.
        const int err = fs.Remove(path);
        if (err == 0) fs.SyncFolder(FolderOf(path));
        if (err < 0) Fail(fs, path, "cannot remove a torn journal", err);
        return Recovery{Recovery::Outcome::TornRemoved, 0, {}};
    }
    FileInfo info;
    if (const int err = fs.Stat(image, info); err != 0) Fail(fs, imagePath, "cannot look at the image", err);
    if (journal->device != info.device || journal->inode != info.inode)
        return LeftAlone(
            "it was written for another file at this name (the image was replaced or copied back since); delete it "
            "if you restored a copy");
    // An action that sized the image anew may have stopped on either side
    // of that; any other size is not of this journal's action.
    const bool resized = journal->Resizes();
    if (journal->imageSize != info.size && !(resized && journal->resizedTo == info.size))
        return LeftAlone("it was written for an image of " + std::to_string(journal->imageSize) + " bytes" +
                         (resized ? " becoming " + std::to_string(journal->resizedTo) : std::string()) + ", and " +
                         NameOf(imagePath) + " is " + std::to_string(info.size) + "; " + kEarlierState);
    const std::int64_t common = resized ? std::min(journal->imageSize, journal->resizedTo) : info.size;
    if (!SpansFit(fs, image, imagePath, *journal, common)) return LeftAlone(kEarlierState);
    // Not cut yet, the bytes to cut are still those the action read; a
    // rollback stopped after the old length was given back holds zeros
    // where it had not written them yet.
    if (!journal->cut.empty() && info.size == journal->imageSize) {
        std::vector<std::uint8_t> there(journal->cut.size());
        if (const int err = ReadFully(fs, image, there.data(), there.size(), journal->resizedTo); err != 0)
            Fail(fs, imagePath, "cannot read the image to check an interrupted action's journal", err);
        for (std::size_t i = 0; i < there.size(); ++i)
            if (there[i] != journal->cut[i] && there[i] != 0) return LeftAlone(kEarlierState);
    }
    if (!writable)
        return LeftAlone(
            "the image is read-only, so the interrupted action cannot be undone; make it writable and "
            "choose it again");

    Recovery r;
    int err = 0;
    // The old size first: a grown image loses what it gained, a shrunk one
    // gets its length back for the bytes it lost.
    if (info.size != journal->imageSize) err = fs.Truncate(image, journal->imageSize);
    if (err == 0 && !journal->cut.empty()) {
        err = WriteFully(fs, image, journal->cut.data(), journal->cut.size(), journal->resizedTo);
        if (err == 0) r.bytesRestored += static_cast<std::int64_t>(journal->cut.size());
    }
    for (const JournalSpan& s : journal->spans) {
        if (err != 0) break;
        err = WriteFully(fs, image, s.before.data(), s.before.size(), s.offset);
        if (err != 0) break;
        r.bytesRestored += static_cast<std::int64_t>(s.before.size());
    }
    if (err == 0) err = fs.Sync(image, true);
    if (err != 0) Fail(fs, imagePath, "cannot put back the bytes of an interrupted action; its journal stays", err);
    // Before the journal goes: a crash meanwhile does all of this again.
    DropHistoryRecords(fs, imagePath, journal->history);
    err = fs.Remove(path);
    if (err == 0) err = fs.SyncFolder(FolderOf(path));
    if (err < 0) Fail(fs, path, "the interrupted action was undone, but its journal cannot be removed", err);
    r.outcome = Recovery::Outcome::RolledBack;
    return r;
}

}  // namespace kelt

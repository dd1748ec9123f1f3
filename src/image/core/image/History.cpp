/*
 * Keeps each image's undo history as an append-only file of checksummed records, and carries out
 * undo, redo and revert on the image through RomImage. A record is framed as a 4-byte body length,
 * the body, a CRC-32 over that length and the body, the length again and a 4-byte mark. The body
 * holds a kind, a step number, the highest number and a serial; a step's body also holds its time,
 * name, spans and, when it resized the image, both sizes and the tail. ScanHistory reads records
 * from the header up to the first one that does not decode and replays them into a History with
 * Apply, while Moves and RevertStep check the image against each step with Move before queuing
 * writes. HistoryWriter opens or creates the file for one action, finds where its last whole
 * record ends, cuts a torn tail, trims the file once it holds too many records, and appends
 * records that DropAppended or DropHistoryRecords can cut away again.
 */
#include "core/image/History.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <stdexcept>

#include "core/image/BackupFolder.hpp"
#include "core/image/HexText.hpp"
#include "core/image/HistoryFile.hpp"
#include "core/image/ImageError.hpp"
#include "core/image/RestorePoint.hpp"
#include "core/image/RomImage.hpp"
#include "core/image/SafeOutput.hpp"

namespace kelt {
namespace {

// Every history file begins with these eight bytes; ScanHistory marks a file whose first bytes
// differ as not valid.
constexpr std::uint8_t kHead[8] = {'K', 'E', 'L', 'T', 'H', 'S', 'T', '1'};
// Closes each record, so FindEnd can recognise a whole last record by reading only the file's
// final bytes.
constexpr std::uint8_t kMark[4] = {'K', 'H', 'R', '1'};
constexpr std::size_t kLead = 4;           // the body's length
constexpr std::size_t kTrail = 4 + 4 + 4;  // CRC-32, the length again, the mark
// Kind byte, then number, highest and serial at 8 bytes each: 25 bytes, which is the whole body of
// an undo or redo record.
constexpr std::size_t kBodyFixed = 1 + 8 + 8 + 8;
// One action's spans on the largest image, before and after, and a name: a
// length far beyond that is no record of ours.
constexpr std::uint64_t kLargestBody = 64u << 20;
// A history past this size is not read into memory.
constexpr std::int64_t kLargestHistory = std::int64_t{1} << 30;

// A step that sized the image anew is a record of its own kind: its sizes
// and tail after the spans.
enum Kind : std::uint8_t { kStep = 1, kUndo = 2, kRedo = 3, kResizedStep = 4 };

// Little-endian, lowest byte first; only the low `bytes` bytes of value are kept, so a 4-byte
// field holds at most 2^32 - 1.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Little-endian counterpart of Put; it does no bounds check, so every caller first makes sure that
// at + bytes lies within the span.
std::uint64_t Get(std::span<const std::uint8_t> in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

// The fixed 25 bytes that every body starts with, e.g. an undo of step 7 with highest 9 and serial
// 12 is exactly this and nothing more.
std::vector<std::uint8_t> BodyHead(Kind kind, std::int64_t number, std::int64_t highest, std::int64_t serial) {
    std::vector<std::uint8_t> body;
    body.push_back(kind);
    Put(body, static_cast<std::uint64_t>(number), 8);
    Put(body, static_cast<std::uint64_t>(highest), 8);
    Put(body, static_cast<std::uint64_t>(serial), 8);
    return body;
}

// The CRC covers the leading length and the body but not the trailing length or mark, so a record
// is its body plus 16 bytes: a 25-byte undo body frames to 41 bytes.
std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    out.reserve(body.size() + kLead + kTrail);
    Put(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    Put(out, HistoryCrc(out), 4);
    Put(out, body.size(), 4);
    out.insert(out.end(), std::begin(kMark), std::end(kMark));
    return out;
}

// A decoded record; kind is never kResizedStep here, since DecodeBody folds it into kStep and the
// step's sizes tell the two apart.
struct Record {
    Kind kind = kStep;
    std::int64_t number = 0, highest = 0, serial = 0;
    Step step;
    std::size_t next = 0;  // where the next record starts
};

// Rejects a body that runs short, has bytes left over, has an unknown kind, or breaks number > 0,
// highest >= number or serial > 0.
std::optional<Record> DecodeBody(std::span<const std::uint8_t> body) {
    if (body.size() < kBodyFixed) return std::nullopt;
    Record r;
    const std::uint8_t kind = body[0];
    if (kind != kStep && kind != kUndo && kind != kRedo && kind != kResizedStep) return std::nullopt;
    const bool resized = kind == kResizedStep;
    // A resized step is replayed like any step; only its decoded sizes and tail mark it as
    // resized.
    r.kind = resized ? kStep : static_cast<Kind>(kind);
    r.number = static_cast<std::int64_t>(Get(body, 1, 8));
    r.highest = static_cast<std::int64_t>(Get(body, 9, 8));
    r.serial = static_cast<std::int64_t>(Get(body, 17, 8));
    if (r.number <= 0 || r.highest < r.number || r.serial <= 0) return std::nullopt;
    std::size_t at = kBodyFixed;
    // An undo or redo record is the fixed part alone, so any extra byte makes it invalid.
    if (r.kind != kStep) return at == body.size() ? std::optional<Record>(std::move(r)) : std::nullopt;
    auto left = [&] { return body.size() - at; };
    if (left() < 8 + 4) return std::nullopt;
    r.step.number = r.number;
    r.step.time = static_cast<std::int64_t>(Get(body, at, 8));
    const std::uint64_t nameLength = Get(body, at + 8, 4);
    at += 12;
    // The name's length is checked against what is left before it is copied, so a bad length
    // cannot read past the body.
    if (nameLength > left()) return std::nullopt;
    r.step.name.assign(reinterpret_cast<const char*>(body.data() + at), static_cast<std::size_t>(nameLength));
    at += static_cast<std::size_t>(nameLength);
    if (left() < 4) return std::nullopt;
    const std::uint64_t count = Get(body, at, 4);
    at += 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (left() < 12) return std::nullopt;
        const std::uint64_t offset = Get(body, at, 8);
        const std::uint64_t length = Get(body, at + 8, 4);
        at += 12;
        // Each span needs 2 * length bytes (before, then after); comparing against left() / 2
        // avoids overflowing 2 * length. With 9 bytes left, length 5 fails since 9 / 2 is 4, and
        // length 4 takes 8.
        if (length > left() / 2 || offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        JournalSpan s;
        s.offset = static_cast<std::int64_t>(offset);
        const auto from = body.begin() + static_cast<std::ptrdiff_t>(at);
        const auto n = static_cast<std::ptrdiff_t>(length);
        s.before.assign(from, from + n);
        s.after.assign(from + n, from + 2 * n);
        at += 2 * static_cast<std::size_t>(length);
        r.step.spans.push_back(std::move(s));
    }
    // The resize part follows the spans only for a record written as kResizedStep.
    if (resized) {
        if (left() < 8 + 8 + 4) return std::nullopt;
        const std::uint64_t before = Get(body, at, 8), after = Get(body, at + 8, 8);
        const std::uint64_t tail = Get(body, at + 16, 4);
        at += 20;
        constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // Equal sizes would make the step not Resized(), and the tail must be exactly the size
        // difference: before 3145728 and after 4194304 need a tail of 1048576 bytes.
        if (before > kLargest || after > kLargest || before == after || tail > left() ||
            tail != (before > after ? before - after : after - before))
            return std::nullopt;
        r.step.sizeBefore = static_cast<std::int64_t>(before);
        r.step.sizeAfter = static_cast<std::int64_t>(after);
        r.step.tail.assign(body.begin() + static_cast<std::ptrdiff_t>(at),
                           body.begin() + static_cast<std::ptrdiff_t>(at + tail));
        at += static_cast<std::size_t>(tail);
    }
    // Every byte of the body must be consumed; leftovers mean the record is not one this code
    // wrote.
    if (at != body.size()) return std::nullopt;
    return r;
}

// The whole record starting at `at`, or nothing when it is torn or bad.
std::optional<Record> RecordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Checking at > size first keeps the subtraction from wrapping; a record needs at least 16
    // bytes of framing.
    if (at > bytes.size() || bytes.size() - at < kLead + kTrail) return std::nullopt;
    const std::uint64_t length = Get(bytes, at, 4);
    // The length is bounded before end is computed, so end + 12 bytes always lie inside bytes.
    if (length > kLargestBody || length > bytes.size() - at - kLead - kTrail) return std::nullopt;
    const std::size_t end = at + kLead + static_cast<std::size_t>(length);
    // The trailing length and the mark are compared before the CRC, which is the costlier check.
    if (Get(bytes, end + 4, 4) != length || !std::equal(std::begin(kMark), std::end(kMark), bytes.begin() + end + 8))
        return std::nullopt;
    // The same range Frame checksums: the leading length and the body.
    if (HistoryCrc(bytes.subspan(at, end - at)) != Get(bytes, end, 4)) return std::nullopt;
    std::optional<Record> r = DecodeBody(bytes.subspan(at + kLead, static_cast<std::size_t>(length)));
    // The next record starts 12 bytes past the body's end: CRC, length and mark.
    if (r) r->next = end + kTrail;
    return r;
}

// A new step first drops the undone steps after position, as a fresh action does; undo and redo
// move position only when the record's number matches the step next in line.
void Apply(History& h, Record&& r) {
    switch (r.kind) {
        case kStep:
        case kResizedStep:
            h.steps.resize(h.position);
            h.steps.push_back(std::move(r.step));
            h.position = h.steps.size();
            break;
        case kUndo:
            // A move of any other step than the one next in line is not of
            // this history: left out.
            if (h.CanUndo() && h.steps[h.position - 1].number == r.number) --h.position;
            break;
        case kRedo:
            // Same rule as an undo: only the step at position, the next one to redo, may be
            // redone.
            if (h.CanRedo() && h.steps[h.position].number == r.number) ++h.position;
            break;
    }
}

// Drops the oldest steps beyond kHistoryStepsKept and moves position down with them, clamped at 0:
// 10005 steps at position 3 lose 5 and end at 0, and at position 10005 they end at 10000.
void KeepNewest(History& h) {
    if (h.steps.size() <= kHistoryStepsKept) return;
    const std::size_t drop = h.steps.size() - kHistoryStepsKept;
    h.steps.erase(h.steps.begin(), h.steps.begin() + static_cast<std::ptrdiff_t>(drop));
    h.position = h.position > drop ? h.position - drop : 0;
}

// Closes the handle when it goes out of scope, thrown errors included; a negative handle is an
// error code, not a file, and is left alone.
struct Closer {
    FileSystem& fs;
    FileSystem::Handle h;
    ~Closer() {
        if (h >= 0) fs.Close(h);
    }
};

// Why a file at the history's name is not to be trusted, or "".
std::string Untrusted(const FileInfo& info) {
    // The reasons are checked in order and only the first that applies is given.
    if (!info.regular) return "it is not a regular file (a pipe, device or folder); move it away";
    if (!info.ownedByUser) return "it belongs to another user, so it cannot be trusted; move it away";
    if (info.WritableByOthers())
        return "other users may write it (its permissions let them), so it cannot be trusted; make it yours alone or "
               "move it away";
    return {};
}

// The whole file, read through an open handle; throws naming the history.
std::vector<std::uint8_t> ReadWhole(FileSystem& fs, FileSystem::Handle h, const std::string& path, std::int64_t size) {
    // The size is capped before the buffer is allocated, so a huge file is refused without reading
    // it.
    if (size > kLargestHistory)
        throw ImageError(path, -1, "the history is far larger than any KELT keeps; move it away");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const int err = ReadFully(fs, h, bytes.data(), bytes.size(), 0);
    // A file cut short while read is read as far as it goes: a torn tail.
    if (err == -ENODATA) {
        // The whole file is read again from offset 0 in 64 KiB chunks until a read returns 0 or an
        // error, keeping whatever was read so far.
        std::int64_t got = 0;
        bytes.resize(0);
        std::vector<std::uint8_t> chunk(1 << 16);
        for (;;) {
            const std::int64_t n = fs.ReadAt(h, chunk.data(), chunk.size(), got);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
            got += n;
        }
        return bytes;
    }
    if (err < 0) throw ImageError(path, -1, "cannot read the history: " + fs.ErrorText(err));
    return bytes;
}

constexpr const char* kNotOurs = "it is not a history KELT wrote (it does not begin as one); move it away";

// The file as it is, uncapped. Empty when there is none.
HistoryScan ReadScan(FileSystem& fs, const std::string& imagePath) {
    const std::string path = HistoryPathOf(imagePath);
    bool missing = false;
    // A missing backup folder means there is no history yet; any other reason the folder cannot be
    // used is an error.
    if (const std::string why = CheckBackupFolder(fs, imagePath, missing); !why.empty()) {
        if (missing) return {};
        throw ImageError(path, -1, std::string("cannot read the history in \"") + kRestoreFolderName + "\": " + why);
    }
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadOnlyFile);
    // No file is an empty history, not an error.
    if (h == -ENOENT) return {};
    // Opening a link fails with ELOOP, which is reported as a link rather than as a failure to
    // open.
    if (h == -ELOOP) throw ImageError(path, -1, "the history is a link, not a file KELT wrote; move it away");
    if (h < 0) throw ImageError(path, -1, "cannot open the history: " + fs.ErrorText(static_cast<int>(h)));
    Closer closer{fs, h};
    FileInfo info;
    if (const int err = fs.Stat(h, info); err != 0)
        throw ImageError(path, -1, "cannot look at the history: " + fs.ErrorText(err));
    if (const std::string why = Untrusted(info); !why.empty()) throw ImageError(path, -1, "the history: " + why);
    // ScanHistory leaves out a torn tail without complaint; the file is refused only when its
    // start is not the header, and scan.end marks where the whole records end.
    HistoryScan scan = ScanHistory(ReadWhole(fs, h, path, info.size));
    if (!scan.valid) throw ImageError(path, -1, std::string("the history: ") + kNotOurs);
    return scan;
}

// E.g. "\"Fix\" (step 5)": the step's name in quotes and its number.
std::string Quoted(const Step& s) { return "\"" + s.name + "\" (step " + std::to_string(s.number) + ")"; }

// At most the first 16 bytes in hex, separated by spaces, with " ..." after them when there are
// more: 20 bytes show 16 pairs and then " ...".
std::string BytesText(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kShown = 16;
    std::string s;
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        if (i) s += ' ';
        s += HexByteText(bytes[i]);
    }
    if (bytes.size() > kShown) s += " ...";
    return s;
}

// The offset in decimal and again in hex, so a message can be matched against either view of the
// image.
std::string OffsetText(std::int64_t offset) {
    return "offset " + std::to_string(offset) + " (0x" + HexDigits(offset) + ")";
}

// The offset named is the first byte that differs: a span at 100 whose bytes first differ at index
// 3 is reported at offset 103, with the span's start given as well.
[[noreturn]] void Mismatch(const RomImage& img, const Step& step, bool toBefore, const char* verb, std::int64_t offset,
                           const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& expected) {
    std::size_t first = 0;
    while (first < now.size() && now[first] == expected[first]) ++first;
    throw ImageError(img.Path(), -1,
                     std::string("cannot ") + verb + " " + Quoted(step) + ": at " +
                         OffsetText(offset + static_cast<std::int64_t>(first)) + " the image holds " + BytesText(now) +
                         " where the step " + (toBefore ? "left " : "found ") + BytesText(expected) + " (" +
                         std::to_string(expected.size()) + " byte(s) from " + OffsetText(offset) +
                         "); another program or action changed them since, so nothing was written");
}

// A read that fails is reported as the step's failure, naming the verb and the step and keeping
// the reader's reason.
std::vector<std::uint8_t> ReadFor(RomImage& img, const Step& step, const char* verb, std::int64_t offset,
                                  std::int64_t length) {
    try {
        return img.ReadRecord(offset, length);
    } catch (const ImageError& e) {
        throw ImageError(
            img.Path(), -1,
            std::string("cannot ") + verb + " " + Quoted(step) + ": " + e.failure() + "; nothing was written");
    }
}

// Queues the writes that take the image from `from` to `to` in each span,
// and to the step's other size, refusing (nothing written) where it does not
// hold `from` now.
void Move(RomImage& img, const Step& step, bool toBefore, const char* verb) {
    // Sizes are checked before any span is read or queued, so a resized step the image no longer
    // matches is refused outright.
    if (step.Resized()) {
        const std::int64_t expected = toBefore ? step.sizeAfter : step.sizeBefore;
        // Bytes past a size this very action changes cannot be read back.
        if (img.NewSize() != img.Size())
            throw ImageError(img.Path(), -1,
                             std::string("cannot ") + verb + " " + Quoted(step) +
                                 " in the same action as another step that changed the image's size; " + verb +
                                 " them one at a time. Nothing was written");
        // The size the image must have now: sizeAfter before an undo or revert, sizeBefore before
        // a redo; the message subtracts FirstOffset to give cartridge bytes.
        if (img.Size() != expected)
            throw ImageError(img.Path(), -1,
                             std::string("cannot ") + verb + " " + Quoted(step) + ": the image is " +
                                 std::to_string(img.Size() - img.FirstOffset()) + " bytes long where the step " +
                                 (toBefore ? "left " : "found ") + std::to_string(expected - img.FirstOffset()) +
                                 "; another program or action changed its size since, so nothing was written");
    }
    // Each span is compared with the bytes the step expects and only then queued with WriteRecord;
    // the first mismatch throws through Mismatch.
    for (const JournalSpan& s : step.spans) {
        const auto& expected = toBefore ? s.after : s.before;
        const auto& target = toBefore ? s.before : s.after;
        const std::vector<std::uint8_t> now =
            ReadFor(img, step, verb, s.offset, static_cast<std::int64_t>(expected.size()));
        if (now != expected) Mismatch(img, step, toBefore, verb, s.offset, now, expected);
        img.WriteRecord(s.offset, target);
    }
    if (!step.Resized()) return;
    const bool grew = step.sizeAfter > step.sizeBefore;
    const std::int64_t low = std::min(step.sizeBefore, step.sizeAfter);
    const std::int64_t size = toBefore ? step.sizeBefore : step.sizeAfter;
    // Undo of a grow or redo of a shrink: the tail lies in the image now at low and must match
    // before the resize cuts it off. Undoing a grow from 3145728 to 4194304 reads 1048576 bytes at
    // 3145728, compares them with the tail, then resizes to 3145728.
    if (grew == toBefore) {
        // The tail is in the image now, as the step left it (undo of a
        // grow) or found it (redo of a shrink), and goes with the new size.
        const std::vector<std::uint8_t> now =
            ReadFor(img, step, verb, low, static_cast<std::int64_t>(step.tail.size()));
        if (now != step.tail) Mismatch(img, step, toBefore, verb, low, now, step.tail);
        img.Resize(size);
    } else {
        // Redo of a grow or undo of a shrink: resizing comes first so the tail's bytes at low lie
        // inside the new size; redoing that grow resizes to 4194304 and writes the tail at
        // 3145728.
        img.Resize(size);
        img.WriteRecord(low, step.tail);
    }
}

// Undo, redo and revert are refused for a file that keeps no history, before anything is read.
void NeedsHistory(const ImageFile& file) {
    if (!file.KeepsHistory())
        throw ImageError(file.Path(), -1, "KELT keeps no history of steps for this image; nothing was written");
}

std::vector<Step> Moves(ImageFile& file, int count, bool redo) {
    NeedsHistory(file);
    const char* verb = redo ? "redo" : "undo";
    if (count < 1)
        throw ImageError(file.Path(), -1, "the number of steps to " + std::string(verb) + " must be 1 or more");
    RomImage img(file);
    // The scan is read uncapped for scan.end, then KeepNewest caps a copy, so the steps counted
    // and taken are the ones ReadHistory shows.
    HistoryScan scan = ReadScan(file.Files(), file.Path());
    History h = std::move(scan.history);
    KeepNewest(h);
    // Undone steps can be redone, done steps undone; e.g. 8 steps at position 5 allow 3 redos and
    // 5 undos.
    const std::size_t available = redo ? h.steps.size() - h.position : h.position;
    if (available == 0)
        throw ImageError(file.Path(), -1, std::string("there is nothing to ") + verb + "; nothing was written");
    if (static_cast<std::size_t>(count) > available)
        throw ImageError(file.Path(), -1,
                         std::string("only ") + std::to_string(available) + " step(s) can be " +
                             (redo ? "redone" : "undone") + ", not " + std::to_string(count) + "; nothing was written");
    std::vector<Step> taken;
    std::vector<HistoryMove> moves;
    // h.position is never changed here, so steps are picked by i: at position 5, two undos take
    // steps[4] then steps[3], and two redos take steps[5] then steps[6].
    for (int i = 0; i < count; ++i) {
        const Step& step = redo ? h.steps[h.position + static_cast<std::size_t>(i)]
                                : h.steps[h.position - 1 - static_cast<std::size_t>(i)];
        // After one resized step has been queued, NewSize differs from Size, so a second resized
        // step in the same call is refused by Move.
        Move(img, step, !redo, verb);
        moves.push_back({redo, step.number});
        taken.push_back(step);
    }
    // RomImage gets the moves in the order taken, together with scan.end: the size, highest number
    // and serial of the last whole record.
    img.RecordMoves(std::move(moves), scan.end);
    img.Close();
    return taken;
}

// Where a step wrote: its spans, and the tail it added or cut.
std::vector<std::pair<std::int64_t, std::int64_t>> Reach(const Step& s) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const JournalSpan& x : s.spans)
        out.emplace_back(x.offset, x.offset + static_cast<std::int64_t>(x.before.size()));
    if (s.Resized()) out.emplace_back(std::min(s.sizeBefore, s.sizeAfter), std::max(s.sizeBefore, s.sizeAfter));
    return out;
}

// Two steps overlap when any of their ranges intersect; ranges that only touch, such as [0, 4) and
// [4, 8), do not.
bool Overlap(const Step& a, const Step& b) {
    for (const auto& [xs, xe] : Reach(a))
        for (const auto& [ys, ye] : Reach(b))
            if (xs < ye && ys < xe) return true;
    return false;
}

}  // namespace

// Each crc32 call continues from the previous value, so feeding the bytes in chunks gives the same
// CRC as one pass over them.
std::uint32_t HistoryCrc(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // zlib takes lengths as uInt.
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    return static_cast<std::uint32_t>(crc);
}

std::vector<std::uint8_t> HistoryFileHead() { return {std::begin(kHead), std::end(kHead)}; }

// The layout DecodeBody reads: time, name length and name, span count, then each span's offset,
// before length, before bytes and after bytes. Only the before length is written, so each span's
// after must be as long as its before.
std::vector<std::uint8_t> EncodeStepRecord(const Step& step, std::int64_t highest, std::int64_t serial) {
    std::vector<std::uint8_t> body = BodyHead(step.Resized() ? kResizedStep : kStep, step.number, highest, serial);
    Put(body, static_cast<std::uint64_t>(step.time), 8);
    Put(body, step.name.size(), 4);
    body.insert(body.end(), step.name.begin(), step.name.end());
    Put(body, step.spans.size(), 4);
    for (const JournalSpan& s : step.spans) {
        Put(body, static_cast<std::uint64_t>(s.offset), 8);
        Put(body, s.before.size(), 4);
        body.insert(body.end(), s.before.begin(), s.before.end());
        body.insert(body.end(), s.after.begin(), s.after.end());
    }
    if (step.Resized()) {
        Put(body, static_cast<std::uint64_t>(step.sizeBefore), 8);
        Put(body, static_cast<std::uint64_t>(step.sizeAfter), 8);
        Put(body, step.tail.size(), 4);
        body.insert(body.end(), step.tail.begin(), step.tail.end());
    }
    return Frame(body);
}

// An undo or redo record is the 25-byte fixed body framed into 41 bytes.
std::vector<std::uint8_t> EncodeMoveRecord(const HistoryMove& move, std::int64_t highest, std::int64_t serial) {
    return Frame(BodyHead(move.redo ? kRedo : kUndo, move.number, highest, serial));
}

HistoryScan ScanHistory(std::span<const std::uint8_t> bytes) {
    HistoryScan scan;
    // Only as many bytes as the file has are compared, so an empty or short file that starts like
    // the header counts as valid but empty.
    const std::size_t head = std::min(bytes.size(), sizeof kHead);
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head), std::begin(kHead))) {
        scan.valid = false;
        return scan;
    }
    // scan.end is left as constructed; FindEnd treats an end below the header's size as a file to
    // start anew.
    if (bytes.size() < sizeof kHead) return scan;  // torn while made: nothing whole in it
    std::size_t at = sizeof kHead;
    scan.end.size = static_cast<std::int64_t>(at);
    // Reading stops at the first record that is torn or does not decode, and anything after it is
    // ignored.
    while (std::optional<Record> r = RecordAt(bytes, at)) {
        at = r->next;
        // The end moves only past whole records and carries the last one's highest number and
        // serial.
        scan.end = {static_cast<std::int64_t>(at), r->highest, r->serial};
        Apply(scan.history, std::move(*r));
    }
    return scan;
}

// Writes the kept steps as step records with serials from 1, then one undo record per undone step,
// newest first. For 5 steps at position 3, serials 1 to 5 are the steps and 6 and 7 undo steps 5
// and 4, so replay leaves position at 3; every record carries the same highest.
std::vector<std::uint8_t> EncodeHistory(const History& history, std::int64_t highest) {
    History h = history;
    KeepNewest(h);
    std::vector<std::uint8_t> out = HistoryFileHead();
    std::int64_t serial = 0;
    for (const Step& s : h.steps) {
        const auto r = EncodeStepRecord(s, highest, ++serial);
        out.insert(out.end(), r.begin(), r.end());
    }
    for (std::size_t i = h.steps.size(); i > h.position; --i) {
        const auto r = EncodeMoveRecord({false, h.steps[i - 1].number}, highest, ++serial);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

std::string HistoryPathOf(const std::string& imagePath) {
    return RestoreFolderOf(imagePath) + "/" + NameOf(imagePath) + ".history";
}

// A torn tail is left out and only the newest kHistoryStepsKept steps are returned.
History ReadHistory(FileSystem& fs, const std::string& imagePath) {
    History h = ReadScan(fs, imagePath).history;
    KeepNewest(h);
    return h;
}

History ReadHistory(const ImageFile& file) { return ReadHistory(file.Files(), file.Path()); }

std::vector<Step> UndoSteps(ImageFile& file, int count) { return Moves(file, count, false); }
std::vector<Step> RedoSteps(ImageFile& file, int count) { return Moves(file, count, true); }

Step RevertStep(ImageFile& file, std::int64_t number) {
    NeedsHistory(file);
    RomImage img(file);
    History h = ReadScan(file.Files(), file.Path()).history;
    KeepNewest(h);
    const auto it = std::find_if(h.steps.begin(), h.steps.end(), [&](const Step& s) { return s.number == number; });
    if (it == h.steps.end())
        throw ImageError(file.Path(), -1,
                         "there is no step " + std::to_string(number) + " in the history; nothing was written");
    const auto index = static_cast<std::size_t>(it - h.steps.begin());
    const Step& step = *it;
    // A step at or past position is undone already, and its before bytes are what the image should
    // hold.
    if (h.Undone(index))
        throw ImageError(file.Path(), -1,
                         "cannot revert " + Quoted(step) + ": it is undone already; nothing was written");
    // Only the done steps after this one are checked for overlap; undone later steps are not.
    for (std::size_t later = index + 1; later < h.position; ++later)
        if (Overlap(h.steps[later], step))
            throw ImageError(file.Path(), -1,
                             "cannot revert " + Quoted(step) + ": the later step " + Quoted(h.steps[later]) +
                                 " wrote over the same bytes; undo or revert that one first. Nothing was written");
    // With toBefore set, the step's after bytes are expected in the image and its before bytes are
    // written back, making a new step rather than moving position.
    Move(img, step, true, "revert");
    img.NameStep("Revert of " + step.name);
    img.Close();
    // A revert that the image did not record as a step is reported as a failure even though Close
    // returned.
    if (!img.RecordedStep())
        throw ImageError(file.Path(), -1, "cannot revert " + Quoted(step) + ": nothing was recorded");
    return *img.RecordedStep();
}

// The file of one action ---------------------------------------------------

HistoryWriter::HistoryWriter(FileSystem& fs, const std::string& imagePath, unsigned imagePermissions)
    : fs_(fs), imagePath_(imagePath), path_(HistoryPathOf(imagePath)) {
    // The backup folder is prepared before the history in it is opened or created.
    if (const std::string why = PrepareBackupFolder(fs, imagePath); !why.empty())
        throw ImageError(path_, -1,
                         std::string("cannot keep the history in \"") + kRestoreFolderName + "\": " + why +
                             ", so nothing was written");
    Open(imagePermissions);
    FindEnd();
    // found_ keeps the end as first found, before any trim rewrites the file.
    found_ = end_;
    // end_.records holds the last whole record's serial, which EncodeHistory numbers from 1 per
    // record; at 12500 (the kept count plus a quarter) the file is rewritten to its newest steps,
    // and Trim closes the handle, so it is opened and scanned again.
    if (end_.records >= static_cast<std::int64_t>(kHistoryStepsKept + kHistoryStepsKept / 4)) {
        Trim();
        Open(imagePermissions);
        FindEnd();
    }
}

HistoryWriter::~HistoryWriter() { Close(); }

// Safe to call twice: h_ is set to -1 after closing.
void HistoryWriter::Close() {
    if (h_ >= 0) fs_.Close(h_);
    h_ = -1;
}

// Closes the history before throwing, so a failed writer holds no open handle.
void HistoryWriter::Fail(const std::string& what, int err) {
    Close();
    throw ImageError(path_, -1, what + ": " + fs_.ErrorText(err) + "; nothing was written");
}

void HistoryWriter::Open(unsigned imagePermissions) {
    h_ = fs_.Open(path_, FileSystem::Mode::ReadWriteFile);
    if (h_ == -ENOENT) {
        // No more open to others than the image is, from the first moment.
        const FileSystem::Handle made = fs_.Open(path_, FileSystem::Mode::CreateNew, imagePermissions & 0666);
        // The created file is closed at once and opened again read-write, so a new file goes
        // through the same open and checks as an old one; EEXIST, a file that appeared between the
        // two opens, is opened as found.
        if (made >= 0) fs_.Close(made);
        if (made < 0 && made != -EEXIST) Fail("cannot create the history", static_cast<int>(made));
        h_ = fs_.Open(path_, FileSystem::Mode::ReadWriteFile);
    }
    if (h_ == -ELOOP) {
        // h_ is cleared so Close and the destructor do not pass the error code to Close.
        h_ = -1;
        throw ImageError(path_, -1,
                         "the history is a link, and KELT keeps it only in a file of its own; move it away. "
                         "Nothing was written to the image");
    }
    if (h_ < 0) Fail("cannot open the history", static_cast<int>(h_));
    FileInfo info;
    if (const int err = fs_.Stat(h_, info); err != 0) Fail("cannot look at the history", err);
    if (const std::string why = Untrusted(info); !why.empty()) {
        Close();
        throw ImageError(path_, -1, "the history: " + why + ". Nothing was written to the image");
    }
    // fileSize_ is what FindEnd reads up to and where a torn tail starts.
    fileSize_ = info.size;
}

void HistoryWriter::FindEnd() {
    // Most of the time the last record is whole: it alone is read.
    if (fileSize_ >= static_cast<std::int64_t>(sizeof kHead + kLead + kTrail + kBodyFixed)) {
        std::uint8_t head[sizeof kHead];
        std::uint8_t trail[kTrail];
        int err = ReadFully(fs_, h_, head, sizeof head, 0);
        if (err == 0) err = ReadFully(fs_, h_, trail, sizeof trail, fileSize_ - static_cast<std::int64_t>(kTrail));
        // A short read (ENODATA) is not an error here; it falls through to the full scan below.
        if (err != 0 && err != -ENODATA) Fail("cannot read the history", err);
        if (err == 0 && !std::equal(std::begin(kHead), std::end(kHead), head)) {
            Close();
            throw ImageError(path_, -1, std::string("the history: ") + kNotOurs + ". Nothing was written to the image");
        }
        // The trailing copy of the body length sits in the middle 4 bytes of the last 12.
        const std::uint64_t length = err == 0 ? Get(trail, 4, 4) : 0;
        const auto whole = static_cast<std::int64_t>(kLead + length + kTrail);
        // The fast path needs the mark, a plausible length, and a record that fits after the
        // header: a 41-byte undo record in a 49-byte file passes, since 41 <= 49 - 8.
        if (err == 0 && std::equal(std::begin(kMark), std::end(kMark), trail + 8) && length >= kBodyFixed &&
            length <= kLargestBody && whole <= fileSize_ - static_cast<std::int64_t>(sizeof kHead)) {
            std::vector<std::uint8_t> last(static_cast<std::size_t>(whole));
            err = ReadFully(fs_, h_, last.data(), last.size(), fileSize_ - whole);
            if (err != 0 && err != -ENODATA) Fail("cannot read the history", err);
            if (err == 0)
                if (std::optional<Record> r = RecordAt(last, 0); r && r->next == last.size()) {
                    end_ = {fileSize_, r->highest, r->serial};
                    return;
                }
        }
    }
    // A torn or bad tail, or a file just made: read from the start, and cut
    // what does not hold.
    const HistoryScan scan = ScanHistory(ReadWhole(fs_, h_, path_, fileSize_));
    if (!scan.valid) {
        Close();
        throw ImageError(path_, -1, std::string("the history: ") + kNotOurs + ". Nothing was written to the image");
    }
    end_ = scan.end;
    // No whole header: the file is emptied and given one, starting with highest number 0 and
    // serial 0.
    if (end_.size < static_cast<std::int64_t>(sizeof kHead)) {
        const std::vector<std::uint8_t> head = HistoryFileHead();
        int err = fs_.Truncate(h_, 0);
        if (err == 0) err = WriteFully(fs_, h_, head.data(), head.size(), 0);
        if (err != 0) Fail("cannot start the history", err);
        end_ = {static_cast<std::int64_t>(head.size()), 0, 0};
        fileSize_ = end_.size;
    }
    // Bytes past the last whole record are cut, so the next Append follows that record directly.
    if (end_.size < fileSize_) {
        if (const int err = fs_.Truncate(h_, end_.size); err != 0) Fail("cannot drop the history's torn tail", err);
        fileSize_ = end_.size;
    }
}

History HistoryWriter::Read() {
    // Only the whole records up to end_.size are read, not anything appended after them.
    History h = ScanHistory(ReadWhole(fs_, h_, path_, end_.size)).history;
    KeepNewest(h);
    return h;
}

void HistoryWriter::Trim() {
    // Rewrites a crash cut short: KELT's temporary names for this history
    // (as ReplaceFile makes them), regular files of the user's. The image's
    // lock keeps any other KELT from trimming it now.
    const std::string folder = FolderOf(path_), prefix = "." + NameOf(path_) + ".kelt-";
    std::vector<std::string> names;
    // If the folder cannot be listed, the leftover temporary files are simply left where they are.
    if (fs_.ListFolder(folder, names) == 0)
        for (const std::string& n : names) {
            FileInfo info;
            if (n.starts_with(prefix) && n.ends_with(".tmp") && fs_.StatPath(folder + "/" + n, info, false) == 0 &&
                info.regular && info.ownedByUser)
                fs_.Remove(folder + "/" + n);
        }
    const HistoryScan scan = ScanHistory(ReadWhole(fs_, h_, path_, end_.size));
    // The rewritten file keeps end_.highest, so numbers used by trimmed steps are not handed out
    // again.
    const std::vector<std::uint8_t> bytes = EncodeHistory(scan.history, end_.highest);
    // The handle is closed before ReplaceFile puts the new file at the path; the constructor opens
    // it again.
    Close();
    try {
        ReplaceFile(fs_, path_, bytes, nullptr, "");
    } catch (const std::runtime_error& e) {
        throw ImageError(
            path_, -1,
            std::string("cannot trim the history to its newest steps (") + e.what() + "); nothing was written");
    }
}

int HistoryWriter::Append(std::span<const std::uint8_t> bytes) {
    // Set before writing, so a write that fails part way is still cut away by DropAppended.
    appended_ = true;
    // Writes at end_.size, the end of the last whole record, without moving end_, so DropAppended
    // can cut back to that point; a second Append before end_ changes writes at the same offset.
    int err = WriteFully(fs_, h_, bytes.data(), bytes.size(), end_.size);
    if (err == 0) err = fs_.Sync(h_, true);
    return err;
}

int HistoryWriter::DropAppended() {
    // Nothing to drop when nothing was appended or the history is closed; appended_ is cleared
    // only after the cut and its sync succeed, so a failed drop can be tried again.
    if (!appended_ || h_ < 0) return 0;
    int err = fs_.Truncate(h_, end_.size);
    if (err == 0) err = fs_.Sync(h_, true);
    if (err == 0) appended_ = false;
    return err;
}

void DropHistoryRecords(FileSystem& fs, const std::string& imagePath, const JournalHistory& records) {
    // A negative `at` means the action left no history records to drop.
    if (records.at < 0) return;
    const std::string path = HistoryPathOf(imagePath);
    const FileSystem::Handle h = fs.Open(path, FileSystem::Mode::ReadWriteFile);
    // None, or none of ours: nothing of the action's to take out.
    if (h == -ENOENT || h == -ELOOP) return;
    auto fail = [&](const std::string& what, int err) {
        throw ImageError(path, -1,
                         what + ": " + fs.ErrorText(err) +
                             "; the interrupted action's journal stays, and KELT tries again when the image is next "
                             "chosen");
    };
    if (h < 0) fail("cannot open the history to take out an interrupted action's step", static_cast<int>(h));
    Closer closer{fs, h};
    FileInfo info;
    if (const int err = fs.Stat(h, info); err != 0) fail("cannot look at the history", err);
    // An untrusted file is left alone, as is one no longer than records.at, since it holds none of
    // the action's bytes.
    if (!Untrusted(info).empty() || info.size <= records.at) return;
    const std::int64_t extra = info.size - records.at;
    // Anything longer than the action's records is not the action's tail.
    if (extra > static_cast<std::int64_t>(records.length)) return;
    // An exact length must also match the action's CRC. With at 1000 and length 41, a 1041-byte
    // file is cut only if its last 41 bytes check, a 1020-byte file is cut to 1000 unchecked, and
    // a 1050-byte file is left.
    if (extra == static_cast<std::int64_t>(records.length)) {
        std::vector<std::uint8_t> tail(static_cast<std::size_t>(extra));
        if (const int err = ReadFully(fs, h, tail.data(), tail.size(), records.at); err != 0)
            fail("cannot read the history", err);
        if (HistoryCrc(tail) != records.crc) return;
    }
    // Shorter: the torn start of them, which no one else can have written
    // while the journal stood.
    int err = fs.Truncate(h, records.at);
    // The cut is synced before the caller goes on, so it lasts even if the program stops next.
    if (err == 0) err = fs.Sync(h, true);
    if (err != 0) fail("cannot take an interrupted action's step out of the history", err);
}

}  // namespace kelt
